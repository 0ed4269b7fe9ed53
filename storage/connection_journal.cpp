#include "storage/connection_journal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    : dir_(dataDir.empty() ? "." : dataDir),
      path_(JoinDataPath(dataDir, kJournalFileName)),
      tempPath_(path_ + ".tmp") {}

Status ConnectionJournal::Write(const JournalEntry& entry) {
  const EntryBytes bytes = EncodeEntry(entry);
  const int fd = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return ErrnoError("cannot create", tempPath_, errno);
  const bool written = WriteAllAt(fd, bytes.data(), bytes.size(), 0) && ::fdatasync(fd) == 0;
  const int error = errno;
  ::close(fd);
  if (!written) {
    ::unlink(tempPath_.c_str());
    return ErrnoError("cannot write", tempPath_, error);
  }
  if (std::rename(tempPath_.c_str(), path_.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(tempPath_.c_str());
    return ErrnoError("cannot replace", path_, renameError);
  }
  SyncDirectory(dir_);
  return {};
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

void ConnectionJournal::Remove() {
  ::unlink(path_.c_str());
  ::unlink(tempPath_.c_str());
}

}  // namespace tarimetar
