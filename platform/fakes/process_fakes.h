#pragma once

#include <map>
#include <string>
#include <vector>

#include "domain/ports/process_launcher.h"

// A process launcher that records what it was asked to start.
namespace tarimetar {

class FakeProcessLauncher final : public ProcessLauncher {
 public:
  struct Launch {
    std::string program;
    std::vector<std::string> arguments;
    std::string workingDirectory;
  };

  LaunchOutcome Start(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingDirectory) override;

  // Programs that fail to start, with the reason given.
  std::map<std::string, std::string> failures;
  std::vector<Launch> launched;  // the attempts, failed ones included
};

}  // namespace tarimetar
