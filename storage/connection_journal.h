#pragma once

#include <string>
#include <string_view>

#include "storage/connection_log.h"
#include "storage/result.h"

// The journal of the connection in progress: the two records the connection
// would be logged with if it ended at the last recorded tick. It lets a
// connection survive the counter being killed or the machine losing power.
namespace tarimetar {

inline constexpr std::string_view kJournalFileName = "veza.jnl";

struct JournalEntry {
  LogRecord log;
  TransferRecord transfer;
};

class ConnectionJournal {
 public:
  explicit ConnectionJournal(std::string_view dataDir);

  const std::string& Path() const { return path_; }
  // Replaces the journal atomically (see ReplaceFileAtomically).
  Status Write(const JournalEntry& entry);
  // An error when the journal is missing or not one whole, valid entry.
  Result<JournalEntry> Read() const;
  bool Exists() const;
  void Remove();

 private:
  std::string path_;
};

}  // namespace tarimetar
