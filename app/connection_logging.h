#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>
#include <string>
#include <string_view>

#include "storage/connection_journal.h"
#include "storage/connection_log.h"
#include "storage/record_append.h"
#include "domain/counting.h"
#include "domain/ports/clock.h"
#include "domain/ports/connection_logger.h"
#include "domain/ports/messages.h"
#include "domain/ports/statistics_library.h"
#include "domain/ports/text_source.h"
#include "domain/settings.h"

// Appending finished connections to "veza.dat" and "veza.stt" in the data
// directory, and the journal of the connection in progress.
namespace tarimetar {

// The speed a connection is logged with: the ISDN speed when the link was
// recognised as ISDN, else the last non-zero speed the statistics library
// reported; 9600 counts as no speed.
std::uint32_t LoggedSpeed(const CounterFlags& flags);

struct LoggerPorts {
  Messages& messages;
  const TextSource& texts;
  StatisticsLibrary& statistics;
  const Clock& clock;
};

// What the logger can tell the user: how many finished connections wait to
// be logged (kept in memory and in numbered journals), and the journals set
// aside as damaged at the last start.
struct LoggerStatus {
  std::size_t unlogged = 0;
  std::string lastError;               // why the last attempt failed
  std::vector<std::string> setAside;   // paths, at start only
};

class FileConnectionLogger final : public ConnectionLogger {
 public:
  using StatusListener = std::function<void(const LoggerStatus&)>;

  // dataDir: the directory of the log files, with or without a trailing '/'.
  // The settings (AutoWrite) and the counting flags (ISDN and last speed) are
  // read at the moment a connection is logged.
  FileConnectionLogger(std::string dataDir, const CounterSettings& settings,
                       const CounterFlags& flags, LoggerPorts ports);

  // Asks first when AutoWrite is off; logs the connections still waiting,
  // then appends one record to each file that is not read-only, and removes
  // the journal. A connection that cannot be logged waits in memory and in a
  // numbered journal of its own, behind the ones already waiting, and is
  // logged in order as soon as the files can be written.
  void LogConnection(const FinishedConnection& connection) override;
  // Called on every counting tick with the connection as it stands; on the
  // first call and then whenever 10 s have passed, logs what waits and
  // rewrites the journal of the connection in progress.
  void UpdateJournal(const FinishedConnection& soFar) override;
  // At program start: sets damaged journals aside, then logs the journals
  // left by earlier runs, in order: the numbered ones, then the connection a
  // counter that did not end normally was counting (with AutoWrite off the
  // user is asked first, Yes by default; No discards it). True when one was
  // logged or kept to be logged.
  // With holdInProgress the connection a killed counter was counting is
  // held instead: its journal stays, and it is either resumed (the call is
  // still up) or logged as above once detection has looked at the link.
  bool RecoverJournal(bool holdInProgress = false);
  // The held connection, while neither resumed nor logged.
  const std::optional<JournalEntry>& HeldConnection() const { return held_; }
  // Logs the held connection as a start without holding would have.
  void LogHeldConnection();
  // The held connection goes on being counted: nothing is logged now, its
  // journal is rewritten by the next update under the same id, and its
  // bytes are added to what the statistics library counts from now on.
  void ResumeHeldConnection();
  // Tries again to log what waits; true when nothing waits any more.
  bool RetryUnlogged();

  // Told whenever the number of waiting connections changes or journals are
  // set aside.
  void SetStatusListener(StatusListener listener) { listener_ = std::move(listener); }
  std::size_t UnloggedCount() const { return pending_.size(); }
  const std::string& DataDir() const { return dataDir_; }

 private:
  // A finished connection not yet logged, and the journal holding it (empty
  // while it is only in memory).
  struct Pending {
    JournalEntry entry;
    std::string journal;
  };

  // Asks whether to log the connection, unless AutoWrite is on.
  bool WantsConnectionLogged() const;
  LogRecord MakeLogRecord(const FinishedConnection& connection) const;
  TransferRecord MakeTransferRecord(DateTime start) const;
  // Both appends; false when one of them failed (not merely read-only).
  // A replay leaves a file whose last record has the connection's start.
  bool AppendBoth(const JournalEntry& entry, bool replay);
  // Logs the waiting connections in order, stopping at the first failure.
  bool FlushPending();
  // Keeps an unlogged connection: in memory, and in a new numbered journal,
  // or failing that the journal of the connection in progress renamed.
  void KeepUnlogged(const JournalEntry& entry, ConnectionJournal* existing);
  unsigned NextJournalNumber();
  void RemoveInProgressJournal();
  // The connection of the journal a killed counter left: logged, kept to be
  // logged, or discarded when the user says so. False when discarded.
  bool RecoverInProgress(const JournalEntry& entry, ConnectionJournal& journal);
  void Notify(std::vector<std::string> setAside = {});

  std::string dataDir_;
  const CounterSettings& settings_;
  const CounterFlags& flags_;
  LoggerPorts ports_;
  ConnectionJournal journal_;  // the connection in progress
  std::deque<Pending> pending_;
  StatusListener listener_;
  std::string lastError_;
  bool journalWritten_ = false;
  std::uint32_t lastJournalTick_ = 0;
  unsigned lastJournalNumber_ = 0;
  std::optional<JournalEntry> held_;
  // Bytes of a resumed connection counted before the restart.
  std::uint32_t carriedReceived_ = 0;
  std::uint32_t carriedSent_ = 0;
};

}  // namespace tarimetar
