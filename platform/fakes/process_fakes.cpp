/*
 * Start logs each attempt first, so failed starts appear in launched too, then fails with the
 * scripted reason when the program is listed in failures.
 */
#include "platform/fakes/process_fakes.h"

namespace tarimetar {

LaunchOutcome FakeProcessLauncher::Start(const std::string& program,
                                         const std::vector<std::string>& arguments,
                                         const std::string& workingDirectory) {
  launched.push_back({program, arguments, workingDirectory});
  const auto failure = failures.find(program);
  if (failure != failures.end()) return {false, failure->second};
  return {true, {}};
}

}  // namespace tarimetar
