#include "platform/linux/registry_file_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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
      : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)) {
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

// A name beside the file not yet taken, or nothing.
std::optional<std::string> AsideName(const std::string& path) {
  const std::string base = path + ".damaged-" + TimestampNow();
  for (int n = 1; n <= kMaxDamagedCopies; ++n) {
    std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0 && errno == ENOENT) return name;
  }
  return std::nullopt;
}

// Copies a damaged file aside; the name kept, or nothing.
std::optional<std::string> CopyAside(const std::string& path, std::string_view bytes) {
  auto name = AsideName(path);
  if (!name || !WriteNewFile(*name, bytes).ok()) return std::nullopt;
  return name;
}

// Moves a file that cannot be read aside, whole; the name kept, or nothing.
// RENAME_NOREPLACE never replaces a file that appeared under the name
// meanwhile; file systems without it get a plain rename.
std::optional<std::string> MoveAside(const std::string& path) {
  auto name = AsideName(path);
  if (!name) return std::nullopt;
  if (!MoveNoReplace(path, *name)) return std::nullopt;
  return name;
}

// The file's bytes. Only a regular file is opened: a pipe or a device under
// the name would block or never end.
Result<std::string> ReadStoreFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    return StorageError{StorageErrorCode::Invalid, "not a regular file: " + path};
  }
  return ReadFileBytes(path);
}

RegistryValues ParsedValues(std::string_view bytes, bool& damaged) {
  const RegistryExport parsed = ParseRegistryExport(bytes, RegistryTextEncoding::Utf8);
  damaged = IsDamaged(parsed, bytes);
  return RegistryValues(parsed.entries);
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

void RegistryFileStore::Remember(RegistryValues values, const FileStamp& stamp, bool whole) const {
  values_ = std::move(values);
  cacheWhole_ = whole;
  stamp_ = stamp;
  cached_ = true;
}

// Parses the file again when it is not the one last read. The stamp is taken
// before reading, so a file replaced meanwhile is read again next time.
void RegistryFileStore::Refresh() const {
  const FileStamp stamp = StampOf(path_);
  if (cached_ && stamp == stamp_) return;
  RegistryValues values;
  bool whole = !stamp.exists;
  if (stamp.exists) {
    if (const auto bytes = ReadStoreFile(path_)) {
      bool damaged = false;
      values = ParsedValues(*bytes, damaged);
      whole = !damaged;
    }
  }
  Remember(std::move(values), stamp, whole);
}

std::optional<StoredValue> RegistryFileStore::Read(std::string_view name) const {
  Refresh();
  const RegistryEntry* entry = values_.Find(key_, name);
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
  RegistryValues values;
  if (!ReadForSave(values)) return false;
  for (const auto& [name, value] : changes) {
    if (value) {
      values.Set({key_, name, *value, 0});
    } else {
      values.Remove(key_, name);
    }
  }
  if (!ReplaceFileAtomically(path_, FormatRegistryExport(values.Entries()))) return false;
  Remember(std::move(values), StampOf(path_), true);
  return true;
}

// A damaged file is copied aside and what parses is kept; a file that
// cannot be read at all is moved aside whole, and the save starts empty.
bool RegistryFileStore::ReadForSave(RegistryValues& values) {
  if (cached_ && cacheWhole_ && StampOf(path_) == stamp_) {
    values = values_;  // the file is the one last read or written here
    return true;
  }
  const auto bytes = ReadStoreFile(path_);
  if (bytes) {
    bool damaged = false;
    values = ParsedValues(*bytes, damaged);
    if (!damaged) return true;
    const auto aside = CopyAside(path_, *bytes);
    if (!aside) {
      Notify("the settings file " + path_ + " is damaged and cannot be copied aside; nothing was saved");
      return false;
    }
    Notify("the settings file " + path_ + " is damaged; a copy is kept as " + *aside);
    return true;
  }
  const StorageErrorCode code = bytes.error().code;
  if (code == StorageErrorCode::NotFound) return true;
  // A read that failed for now (an I/O error, no file handle left) says
  // nothing about the file: moving it aside would reset every other setting.
  if (code != StorageErrorCode::TooLarge && code != StorageErrorCode::NotRegular &&
      code != StorageErrorCode::Invalid) {
    Notify(bytes.error().message + "; the settings file is kept and nothing was saved");
    return false;
  }
  const auto aside = MoveAside(path_);
  if (!aside) {
    Notify(bytes.error().message + "; the settings file is kept and nothing was saved");
    return false;
  }
  Notify(bytes.error().message + "; the file is kept as " + *aside + " and new settings are saved");
  return true;
}

void RegistryFileStore::Notify(const std::string& notice) const {
  if (notice_) {
    notice_(notice);
  } else {
    std::fprintf(stderr, "tarimetar: %s\n", notice.c_str());
  }
}

std::string RegistryFilePath(const Directories& directories) { return directories.config + "registry.reg"; }

}  // namespace tarimetar
