#pragma once

#include <sys/types.h>

#include <string>

namespace tarimetar::test {

// An Xvfb server on a free display number for the lifetime of the object.
// display() is empty when Xvfb could not be started (not installed).
class Xvfb {
 public:
  Xvfb();
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace tarimetar::test
