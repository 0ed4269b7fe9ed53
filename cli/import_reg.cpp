// tarimetar-cli import-reg: settings exported from another installation
// (a registry export of the counter's settings key) into this user's store.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/commands.h"
#include "cli/imported_paths.h"
#include "storage/atomic_file.h"
#include "storage/registry_export.h"
#include "platform/linux/directories.h"
#include "platform/linux/registry_file_store.h"

namespace tarimetar::cli {
namespace {

constexpr std::string_view kUsage =
    "Usage: tarimetar-cli import-reg FILE\n"
    "\n"
    "Imports the values of HKEY_CURRENT_USER\\Software\\Tarimetar\\Options from a\n"
    "registry export (REGEDIT4, or \"Windows Registry Editor Version 5.00\" in\n"
    "UTF-16LE) into this user's settings, each with its kind. Paths written on\n"
    "another machine are mapped: the tariff file to its name in the data\n"
    "directory, language files to theirs in Lng/, sound files to theirs in Sound/\n"
    "(or the built-in sound); programs to start are skipped. Every imported,\n"
    "mapped or skipped value and every line that cannot be read (with its\n"
    "number) is reported on standard error; unreadable lines are skipped.\n"
    "Exit status: 0 something was imported, 1 nothing was, 2 the file cannot be\n"
    "read or bad command line.\n";

// Gives the text that the report on standard error shows for a value. Binary values show only
// their byte count, not their contents.
std::string Describe(const StoredValue& value) {
  switch (value.kind) {
    case StoredValue::Kind::Dword:
      return std::to_string(value.dword);
    case StoredValue::Kind::Text:
      return "\"" + value.text + "\"";
    case StoredValue::Kind::Binary:
      return std::to_string(value.bytes.size()) + " bytes";
  }
  return {};
}

std::string FileArgument(const std::vector<std::string>& args) {
  // Exactly one argument is allowed, and one starting with "--" is treated as a misplaced option
  // rather than a file name. "--help" alone has already been handled by the caller.
  if (args.size() != 1 || args[0].starts_with("--")) throw UsageError("expected one FILE");
  return args[0];
}

// The value as it is stored here, reported; nothing when it is skipped.
std::optional<StoredValue> ImportedOptionsValue(const RegistryEntry& entry,
                                                const ImportDirectories& dirs, Io& io) {
  // Skip writes its line and stores nothing. Map writes the original and mapped values and then
  // falls through to the "imported" line, as Keep does, so every stored value gets exactly one
  // "imported" line.
  const ImportedValue imported = MapImportedValue(entry.name, entry.value, dirs);
  switch (imported.action) {
    case ImportedValue::Action::Skip:
      io.err << "line " << entry.line << ": skipped \"" << entry.name << "\" = " << Describe(entry.value)
             << ": " << imported.note << '\n';
      return std::nullopt;
    case ImportedValue::Action::Map:
      io.err << "line " << entry.line << ": mapped \"" << entry.name << "\" = " << Describe(entry.value)
             << " to " << Describe(imported.value) << ": " << imported.note << '\n';
      break;
    case ImportedValue::Action::Keep:
      break;
  }
  io.err << "imported \"" << entry.name << "\" (" << KindName(imported.value.kind)
         << ") = " << Describe(imported.value) << '\n';
  return imported.value;
}

// Entries are kept in file order. An entry of any key other than kOptionsKey, as compared by
// SameRegistryName, is reported with its line number and dropped.
std::vector<RegistryFileStore::Change> OptionsValues(const RegistryExport& parsed,
                                                     const ImportDirectories& dirs, Io& io) {
  std::vector<RegistryFileStore::Change> changes;
  for (const RegistryEntry& entry : parsed.entries) {
    if (!SameRegistryName(entry.key, kOptionsKey)) {
      io.err << "line " << entry.line << ": skipped \"" << entry.name << "\" of another key [" << entry.key
             << "]\n";
      continue;
    }
    if (auto value = ImportedOptionsValue(entry, dirs, io)) changes.emplace_back(entry.name, std::move(*value));
  }
  return changes;
}

}  // namespace

// Steps: read the file, parse it, report unreadable lines, map the values, then save them all in
// one Apply. An unreadable file gives exit 2, while bad lines are only reported. When nothing can
// be imported, the command returns exit 1 before the store is opened, so the settings are left
// untouched.
int RunImportReg(const std::vector<std::string>& args, Io& io) {
  if (args.size() == 1 && args[0] == "--help") {
    io.out << kUsage;
    return kExitOk;
  }
  const std::string file = FileArgument(args);
  const auto bytes = ReadFileBytes(file);
  if (!bytes) {
    io.err << "tarimetar-cli import-reg: " << bytes.error().message << '\n';
    return kExitUsage;
  }
  const RegistryExport parsed = ParseRegistryExport(*bytes);
  for (const RegistryBadLine& bad : parsed.badLines) {
    io.err << "line " << bad.line << ": " << bad.reason << ": " << bad.text << '\n';
  }
  const Directories directories = ResolveDirectories();
  // Both directories are passed in the order {program, data}, which ImportDirectories expects to
  // end in '/'.
  const auto changes = OptionsValues(parsed, {directories.program, directories.data}, io);
  if (changes.empty()) {
    io.err << "tarimetar-cli import-reg: nothing to import from " << file << '\n';
    return kExitFailure;
  }
  RegistryFileStore store(RegistryFilePath(directories));
  // The handler captures io by reference; the store is a local of this function, so it cannot
  // outlive io.
  store.SetNoticeHandler([&io](const std::string& notice) { io.err << "tarimetar-cli import-reg: " << notice << '\n'; });
  if (!store.Apply(changes)) {
    io.err << "tarimetar-cli import-reg: cannot save the settings in " << store.path() << '\n';
    return kExitFailure;
  }
  // The count is the number of values stored, which can be smaller than the number of entries in
  // the file.
  io.out << "imported " << changes.size() << " values into " << store.path() << '\n';
  return kExitOk;
}

}  // namespace tarimetar::cli
