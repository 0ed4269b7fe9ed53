#pragma once

#include <cstddef>
#include <cstdint>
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

class FileConnectionLogger final : public ConnectionLogger {
 public:
  // dataDir: the directory of the log files, with or without a trailing '/'.
  // The settings (AutoWrite) and the counting flags (ISDN and last speed) are
  // read at the moment a connection is logged.
  FileConnectionLogger(std::string dataDir, const CounterSettings& settings,
                       const CounterFlags& flags, LoggerPorts ports);

  // Asks first when AutoWrite is off; then appends one record to each file
  // that is not read-only, and removes the journal. When an append fails the
  // finished connection stays in the journal and is logged later.
  void LogConnection(const FinishedConnection& connection) override;
  // Called on every counting tick with the connection as it stands; rewrites
  // the journal on the first call and then whenever 10 s have passed.
  void UpdateJournal(const FinishedConnection& soFar) override;
  // At program start: logs a journal left by a counter that did not end
  // normally and removes it. With AutoWrite off the user is asked first
  // (Yes by default); No discards the journal. True when one was logged.
  bool RecoverJournal();

  const std::string& DataDir() const { return dataDir_; }

 private:
  // Asks whether to log the connection, unless AutoWrite is on.
  bool WantsConnectionLogged() const;
  LogRecord MakeLogRecord(const FinishedConnection& connection) const;
  TransferRecord MakeTransferRecord(DateTime start) const;
  // Both appends; false when one of them failed (not merely read-only).
  bool AppendBoth(const LogRecord& log, const TransferRecord& transfer, bool replay);
  // Logs the connection a failed LogConnection left in the journal; false
  // when that fails again. True when there is none.
  bool LogUnloggedJournal();
  void DropJournal();

  std::string dataDir_;
  const CounterSettings& settings_;
  const CounterFlags& flags_;
  LoggerPorts ports_;
  ConnectionJournal journal_;
  bool journalWritten_ = false;
  // The journal holds a finished connection whose logging failed; it is not
  // overwritten until that connection is logged.
  bool unloggedInJournal_ = false;
  std::uint32_t lastJournalTick_ = 0;
};

}  // namespace tarimetar
