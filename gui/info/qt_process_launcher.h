#pragma once

#include "domain/ports/process_launcher.h"

namespace tarimetar {

// Starts programs detached through QProcess: no shell, the arguments passed
// as they are.
class QtProcessLauncher final : public ProcessLauncher {
 public:
  LaunchOutcome Start(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingDirectory) override;
};

}  // namespace tarimetar
