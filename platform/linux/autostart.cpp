/*
 * Builds and installs an XDG autostart desktop entry. The executable path is quoted as an Exec
 * argument, then escaped as a desktop entry string. SetAutostart writes the result atomically or
 * deletes the file. LauncherPath picks a stable link for installed copies.
 */
#include "platform/linux/autostart.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "storage/atomic_file.h"
#include "platform/linux/directories.h"

namespace tarimetar {
namespace {

// One argument of an Exec line: always quoted, with the characters that
// are special inside quotes escaped, and '%' doubled (field codes).
std::string QuoteExecArgument(const std::string& argument) {
  std::string quoted = "\"";
  for (char c : argument) {
    // For example, a"b%c becomes "a\"b%%c".
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted.push_back('\\');
    if (c == '%') quoted.push_back('%');
    quoted.push_back(c);
  }
  quoted.push_back('"');
  return quoted;
}

// The escapes of a desktop entry string value, applied after quoting.
std::string EscapeStringValue(const std::string& value) {
  std::string escaped;
  for (char c : value) {
    switch (c) {
      case '\\':
        // Applied after quoting, so each backslash that quoting added is doubled: $ becomes \$ and
        // then \\$.
        escaped += "\\\\";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\r':
        escaped += "\\r";
        break;
      case '\t':
        escaped += "\\t";
        break;
      default:
        escaped.push_back(c);
    }
  }
  return escaped;
}

std::string ParentDirectory(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // A path with no '/' has its parent in the current directory.
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

std::string LauncherPath(const std::string& realPath) {
  namespace fs = std::filesystem;
  const fs::path program(realPath);
  const fs::path programDir = program.parent_path();
  if (!IsInstalledProgramDirectory(programDir.string())) return realPath;
  // For example, /usr/lib/tarimetar/tarimetar maps to /usr/bin/tarimetar.
  const fs::path link = programDir.parent_path().parent_path() / "bin" / program.filename();
  std::error_code error;
  // The link is taken only if it is a symlink that resolves to the same file; a dangling link or a
  // filesystem error keeps realPath.
  if (fs::is_symlink(fs::symlink_status(link, error)) &&
      fs::equivalent(link, program, error) && !error) {
    return link.string();
  }
  return realPath;
}

std::string AutostartEntryPath(const std::string& configHome) {
  return configHome + "autostart/tarimetar.desktop";
}

std::string AutostartDesktopEntry(const std::string& executable) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Tarimetar\n"
         "Exec=" +
         EscapeStringValue(QuoteExecArgument(executable)) +
         "\n"
         "X-GNOME-Autostart-enabled=true\n";
}

bool SetAutostart(const std::string& entryPath, bool enabled, const std::string& executable) {
  // Disabling succeeds when the entry was removed or was already absent.
  if (!enabled) return ::unlink(entryPath.c_str()) == 0 || errno == ENOENT;
  // Any failure to create the directory is ignored here; only the write's result is returned.
  MakeDirectories(ParentDirectory(entryPath));
  return ReplaceFileAtomically(entryPath, AutostartDesktopEntry(executable)).ok();
}

}  // namespace tarimetar
