#include "tests/platform/x11/xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace tarimetar::test {

namespace {

// Xvfb writes the display number it chose, then a newline, once it
// accepts connections.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  char byte = 0;
  pollfd ready{fd, POLLIN, 0};
  while (poll(&ready, 1, 10000) > 0 && read(fd, &byte, 1) == 1 && byte != '\n') number += byte;
  return byte == '\n' ? number : std::string();
}

}  // namespace

Xvfb::Xvfb() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  // The child gets the pipe's write end as descriptor 3, its errors go to
  // /dev/null.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // -noreset: by default the server resets when its last client leaves,
  // and a client connecting meanwhile is refused; tests connect and leave
  // while the program under test starts.
  std::vector<std::string> args = {"Xvfb",   "-displayfd", "3", "-nolisten",  "tcp",
                                   "-noreset", "-screen",  "0", "640x480x24"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    pid_ = -1;
  } else {
    const std::string number = ReadDisplayNumber(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  close(fds[0]);
}

Xvfb::~Xvfb() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

}  // namespace tarimetar::test
