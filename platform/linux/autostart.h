#pragma once

#include <string>

// Starting the counter with the desktop session: an XDG autostart entry
// <config home>/autostart/tarimetar.desktop.
namespace tarimetar {

// The entry's path for a config home with a trailing '/' (see ConfigHome).
std::string AutostartEntryPath(const std::string& configHome);

// The desktop entry that starts the executable.
std::string AutostartDesktopEntry(const std::string& executable);

// Writes the entry (atomically) when enabled, deletes it otherwise. Failures
// are ignored: the result only tells the caller whether it worked.
bool SetAutostart(const std::string& entryPath, bool enabled, const std::string& executable);

}  // namespace tarimetar
