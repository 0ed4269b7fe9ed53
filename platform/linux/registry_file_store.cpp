#include "platform/linux/registry_file_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "storage/atomic_file.h"

namespace tarimetar {
namespace {

constexpr int kMaxDamagedCopies = 100;

// An exclusive lock on a lock file, held for the object's lifetime. The lock
// file itself is never removed, so every process locks the same inode.
class ExclusiveLock {
 public:
  explicit ExclusiveLock(const std::string& path)
      : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) Release();
    }
  }
  ~ExclusiveLock() { Release(); }
  ExclusiveLock(const ExclusiveLock&) = delete;
  ExclusiveLock& operator=(const ExclusiveLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_;
};

std::string ParentDirectory(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

std::string TimestampNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool IsDamaged(const RegistryExport& parsed, std::string_view bytes) {
  if (!parsed.badLines.empty()) return true;
  const bool blank = bytes.find_first_not_of(" \t\r\n") == std::string_view::npos;
  return parsed.format == RegistryFormat::Unknown && !blank;
}

// Copies a damaged file aside under a name not yet taken.
bool KeepAside(const std::string& path, std::string_view bytes) {
  const std::string base = path + ".damaged-" + TimestampNow();
  for (int n = 1; n <= kMaxDamagedCopies; ++n) {
    const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    if (!FileExists(name)) return WriteNewFile(name, bytes).ok();
  }
  return false;
}

std::vector<RegistryEntry> Deduplicated(const std::vector<RegistryEntry>& parsed) {
  std::vector<RegistryEntry> entries;
  for (const RegistryEntry& entry : parsed) SetRegistryEntry(entries, entry);
  return entries;
}

}  // namespace

RegistryFileStore::RegistryFileStore(std::string path, std::string key)
    : path_(std::move(path)), key_(std::move(key)) {}

RegistryFileStore::FileStamp RegistryFileStore::StampOf(const std::string& path) {
  struct stat info {};
  FileStamp stamp;
  if (::stat(path.c_str(), &info) != 0) return stamp;
  stamp.exists = true;
  stamp.device = info.st_dev;
  stamp.inode = info.st_ino;
  stamp.size = static_cast<unsigned long long>(info.st_size);
  stamp.modifiedSeconds = info.st_mtim.tv_sec;
  stamp.modifiedNanoseconds = info.st_mtim.tv_nsec;
  return stamp;
}

void RegistryFileStore::Remember(std::vector<RegistryEntry> entries, const FileStamp& stamp) const {
  entries_ = std::move(entries);
  stamp_ = stamp;
  cached_ = true;
}

// Parses the file again when it is not the one last read. The stamp is taken
// before reading, so a file replaced meanwhile is read again next time.
void RegistryFileStore::Refresh() const {
  const FileStamp stamp = StampOf(path_);
  if (cached_ && stamp == stamp_) return;
  std::vector<RegistryEntry> entries;
  if (stamp.exists) {
    if (const auto bytes = ReadFileBytes(path_)) {
      entries = Deduplicated(ParseRegistryExport(*bytes, RegistryTextEncoding::Utf8).entries);
    }
  }
  Remember(std::move(entries), stamp);
}

std::optional<StoredValue> RegistryFileStore::Read(std::string_view name) const {
  Refresh();
  const RegistryEntry* entry = FindRegistryEntry(entries_, key_, name);
  if (!entry) return std::nullopt;
  return entry->value;
}

void RegistryFileStore::Write(std::string_view name, const StoredValue& value) {
  Apply({{std::string(name), value}});
}

void RegistryFileStore::Remove(std::string_view name) { Apply({{std::string(name), std::nullopt}}); }

bool RegistryFileStore::Apply(const std::vector<Change>& changes) {
  if (const std::string parent = ParentDirectory(path_); !parent.empty()) MakeDirectories(parent);
  const ExclusiveLock lock(path_ + ".lock");
  if (!lock.held()) return false;
  std::vector<RegistryEntry> entries;
  if (const auto bytes = ReadFileBytes(path_)) {
    const RegistryExport parsed = ParseRegistryExport(*bytes, RegistryTextEncoding::Utf8);
    if (IsDamaged(parsed, *bytes) && !KeepAside(path_, *bytes)) return false;
    entries = Deduplicated(parsed.entries);
  }
  for (const auto& [name, value] : changes) {
    if (value) {
      SetRegistryEntry(entries, {key_, name, *value, 0});
    } else {
      RemoveRegistryEntry(entries, key_, name);
    }
  }
  if (!ReplaceFileAtomically(path_, FormatRegistryExport(entries))) return false;
  Remember(std::move(entries), StampOf(path_));
  return true;
}

std::string RegistryFilePath(const Directories& directories) { return directories.config + "registry.reg"; }

}  // namespace tarimetar
