#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "domain/ports/settings_store.h"
#include "storage/registry_export.h"
#include "platform/linux/directories.h"

namespace tarimetar {

// The settings key kept in a registry export file ("REGEDIT4", UTF-8), so
// that every value keeps its kind and a person can read the file.
//
// Reads see the file as it is on disk (it is parsed again when it changed).
// Every save is a read-modify-write under an exclusive lock on a lock file
// beside it, and replaces the file atomically: the counter and the
// statistics viewer may save at the same time without losing a value. A
// damaged file never stops the program: what parses is used, the rest reads
// as missing, and before the next save the damaged file is copied aside
// ("<file>.damaged-<date>-<time>"). A file that exists but cannot be read
// (too large, no permission) is never overwritten: its values read as
// missing, and the next save moves it aside under the same kind of name
// before writing a new one, or fails when it cannot. Either is told through
// the notice handler. One object serves one thread.
class RegistryFileStore final : public SettingsStore {
 public:
  explicit RegistryFileStore(std::string path, std::string key = std::string(kOptionsKey));

  std::optional<StoredValue> Read(std::string_view name) const override;
  void Write(std::string_view name, const StoredValue& value) override;
  void Remove(std::string_view name) override;

  // One change: a value to store, or nothing to remove the name.
  using Change = std::pair<std::string, std::optional<StoredValue>>;
  // Applies the changes in one save; false when the file could not be saved.
  bool Apply(const std::vector<Change>& changes);

  const std::string& path() const { return path_; }

  // Receives what the user should know about the file (set aside, not
  // saved); by default it goes to standard error.
  using NoticeHandler = std::function<void(const std::string& notice)>;
  void SetNoticeHandler(NoticeHandler handler) { notice_ = std::move(handler); }

 private:
  struct FileStamp {
    bool exists = false;
    unsigned long long device = 0, inode = 0, size = 0;
    long long modifiedSeconds = 0, modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
  };

  static FileStamp StampOf(const std::string& path);
  void Refresh() const;
  void Remember(RegistryValues values, const FileStamp& stamp, bool whole) const;
  // The values on disk before a save; false when the file must not be
  // replaced.
  bool ReadForSave(RegistryValues& values);
  void Notify(const std::string& notice) const;

  std::string path_;
  std::string key_;
  mutable bool cached_ = false;
  // The cached values are the whole of a sound file: a save may start
  // from them instead of reading the file again.
  mutable bool cacheWhole_ = false;
  mutable FileStamp stamp_;
  mutable RegistryValues values_;
  NoticeHandler notice_;
};

// The store file of the current user: <config directory>registry.reg.
std::string RegistryFilePath(const Directories& directories);

}  // namespace tarimetar
