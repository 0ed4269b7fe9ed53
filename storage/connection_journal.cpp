#include "storage/connection_journal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "storage/atomic_file.h"
#include "storage/file_io.h"

namespace tarimetar {
namespace {

// "TMJ" and a format version, then the two records as they are logged.
constexpr std::array<unsigned char, 4> kMagic = {'T', 'M', 'J', 1};
constexpr std::size_t kEntrySize = kMagic.size() + kLogRecordSize + kTransferRecordSize;
using EntryBytes = std::array<unsigned char, kEntrySize>;

EntryBytes EncodeEntry(const JournalEntry& entry) {
  EntryBytes bytes{};
  const LogRecordBytes log = EncodeLogRecord(entry.log);
  const TransferRecordBytes transfer = EncodeTransferRecord(entry.transfer);
  auto out = std::copy(kMagic.begin(), kMagic.end(), bytes.begin());
  out = std::copy(log.begin(), log.end(), out);
  std::copy(transfer.begin(), transfer.end(), out);
  return bytes;
}

}  // namespace

ConnectionJournal::ConnectionJournal(std::string_view dataDir)
    : path_(JoinDataPath(dataDir, kJournalFileName)) {}

Status ConnectionJournal::Write(const JournalEntry& entry) {
  const EntryBytes bytes = EncodeEntry(entry);
  return ReplaceFileAtomically(path_, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

Result<JournalEntry> ConnectionJournal::Read() const {
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ErrnoError("cannot open", path_, errno);
  EntryBytes bytes{};
  const ssize_t n = ::pread(fd, bytes.data(), bytes.size(), 0);
  struct stat info {};
  const bool whole = n == static_cast<ssize_t>(bytes.size()) && ::fstat(fd, &info) == 0 &&
                     info.st_size == static_cast<off_t>(bytes.size());
  ::close(fd);
  if (!whole || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
    return StorageError{StorageErrorCode::Invalid, "not a whole journal entry: " + path_};
  }
  JournalEntry entry;
  entry.log = DecodeLogRecord(bytes.data() + kMagic.size());
  entry.transfer = DecodeTransferRecord(bytes.data() + kMagic.size() + kLogRecordSize);
  return entry;
}

bool ConnectionJournal::Exists() const { return ::access(path_.c_str(), F_OK) == 0; }

void ConnectionJournal::Remove() { ::unlink(path_.c_str()); }

}  // namespace tarimetar
