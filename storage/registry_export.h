#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "storage/stored_value.h"

// Registry export text: "REGEDIT4" (single-byte or UTF-8) or "Windows
// Registry Editor Version 5.00" (UTF-16LE with a byte-order mark). Used for
// the settings store's own file and for importing settings exported
// elsewhere.
namespace tarimetar {

inline constexpr std::string_view kOptionsKey = "HKEY_CURRENT_USER\\Software\\Tarimetar\\Options";

struct RegistryEntry {
  std::string key;   // "HKEY_CURRENT_USER\Software\...", no trailing '\'
  std::string name;  // value name
  StoredValue value;
  int line = 0;  // where it was read, 0 when not read from text
};

struct RegistryBadLine {
  int line = 0;  // 1-based number of the line's first physical line
  std::string reason;
  std::string text;  // the line as read (continuations joined)
};

enum class RegistryFormat { Unknown, Regedit4, Version5 };

struct RegistryExport {
  RegistryFormat format = RegistryFormat::Unknown;
  std::vector<RegistryEntry> entries;  // in file order, repeats included
  std::vector<RegistryBadLine> badLines;
};

enum class RegistryTextEncoding {
  // Single-byte text is UTF-8 when valid, else Windows-1250; a byte-order
  // mark selects UTF-16 or UTF-8.
  Detect,
  // The bytes are UTF-8 and kept as they are (the store's own file: a torn
  // character must not turn the whole file into Windows-1250).
  Utf8,
};

// Reads every value that can be read; whatever cannot is listed in
// badLines and skipped. Value kinds other than text, dword and binary are
// reported as unsupported.
RegistryExport ParseRegistryExport(std::string_view bytes,
                                   RegistryTextEncoding encoding = RegistryTextEncoding::Detect);

// "REGEDIT4" text in UTF-8 with LF line ends, values grouped under their keys
// in the order the keys first appear. A text holding a line break is written
// as hex(1) so that it survives.
std::string FormatRegistryExport(const std::vector<RegistryEntry>& entries);

// Registry names compare without regard to letter case.
bool SameRegistryName(std::string_view a, std::string_view b);

// Sets the value of (key, name) in place, or appends it when new.
void SetRegistryEntry(std::vector<RegistryEntry>& entries, const RegistryEntry& entry);
// Removes (key, name); false when it was not there.
bool RemoveRegistryEntry(std::vector<RegistryEntry>& entries, std::string_view key, std::string_view name);
const RegistryEntry* FindRegistryEntry(const std::vector<RegistryEntry>& entries, std::string_view key,
                                       std::string_view name);

// Values in file order with an index by key and name (letter case ignored),
// so that finding, setting and removing a value take the same time however
// many values there are.
class RegistryValues {
 public:
  RegistryValues() = default;
  // A value repeated in the list keeps its first place and its last value.
  explicit RegistryValues(const std::vector<RegistryEntry>& entries);

  // Sets the value of (key, name) in place, or appends it when new.
  void Set(const RegistryEntry& entry);
  // Removes (key, name); false when it was not there.
  bool Remove(std::string_view key, std::string_view name);
  const RegistryEntry* Find(std::string_view key, std::string_view name) const;
  // The values in order, removed ones left out.
  std::vector<RegistryEntry> Entries() const;
  std::size_t size() const { return index_.size(); }

 private:
  static std::string IndexKey(std::string_view key, std::string_view name);

  std::vector<std::optional<RegistryEntry>> slots_;
  std::unordered_map<std::string, std::size_t> index_;
};

// "dword", "text" or "binary".
std::string_view KindName(StoredValue::Kind kind);

}  // namespace tarimetar
