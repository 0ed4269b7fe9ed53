/*
 * Opens shared libraries only by an absolute path into the program directory, adding a '/' when
 * needed: "/opt/t" and "a.so" give "/opt/t/a.so".
 */
#include "platform/linux/program_library.h"

namespace tarimetar {

void* OpenProgramLibrary(const std::string& programDirectory, const char* fileName) {
  if (programDirectory.empty() || programDirectory.front() != '/') return nullptr;
  std::string path = programDirectory;
  if (path.back() != '/') path += '/';
  path += fileName;
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void CloseProgramLibrary(void*& handle) {
  if (handle != nullptr) dlclose(handle);
  handle = nullptr;
}

}  // namespace tarimetar
