#include "storage/atomic_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "storage/file_io.h"

namespace tarimetar {
namespace {

// Closes the descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now and reports the result (a failed close can mean lost data).
  int Close() {
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// The file a path finally names when it is a symbolic link; the path itself
// otherwise (also when the link dangles).
std::string ReplacementTarget(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

constexpr int kTemporaryNameAttempts = 16;
// Never follows a link planted under the name and never opens a file that
// is already there.
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

// "<path>.tmp-" and 16 random hexadecimal digits: another user cannot guess
// the name to plant something under it in advance.
std::string TemporaryNameFor(const std::string& path) {
  std::uint64_t random = 0;
  if (::getrandom(&random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    random = (static_cast<std::uint64_t>(::getpid()) << 32U) ^ static_cast<std::uint64_t>(std::rand());
  }
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".tmp-%016llx", static_cast<unsigned long long>(random));
  return path + suffix;
}

// Creates a new temporary file beside path; its name is set on success.
int CreateTemporaryFile(const std::string& path, std::string& name) {
  int fd = -1;
  for (int attempt = 0; attempt < kTemporaryNameAttempts && fd < 0; ++attempt) {
    name = TemporaryNameFor(path);
    fd = ::open(name.c_str(), kCreateFlags, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  return fd;
}

// Writes, flushes and closes a freshly created descriptor; 0 or an errno.
int FillAndClose(FileDescriptor& file, std::string_view bytes) {
  if (const int error = WriteAll(file.get(), bytes); error != 0) return error;
  if (::fsync(file.get()) != 0) return errno;
  if (file.Close() != 0) return errno;
  return 0;
}

}  // namespace

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

Status ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
  const std::string target = ReplacementTarget(path);
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  std::string temporary;
  FileDescriptor file(CreateTemporaryFile(target, temporary));
  if (file.get() < 0) return ErrnoError("cannot create", temporary, errno);
  if (exists) ::fchmod(file.get(), existing.st_mode & 07777);
  int error = FillAndClose(file, bytes);
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return ErrnoError("cannot write", target, error);
  }
  SyncDirectory(DirectoryOf(target));
  return {};
}

Status WriteNewFile(const std::string& path, std::string_view bytes) {
  FileDescriptor file(::open(path.c_str(), kCreateFlags, 0600));
  if (file.get() < 0) return ErrnoError("cannot create", path, errno);
  if (const int error = FillAndClose(file, bytes); error != 0) {
    ::unlink(path.c_str());
    return ErrnoError("cannot write", path, error);
  }
  return {};
}

}  // namespace tarimetar
