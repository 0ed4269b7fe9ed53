#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/connection_log.h"
#include "storage/result.h"

// The journals of connections not yet in the log: "veza.jnl" holds the
// connection in progress as it would be logged if it ended at the last
// recorded tick; "veza.jnl.1", "veza.jnl.2", ... hold finished connections
// that could not be logged, to be logged in the order of their numbers. They
// let a connection survive the counter being killed, the machine losing
// power and a disk that cannot be written for a while.
namespace tarimetar {

inline constexpr std::string_view kJournalFileName = "veza.jnl";
// A journal that failed validation is renamed with this suffix and kept.
inline constexpr std::string_view kSetAsideSuffix = ".bad";

struct JournalEntry {
  LogRecord log;
  TransferRecord transfer;
};

// A connection's identity in the journal and in the log: the bits of its
// start, fixed from the moment counting begins and shared by its log and
// transfer records.
std::uint64_t ConnectionId(DateTime start);

// Why an entry cannot be a connection (non-finite or implausible times, an
// end before the start, a negative or non-finite cost, a name longer than a
// record holds, records of two connections); empty when it can.
std::string EntryFault(const JournalEntry& entry);

// A journal's bytes (the current format) and back. Decoding answers
// Invalid, with the reason, for anything Read would not accept.
std::string EncodeJournal(const JournalEntry& entry);
Result<JournalEntry> DecodeJournal(std::string_view bytes);

class ConnectionJournal {
 public:
  // The journal of the connection in progress in dataDir.
  explicit ConnectionJournal(std::string_view dataDir);
  static ConnectionJournal AtPath(std::string path);

  const std::string& Path() const { return path_; }
  // Replaces the journal atomically (see ReplaceFileAtomically). Holds the
  // connection id and a checksum beside the two records.
  Status Write(const JournalEntry& entry);
  // NotFound when missing; Invalid, with the reason, when it is not one
  // whole entry, its checksum or id does not match, or EntryFault finds a
  // fault. Journals of the earlier format (no id, no checksum) are read and
  // validated the same way.
  Result<JournalEntry> Read() const;
  bool Exists() const;
  // Removes the journal and flushes the directory, so a removed journal
  // stays removed after a power loss.
  Status Remove();
  // Renames the journal to a free name with kSetAsideSuffix and answers it.
  Result<std::string> SetAside();
  // Renames the journal to `path`, which must not exist; a rename needs no
  // free space.
  Status MoveTo(const std::string& path);

 private:
  explicit ConnectionJournal(std::string path, int /*byPath*/) : path_(std::move(path)) {}
  std::string path_;
};

// The numbered journals of unlogged connections in dataDir, lowest first.
struct NumberedJournal {
  unsigned number = 0;
  std::string path;
};
std::vector<NumberedJournal> UnloggedJournals(std::string_view dataDir);
std::string UnloggedJournalPath(std::string_view dataDir, unsigned number);
// Journals set aside in dataDir.
std::vector<std::string> SetAsideJournals(std::string_view dataDir);

}  // namespace tarimetar
