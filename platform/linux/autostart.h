#pragma once

#include <string>

// Starting the counter with the desktop session: an XDG autostart entry
// <config home>/autostart/tarimetar.desktop.
namespace tarimetar {

// The entry's path for a config home with a trailing '/' (see ConfigHome).
std::string AutostartEntryPath(const std::string& configHome);

// The path an autostart entry should start for the program at realPath: an
// installed program lives in <prefix>/lib/tarimetar/ with a link to it in
// <prefix>/bin/, and the entry names that link so that it keeps working
// across package upgrades; otherwise (a build tree, a portable copy) the
// program itself.
std::string LauncherPath(const std::string& realPath);

// The desktop entry that starts the executable.
std::string AutostartDesktopEntry(const std::string& executable);

// Writes the entry (atomically) when enabled, deletes it otherwise. Failures
// are ignored: the result only tells the caller whether it worked.
bool SetAutostart(const std::string& entryPath, bool enabled, const std::string& executable);

}  // namespace tarimetar
