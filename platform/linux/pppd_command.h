#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/pppd/root.h"

// Hang-up ("poff NAME") and dialing ("pon NAME") as commands run without a
// shell, replaceable through TARIMETAR_HANGUP_CMD and TARIMETAR_DIAL_CMD.
// Commands are started and not waited for beyond a short moment, so the
// user interface never blocks; finished ones are reaped on later calls.
namespace tarimetar {

class PppdCommands {
 public:
  // Ends a pppd process directly; true when the signal was sent.
  using Terminate = std::function<bool(int pid)>;

  static constexpr std::chrono::milliseconds kHangUpGrace{250};

  // The commands from the environment; without a replacement "poff" and
  // "pon" on the real system and none under a fake root, where the
  // fallback signal is never sent either.
  explicit PppdCommands(const PppdRoot& root);
  PppdCommands(std::vector<std::string> hangUp, std::vector<std::string> dial,
               Terminate terminate);
  ~PppdCommands();
  PppdCommands(const PppdCommands&) = delete;
  PppdCommands& operator=(const PppdCommands&) = delete;

  // Runs the hang-up command for the entry; when it cannot be started or
  // fails at once, terminates the pppd process instead.
  bool HangUp(const std::string& entryName, int pid);
  // Starts the dial command for the entry.
  bool Dial(const std::string& entryName);
  // Collects commands that have finished.
  void ReapFinished();

 private:
  std::optional<int> Start(const std::vector<std::string>& command,
                           const std::string& entryName);
  // The exit status when the child ends within the grace time.
  std::optional<int> WaitBriefly(int child);

  std::vector<std::string> hangUp_;
  std::vector<std::string> dial_;
  Terminate terminate_;
  std::vector<int> running_;
};

// The words of a command given in an environment variable; empty when it
// is not set or empty.
std::vector<std::string> CommandFromEnvironment(const char* variable);

}  // namespace tarimetar
