#pragma once

#include <dlfcn.h>

#include <string>

// Loading the system's own shared libraries (statistics, languages) from the
// program directory: by absolute path only, never through the library search
// path or the current directory.
namespace tarimetar {

// The handle of programDirectory + fileName, or null when the directory is
// not absolute or the library cannot be loaded.
void* OpenProgramLibrary(const std::string& programDirectory, const char* fileName);
// Closes a handle from OpenProgramLibrary and clears it.
void CloseProgramLibrary(void*& handle);

// Looks up one entry point; true when found.
template <typename Fn>
bool ResolveEntryPoint(void* handle, const char* name, Fn& target) {
  target = reinterpret_cast<Fn>(dlsym(handle, name));
  return target != nullptr;
}

}  // namespace tarimetar
