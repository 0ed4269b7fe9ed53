/*
 * Starts a program with posix_spawn and keeps its pid until the child is reaped. The constructor
 * stores the child's pid, or -1 when spawning fails. Running reaps the child at most once, through
 * a non-blocking waitpid, and keeps its exit status. Wait, Terminate, Kill and the destructor all
 * work through Running.
 */
#include "tests/e2e/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/support/child_environment.h"

namespace tarimetar::e2e {

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::string& outputFile) {
  std::vector<std::string> args = argv;
  std::vector<std::string> env = testing::EnvironmentWith(environment);
  std::vector<char*> argp = testing::NullTerminated(args);
  std::vector<char*> envp = testing::NullTerminated(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!outputFile.empty()) {
    // The file is opened for appending and created with mode 0600 if it is absent, so earlier
    // content in it is kept, not truncated.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0600);
  }
  // This is posix_spawn, not posix_spawnp, so no PATH search is made: the first argument must be a
  // path to the program.
  if (posix_spawn(&pid_, args.front().c_str(), &actions, nullptr, argp.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

Process::~Process() {
  if (Running()) {
    Kill();
  }
}

bool Process::Running() {
  // pid_ <= 0 covers a failed spawn. After reaping, waitpid is not called again, because the pid
  // no longer belongs to this child.
  if (pid_ <= 0 || reaped_) return false;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) == pid_) {
    reaped_ = true;
    // A child ended by a signal gets -1, the same value Wait returns on a timeout.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
  }
  return true;
}

int Process::Wait(std::chrono::milliseconds timeout) {
  WaitUntil(timeout, [this] { return !Running(); });
  return reaped_ ? status_ : -1;
}

int Process::Terminate(std::chrono::milliseconds timeout) {
  if (Running()) ::kill(pid_, SIGTERM);
  return Wait(timeout);
}

void Process::Kill() {
  if (!Running()) return;
  ::kill(pid_, SIGKILL);
  Wait(std::chrono::seconds(10));
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace tarimetar::e2e
