/*
 * Wraps the POSIX calls under the stored formats: path joining, flock() retried to a deadline,
 * errno mapped to StorageErrorCode, whole-file and block-by-block reading, positioned writes,
 * no-replace renames, directory flushes and access checks. Each reader opens the file, may take a
 * shared lock through LockWithRetry, reads, and closes only then, since closing is what releases
 * the lock.
 */
#include "storage/file_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tarimetar {

std::string JoinDataPath(std::string_view dir, std::string_view name) {
  std::string path(dir);
  // A dir already ending in '/' gets no second one; an empty dir yields the bare name.
  if (!path.empty() && path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

bool LockWithRetry(int fd, int operation, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (true) {
    // The deadline is checked after the attempt, so zero patience still tries once; EINTR is
    // retried like a held lock, and other errors fail at once.
    if (::flock(fd, operation | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

StorageError ErrnoError(std::string_view what, const std::string& path, int error) {
  // Each listed errno maps to one code, and anything else, EEXIST included, is Io.
  StorageErrorCode code = StorageErrorCode::Io;
  if (error == ENOENT || error == ENOTDIR) code = StorageErrorCode::NotFound;
  if (error == EACCES || error == EPERM || error == EROFS) code = StorageErrorCode::ReadOnly;
  if (error == ENOMEM || error == EFBIG) code = StorageErrorCode::TooLarge;
  return {code, std::string(what) + " " + path + ": " + std::strerror(error)};
}

namespace {

StorageError TooLargeError(const std::string& path) {
  return {StorageErrorCode::TooLarge, "too large to read: " + path};
}

// Reads to the end in as few calls as the size from fstat allows; the file
// may still grow or be a device without a size.
Result<std::string> ReadOpenFile(int fd, const std::string& path, std::size_t maxBytes) {
  struct stat info {};
  // This is 0 when fstat fails or reports no size, as for pipes; the buffer then grows as it is
  // read.
  const std::size_t expected =
      ::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
  if (expected > maxBytes) return TooLargeError(path);
  constexpr std::size_t kChunk = 65536;
  std::string content;
  std::size_t done = 0;
  try {
    // One byte past the expected size lets the end be seen without a resize: a 1000-byte file gets
    // 1001 bytes, the read answers 1000 and the next read 0. The cap at maxBytes + 1 lets a read
    // past the limit show itself.
    content.resize(std::min(expected + 1, maxBytes + 1));
    for (;;) {
      // A full buffer at least doubles, by 64 KiB or more, up to maxBytes + 1.
      if (done == content.size()) content.resize(std::min(done + std::max(done, kChunk), maxBytes + 1));
      const ssize_t got = ::read(fd, content.data() + done, content.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return ErrnoError("cannot read", path, errno);
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
      if (done > maxBytes) return TooLargeError(path);
    }
  } catch (const std::bad_alloc&) {
    return TooLargeError(path);
  }
  content.resize(done);
  return content;
}

}  // namespace

// No O_NONBLOCK and no type check here; maxBytes is the only bound on what is read.
Result<std::string> ReadFileBytes(const std::string& path, const ReadOptions& options) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ErrnoError("cannot open", path, errno);
  const bool locked = !options.sharedLock || LockWithRetry(fd, LOCK_SH, *options.sharedLock);
  // Stays the Locked error unless the read is allowed: no lock asked, the lock had, or
  // failWhenLocked off.
  Result<std::string> content = StorageError{StorageErrorCode::Locked, "locked by a writer: " + path};
  if (locked || !options.failWhenLocked) content = ReadOpenFile(fd, path, options.maxBytes);
  ::close(fd);  // releases the lock
  return content;
}

namespace {

// Fills the buffer from the file; fewer bytes only at the end of the file.
Result<std::size_t> ReadFull(int fd, char* buffer, std::size_t size, const std::string& path) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, buffer + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return ErrnoError("cannot read", path, errno);
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

// Closes the descriptor however the reading ends, an exception of the
// visitor included; closing releases the lock.
struct ClosingFd {
  explicit ClosingFd(int descriptor) : fd(descriptor) {}
  ~ClosingFd() { ::close(fd); }
  ClosingFd(const ClosingFd&) = delete;
  ClosingFd& operator=(const ClosingFd&) = delete;
  int fd;
};

// Ends at the first block shorter than blockBytes, so a size that is a multiple of it ends with
// one empty visit: 20 bytes in blocks of 10 visit 10, 10 and 0. The one buffer is reused, so a
// view is valid only during its visit.
Result<std::uint64_t> VisitBlocks(int fd, const std::string& path, std::size_t blockBytes,
                                  const std::function<void(std::string_view)>& visit) {
  std::string block(blockBytes, '\0');
  std::uint64_t total = 0;
  for (;;) {
    const Result<std::size_t> got = ReadFull(fd, block.data(), block.size(), path);
    if (!got) return got.error();
    total += *got;
    visit(std::string_view(block.data(), *got));
    if (*got < block.size()) return total;
  }
}

}  // namespace

Result<std::uint64_t> ReadFileBlocks(const std::string& path, const ReadOptions& options,
                                     std::size_t blockBytes,
                                     const std::function<void(std::string_view block)>& visit) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return ErrnoError("cannot open", path, errno);
  const ClosingFd closing{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return ErrnoError("cannot read", path, errno);
  // The type is checked before locking, so a directory or device fails without waiting.
  if (!S_ISREG(info.st_mode)) {
    return StorageError{StorageErrorCode::NotRegular, "not a regular file: " + path};
  }
  const bool locked = !options.sharedLock || LockWithRetry(fd, LOCK_SH, *options.sharedLock);
  if (!locked && options.failWhenLocked) {
    return StorageError{StorageErrorCode::Locked, "locked by a writer: " + path};
  }
  // A zero-byte block would read 0 bytes, never fall short of its size and loop forever.
  return VisitBlocks(fd, path, std::max<std::size_t>(blockBytes, 1), visit);
}

Result<std::uint64_t> RegularFileSize(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return ErrnoError("cannot read", path, errno);
  if (!S_ISREG(info.st_mode)) return StorageError{StorageErrorCode::NotRegular, "not a regular file: " + path};
  return static_cast<std::uint64_t>(info.st_size);
}

bool WriteAllAt(int fd, const void* data, std::size_t size, off_t offset) {
  const auto* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd, bytes + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    // A zero-byte write counts as failure, so the loop cannot spin.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

Status MoveNoReplace(const std::string& from, const std::string& to) {
  int rc = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  // Only EINVAL, as when the flag is unsupported, falls back; an existing target gives EEXIST,
  // returned as Io.
  if (rc != 0 && errno == EINVAL) rc = ::rename(from.c_str(), to.c_str());
  if (rc != 0) return ErrnoError("cannot move", to, errno);
  return {};
}

void SyncDirectory(const std::string& dir) {
  // An empty dir is the current directory; a directory that cannot be opened is skipped.
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool IsReadableFile(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

bool IsReadOnlyFile(const std::string& path) {
  struct stat info {};
  // A missing file is not read-only, which leaves the caller's open to report the real error.
  if (::stat(path.c_str(), &info) != 0) return false;
  constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
  if ((info.st_mode & kAnyWrite) == 0) return true;
  // A file deleted between the two looks is not read-only: the append
  // creates it again.
  return ::access(path.c_str(), W_OK) != 0 && errno != ENOENT;
}

}  // namespace tarimetar
