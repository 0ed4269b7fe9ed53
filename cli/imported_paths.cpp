/*
 * Rewrites imported setting values that name files or directories so that they point into this
 * machine's program and data directories. MapImportedValue finds the value's kind by looking up
 * its name in a fixed table. It keeps values that are unlisted, not text, empty, or an existing
 * absolute file. Everything else goes to a helper for its kind, which returns a Map or Skip result
 * with a note for the import report. The filesystem checks use the error_code overloads, so a
 * missing directory or file gives "not found" instead of an exception.
 */
#include "cli/imported_paths.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "storage/registry_export.h"

namespace tarimetar::cli {
namespace {

namespace fs = std::filesystem;

enum class PathKind { None, TariffFile, LanguageFile, LanguageDir, Sound, Program };

struct PathValue {
  std::string_view name;
  PathKind kind;
};

// Names are matched through SameRegistryName, so the same comparison applies here as for registry
// keys. Any name not in this table is never rewritten.
constexpr std::array<PathValue, 18> kPathValues{{
    {"CurrentTariffFile", PathKind::TariffFile},
    {"LanguageFile", PathKind::LanguageFile},
    {"StatLanguageFile", PathKind::LanguageFile},
    {"LanguageDir", PathKind::LanguageDir},
    {"StatLanguageDir", PathKind::LanguageDir},
    {"ConnectSoundDat", PathKind::Sound},
    {"DisconnectSoundDat", PathKind::Sound},
    {"ImpulseSoundDat", PathKind::Sound},
    {"PartImpulseSoundDat", PathKind::Sound},
    {"PartImpulseEndSoundDat", PathKind::Sound},
    {"AlarmSoundDat", PathKind::Sound},
    {"Program1", PathKind::Program},
    {"Program2", PathKind::Program},
    {"Program3", PathKind::Program},
    {"Program4", PathKind::Program},
    {"Program5", PathKind::Program},
    {"Program6", PathKind::Program},
    {"Program7", PathKind::Program},
}};

PathKind KindOf(std::string_view name) {
  for (const PathValue& value : kPathValues) {
    if (SameRegistryName(value.name, name)) return value.kind;
  }
  return PathKind::None;
}

// The last component of a Windows or POSIX path; empty when there is none
// that could name a file.
std::string FileNameOf(std::string_view path) {
  // Both separators are searched for, so "C:\\Tarimetar\\hr.trf" and "/x/hr.trf" both give
  // "hr.trf". "dir\\" gives "", and a last component of "." or ".." also gives "".
  const auto slash = path.find_last_of("\\/");
  std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
  // A drive-relative name such as "C:hr.trf" has no slash, so everything up to and including its
  // first colon is removed, which leaves "hr.trf".
  if (const auto colon = name.find(':'); colon != std::string::npos) name.erase(0, colon + 1);  // "C:x.trf"
  return name == "." || name == ".." ? std::string() : name;
}

bool ExistingAbsoluteFile(const std::string& path) {
  std::error_code error;
  // A Windows path never starts with '/', so it always fails here and gets mapped, even if a file
  // of that name happens to exist.
  return path.starts_with('/') && fs::is_regular_file(path, error);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

// The file of dir named name, letter case ignored (an exact match first).
std::optional<std::string> FindFile(const std::string& dir, const std::string& name) {
  // dir ends in '/', so plain concatenation forms the path. The exact name is tried first to avoid
  // scanning the directory. A directory that cannot be opened yields an empty iteration and
  // therefore nullopt.
  std::error_code error;
  // An empty name cannot match any directory entry, so the scan is skipped.
  if (name.empty()) return std::nullopt;
  if (fs::is_regular_file(dir + name, error)) return dir + name;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
    const std::string candidate = entry.path().filename().string();
    // Names are compared byte by byte through std::tolower, and std::ranges::equal rejects
    // different lengths. The returned path keeps the letter case found on disk.
    if (SameIgnoringCase(candidate, name) && entry.is_regular_file(error)) return dir + candidate;
  }
  return std::nullopt;
}

ImportedValue Mapped(std::string text, std::string note) {
  return {ImportedValue::Action::Map, StoredValue::Text(std::move(text)), std::move(note)};
}

ImportedValue Skipped(std::string note) { return {ImportedValue::Action::Skip, {}, std::move(note)}; }

// The result is always the data directory plus the file name, even when no such file exists there.
// For example, "C:\\T\\hr.trf" becomes data + "hr.trf", and the note then tells the user to copy
// the file in.
ImportedValue MapTariffFile(const std::string& path, const ImportDirectories& dirs) {
  const std::string name = FileNameOf(path);
  if (name.empty()) return Skipped("no file name in it");
  const std::string mapped = dirs.data + name;
  std::error_code error;
  // fs::exists accepts any kind of file at that path, not only a regular file.
  if (fs::exists(mapped, error)) return Mapped(mapped, "the data directory's file");
  return Mapped(mapped, "not there yet: copy " + name +
                            " into the data directory, or the counter creates it with the built-in types");
}

ImportedValue MapLanguageFile(const std::string& path, const ImportDirectories& dirs) {
  const std::string dir = dirs.program + "Lng/";
  if (const auto found = FindFile(dir, FileNameOf(path))) return Mapped(*found, "the language file of Lng/");
  return Skipped("no such language file in " + dir);
}

ImportedValue MapSound(const std::string& path, const ImportDirectories& dirs) {
  if (const auto found = FindFile(dirs.program + "Sound/", FileNameOf(path))) {
    return Mapped(*found, "the sound file of Sound/");
  }
  // The empty text is stored as a Map result; the header describes an empty sound value as the
  // built-in sound.
  return Mapped("", "no such file in " + dirs.program + "Sound/: the built-in sound");
}

}  // namespace

ImportedValue MapImportedValue(const std::string& name, const StoredValue& value,
                               const ImportDirectories& dirs) {
  const PathKind kind = KindOf(name);
  // Only non-empty text values of a listed name can be rewritten; anything else is kept exactly as
  // it was.
  if (kind == PathKind::None || value.kind != StoredValue::Kind::Text || value.text.empty()) {
    return {ImportedValue::Action::Keep, value, {}};
  }
  // LanguageDir is left out of this check because it names a directory, which would never pass as
  // a regular file. It is rewritten below instead.
  if (kind != PathKind::LanguageDir && ExistingAbsoluteFile(value.text)) {
    return {ImportedValue::Action::Keep, value, {}};
  }
  switch (kind) {
    case PathKind::TariffFile:
      return MapTariffFile(value.text, dirs);
    case PathKind::LanguageFile:
      return MapLanguageFile(value.text, dirs);
    case PathKind::LanguageDir:
      // A value already equal to the program's Lng/ is kept, so it produces no "mapped" line. Any
      // other value becomes Lng/, whatever directory it named.
      return value.text == dirs.program + "Lng/" ? ImportedValue{ImportedValue::Action::Keep, value, {}}
                                                 : Mapped(dirs.program + "Lng/", "the program's Lng/");
    case PathKind::Sound:
      return MapSound(value.text, dirs);
    case PathKind::Program:
      return Skipped("programs to start are not imported");
    case PathKind::None:
      break;
  }
  return {ImportedValue::Action::Keep, value, {}};
}

}  // namespace tarimetar::cli
