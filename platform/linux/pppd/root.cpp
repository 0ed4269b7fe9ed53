#include "platform/linux/pppd/root.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace tarimetar {

PppdRoot::PppdRoot(std::string root) : root_(std::move(root)) {
  while (!root_.empty() && root_.back() == '/') root_.pop_back();
}

PppdRoot PppdRoot::FromEnvironment() {
  const char* root = std::getenv("TARIMETAR_SYSROOT");
  return PppdRoot(root == nullptr ? std::string() : std::string(root));
}

std::filesystem::path PppdRoot::Path(std::string_view systemPath) const {
  return std::filesystem::path(PathText(systemPath));
}

std::string PppdRoot::PathText(std::string_view systemPath) const {
  std::string path = root_;
  if (systemPath.empty() || systemPath.front() != '/') path += '/';
  path += systemPath;
  return path;
}

namespace {

// Up to limit bytes of the open file; nullopt on a read error.
std::optional<std::string> ReadUpTo(int fd, std::size_t limit) {
  std::string text;
  char chunk[4096];
  while (text.size() < limit) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  if (text.size() > limit) text.resize(limit);
  return text;
}

}  // namespace

// Plain system calls: the dial-up watcher reads the command line of every
// process each second, and setting up a stream costs more than the reading.
// O_NONBLOCK keeps a FIFO in a fake system from blocking the open.
std::optional<std::string> PppdRoot::ReadFile(std::string_view systemPath) const {
  const int fd = ::open(PathText(systemPath).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return ReadUpTo(fd, kMaxFileBytes);
}

bool PppdRoot::Exists(std::string_view systemPath) const {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(Path(systemPath), error));
}

bool PppdRoot::IsDirectory(std::string_view systemPath) const {
  std::error_code error;
  return std::filesystem::is_directory(Path(systemPath), error);
}

}  // namespace tarimetar
