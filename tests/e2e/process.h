#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// A real program started for an end-to-end test: its own environment, its
// standard output into a file, ended by the test (SIGTERM, SIGKILL) or
// waited for.
namespace tarimetar::e2e {

class Process {
 public:
  // environment: "NAME=value" entries added to (or replacing those of) the
  // test's own. outputFile: where standard output goes ("" keeps the test's).
  Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
          const std::string& outputFile = {});
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t pid() const { return pid_; }
  bool Started() const { return pid_ > 0; }
  bool Running();
  // Waits for the end; the exit status, or -1 when it was killed by a
  // signal or did not end in time.
  int Wait(std::chrono::milliseconds timeout);
  int Terminate(std::chrono::milliseconds timeout);
  void Kill();

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = -1;
};

// Polls done every 50 ms until it holds or timeout passes.
template <typename Done>
bool WaitUntil(std::chrono::milliseconds timeout, Done done);

std::string ReadText(const std::string& path);

}  // namespace tarimetar::e2e

#include <thread>

template <typename Done>
bool tarimetar::e2e::WaitUntil(std::chrono::milliseconds timeout, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}
