/*
 * Runs the hang-up and dial commands as child processes spawned without a shell, with the entry
 * name added as the last argument. Start records each spawned pid in running_. WaitBriefly polls
 * one child for up to kHangUpGrace and drops it once it has ended. ReapFinished drops the others
 * at the start of later calls and in the destructor. HangUp falls back to the terminate function
 * when the command cannot be spawned, or when it exits non-zero or dies by a signal within the
 * grace time.
 */
#include "platform/linux/pppd_command.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "platform/linux/pppd/words.h"

// Passed to posix_spawnp so each child inherits this process's environment.
extern char** environ;

namespace tarimetar {
namespace {

constexpr std::chrono::milliseconds kWaitStep{5};

// Pids 0, 1 and negatives are refused: kill with 0 or a negative pid signals process groups, and 1
// is init.
bool SendTerminate(int pid) { return pid > 1 && ::kill(pid, SIGTERM) == 0; }

// An entry name that a command takes as its argument and not as an option.
bool IsSafeArgument(const std::string& name) { return !name.empty() && name.front() != '-'; }

// Under a fake root an empty command stays empty, so Start refuses it and nothing runs; otherwise
// an unset variable gives, e.g., {"pon"}.
std::vector<std::string> OrDefault(std::vector<std::string> command, const PppdRoot& root,
                                   const char* program) {
  if (command.empty() && !root.IsFake()) command.push_back(program);
  return command;
}

}  // namespace

std::vector<std::string> CommandFromEnvironment(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr) return {};
  // An unterminated quote gives an empty command, which OrDefault then treats like an unset
  // variable.
  return SplitShellCommand(value).value_or(std::vector<std::string>{});
}

PppdCommands::PppdCommands(const PppdRoot& root)
    : PppdCommands(OrDefault(CommandFromEnvironment("TARIMETAR_HANGUP_CMD"), root, "poff"),
                   OrDefault(CommandFromEnvironment("TARIMETAR_DIAL_CMD"), root, "pon"),
                   root.IsFake() ? Terminate([](int) { return false; }) : Terminate(SendTerminate)) {}

PppdCommands::PppdCommands(std::vector<std::string> hangUp, std::vector<std::string> dial,
                           Terminate terminate)
    : hangUp_(std::move(hangUp)), dial_(std::move(dial)), terminate_(std::move(terminate)) {}

PppdCommands::~PppdCommands() { ReapFinished(); }

bool PppdCommands::HangUp(const std::string& entryName, int pid) {
  ReapFinished();
  if (const std::optional<int> child = Start(hangUp_, entryName)) {
    const std::optional<int> status = WaitBriefly(*child);
    // A command still running after the grace time counts as requested, like one that exited with
    // 0; a non-zero exit, or -1 for a signal, falls through to terminating the pid.
    if (!status || *status == 0) return true;
  }
  // An empty terminate function gives false.
  return terminate_ && terminate_(pid);
}

bool PppdCommands::Dial(const std::string& entryName) {
  ReapFinished();
  return Start(dial_, entryName).has_value();
}

void PppdCommands::ReapFinished() {
  // waitpid returns the pid for an ended child and -1 for one that is no longer a child; both are
  // dropped, while 0 (still running) keeps it.
  std::erase_if(running_, [](int child) { return ::waitpid(child, nullptr, WNOHANG) != 0; });
}

std::optional<int> PppdCommands::Start(const std::vector<std::string>& command,
                                       const std::string& entryName) {
  // An empty name or one starting with '-' is refused, so it cannot be read as an option of the
  // command.
  if (command.empty() || !IsSafeArgument(entryName)) return std::nullopt;
  std::vector<std::string> words = command;
  words.push_back(entryName);
  std::vector<char*> argv;
  // argv points into words, which must stay unchanged until posix_spawnp returns.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    return std::nullopt;
  }
  running_.push_back(child);
  return child;
}

std::optional<int> PppdCommands::WaitBriefly(int child) {
  const auto deadline = std::chrono::steady_clock::now() + kHangUpGrace;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) {
      // Removed here, so a later ReapFinished never waits on a pid already collected.
      std::erase(running_, child);
      // A child ended by a signal reports -1.
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(kWaitStep);
  }
  return std::nullopt;
}

}  // namespace tarimetar
