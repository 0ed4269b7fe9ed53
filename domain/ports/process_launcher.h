#pragma once

#include <string>
#include <vector>

namespace tarimetar {

struct LaunchOutcome {
  bool started = false;
  std::string error;  // why it did not start; empty when it started
};

// Starts a program as a process of its own, without a shell, and does not
// wait for it.
class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  // program: a path, or a bare name looked up in PATH. workingDirectory may
  // be empty (the current one).
  virtual LaunchOutcome Start(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& workingDirectory) = 0;
};

}  // namespace tarimetar
