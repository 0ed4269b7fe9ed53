/*
 * Appends one fixed-size record under an exclusive flock, writing at the last whole-record
 * boundary so a partial record left by an interrupted write is overwritten instead of extended.
 * Each attempt reopens the path, and three deletions seen between open and lock end in an Io
 * error.
 */
#include "storage/record_append.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/datetime.h"
#include "storage/file_io.h"

namespace tarimetar {
namespace {

// The writer never waits long for a reader; after this it writes anyway.
constexpr auto kWriteLockPatience = std::chrono::milliseconds(200);
constexpr std::size_t kStartBytes = sizeof(DateTime);

bool LastRecordHasStart(int fd, off_t wholeSize, std::size_t recordSize, const unsigned char* start) {
  // Compares the raw start bytes, so a NaN start matches itself; with two 52-byte records,
  // wholeSize is 104 and the read is at 52.
  if (wholeSize < static_cast<off_t>(recordSize)) return false;
  unsigned char last[kStartBytes];
  const off_t offset = wholeSize - static_cast<off_t>(recordSize);
  return ::pread(fd, last, kStartBytes, offset) == static_cast<ssize_t>(kStartBytes) &&
         std::memcmp(last, start, kStartBytes) == 0;
}

// One attempt on an open, locked file; nothing when the file was deleted (by
// the consumption window) between open and lock, and the caller opens the
// path again.
std::optional<Result<Appended>> AppendToOpenFile(int fd, const std::string& path, const unsigned char* record,
                                                 std::size_t recordSize, bool skipIfLastHasSameStart) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return Result<Appended>(ErrnoError("cannot inspect", path, errno));
  // No links left means the path was unlinked after open, and a write here would be lost.
  if (info.st_nlink == 0) return std::nullopt;
  // A 110-byte log gives wholeSize 104; the record goes at 104, replacing the 6 stray bytes.
  const off_t wholeSize = info.st_size - info.st_size % static_cast<off_t>(recordSize);
  if (skipIfLastHasSameStart && LastRecordHasStart(fd, wholeSize, recordSize, record)) {
    return Result<Appended>(Appended::AlreadyLogged);
  }
  // The data is synced before Written is answered.
  if (!WriteAllAt(fd, record, recordSize, wholeSize) || ::fdatasync(fd) != 0) {
    return Result<Appended>(ErrnoError("cannot write", path, errno));
  }
  return Result<Appended>(Appended::Written);
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

}  // namespace

Result<Appended> AppendRecord(const std::string& path, const unsigned char* record, std::size_t recordSize,
                              bool skipIfLastHasSameStart) {
  if (IsReadOnlyFile(path)) return StorageError{StorageErrorCode::ReadOnly, "read-only file: " + path};
  for (int attempt = 0; attempt < 3; ++attempt) {
    const bool existed = ::access(path.c_str(), F_OK) == 0;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return ErrnoError("cannot open", path, errno);
    // The lock's outcome is ignored: after 200 ms the writer writes anyway.
    LockWithRetry(fd, LOCK_EX, kWriteLockPatience);
    const auto outcome = AppendToOpenFile(fd, path, record, recordSize, skipIfLastHasSameStart);
    ::close(fd);
    if (!outcome) continue;
    // A file this call created has its directory entry flushed so it survives a power loss.
    if (!existed) SyncDirectory(DirectoryOf(path));
    return *outcome;
  }
  return StorageError{StorageErrorCode::Io, "deleted while appending: " + path};
}

bool AppendedOrReadOnly(const Result<Appended>& result) {
  // True for Written and AlreadyLogged, and for any ReadOnly failure, including EACCES, EPERM or
  // EROFS from open.
  return result.ok() || result.error().code == StorageErrorCode::ReadOnly;
}

}  // namespace tarimetar
