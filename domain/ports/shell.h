#pragma once

#include <string>

namespace tarimetar {

// Opens programs, documents and web addresses through the desktop.
class Shell {
 public:
  virtual ~Shell() = default;
  // Starts file (a program or document) with parameters in directory;
  // the result is not examined.
  virtual void LaunchFile(const std::string& file, const std::string& parameters,
                          const std::string& directory) = 0;
  virtual bool FileExists(const std::string& path) const = 0;
};

}  // namespace tarimetar
