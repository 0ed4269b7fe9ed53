/*
 * Delivers SIGTERM, SIGINT and SIGHUP to Qt code through a socket pair. The handler writes the
 * signal number as one byte into g_signalPipe[0], and a QSocketNotifier on g_signalPipe[1] wakes
 * readSignal on the event loop, which emits terminationRequested once per byte. The first watcher
 * built owns the pair and the handlers; a later one finds the pair open, stays inactive and leaves
 * it alone when destroyed.
 */
#include "gui/counter/session_end.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace tarimetar {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
int g_signalPipe[2] = {-1, -1};

extern "C" void OnTerminationSignal(int signalNumber) {
  // Saved and restored so the code the signal interrupted sees its own errno after the write.
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(signalNumber);
  // The socket is nonblocking: with its buffer full the byte is dropped rather than the handler
  // waiting.
  [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[0], &byte, 1);
  errno = savedErrno;
}

void InstallHandler(int signalNumber, void (*handler)(int)) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // SA_RESTART resumes system calls the signal interrupts instead of failing them with EINTR.
  action.sa_flags = SA_RESTART;
  sigaction(signalNumber, &action, nullptr);
}

}  // namespace

TerminationWatcher::TerminationWatcher(QObject* parent) : QObject(parent) {
  if (g_signalPipe[0] != -1) return;  // another watcher owns the signals
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalPipe) != 0) {
    // Both ends are reset, so this watcher stays inactive and a later one may try again.
    g_signalPipe[0] = g_signalPipe[1] = -1;
    return;
  }
  notifier_ = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TerminationWatcher::readSignal);
  for (int signalNumber : kSignals) InstallHandler(signalNumber, OnTerminationSignal);
}

TerminationWatcher::~TerminationWatcher() {
  if (!notifier_) return;
  // Default handling comes back before the descriptors close, so no handler writes to a closed
  // end.
  for (int signalNumber : kSignals) InstallHandler(signalNumber, SIG_DFL);
  delete notifier_;
  ::close(g_signalPipe[0]);
  ::close(g_signalPipe[1]);
  g_signalPipe[0] = g_signalPipe[1] = -1;
}

void TerminationWatcher::readSignal() {
  unsigned char byte = 0;
  while (::read(g_signalPipe[1], &byte, 1) == 1) emit terminationRequested(byte);
}

}  // namespace tarimetar
