/*
 * Runs the program named by TARIMETAR_CLI as a child process and captures its standard output,
 * standard error and exit status. SplitArguments turns a shell-like line into an argument list.
 * RunCli builds argv and envp and redirects the child's output streams into two pipes. It then
 * closes the write ends in the parent, drains both pipes with poll, and only then waits for the
 * child.
 */
#include "tests/support/run_cli.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

#include "tests/support/child_environment.h"

namespace tarimetar::testing {
namespace {

// Reads both pipes until the child closes them, so neither can fill up.
void Drain(int outFd, int errFd, CliRun& result) {
  std::array<pollfd, 2> fds{{{outFd, POLLIN, 0}, {errFd, POLLIN, 0}}};
  std::array<std::string*, 2> sinks{&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    // Waits up to ten seconds for data. A timeout or error stops draining and keeps whatever was
    // already read.
    if (poll(fds.data(), fds.size(), 10000) <= 0) break;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      // poll ignores negative descriptors, so closed pipes drop out. A hangup or error with no
      // data makes read return 0 or -1, which counts as closed.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
}

}  // namespace

CliRun RunCli(const std::vector<std::string>& args, const std::vector<std::string>& extraEnvironment) {
  CliRun result;
  const char* path = std::getenv("TARIMETAR_CLI");
  EXPECT_NE(path, nullptr) << "TARIMETAR_CLI is not set";
  if (path == nullptr) return result;
  std::vector<std::string> argvText{path};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<std::string> envText = EnvironmentWith(extraEnvironment);
  std::vector<char*> argv = NullTerminated(argvText);
  std::vector<char*> envp = NullTerminated(envText);

  int outPipe[2];
  int errPipe[2];
  if (pipe(outPipe) != 0) return result;
  if (pipe(errPipe) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  // Once the child has its own duplicates on stdout and stderr, its original pipe descriptors are
  // closed. Otherwise it would keep a write end open.
  for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) posix_spawn_file_actions_addclose(&actions, fd);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // Closing the parent's write ends lets read see end of file when the child exits. Otherwise
  // Drain would run until the timeout.
  close(outPipe[1]);
  close(errPipe[1]);
  if (spawned != 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    ADD_FAILURE() << "cannot start " << path;
    return result;
  }
  Drain(outPipe[0], errPipe[0], result);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::vector<std::string> SplitArguments(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (const char c : line) {
    // A quote toggles grouping and starts a word by itself, so '' yields an empty argument.
    if (c == '\'') {
      quoted = !quoted;
      inWord = true;
    } else if (c == ' ' && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word.push_back(c);
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

}  // namespace tarimetar::testing
