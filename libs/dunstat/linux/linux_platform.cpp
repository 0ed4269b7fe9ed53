/*
 * Turns the steady clock into a 32-bit millisecond tick and builds the Linux sources around one
 * shared pppd link view. That view is timed by the owned clock and feeds the dial-up connections,
 * the sysfs byte counters and the telephony adapter.
 */
#include "libs/dunstat/linux/linux_platform.h"

#include <chrono>
#include <thread>
#include <utility>

namespace tarimetar::dunstat {

std::uint32_t MonotonicTime::TickCount() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  // The cast keeps only the low 32 bits, so the tick wraps at 2^32 ms.
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void MonotonicTime::Sleep(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::unique_ptr<LinuxPlatform> LinuxPlatform::FromEnvironment() {
  return std::make_unique<LinuxPlatform>(PppdRoot::FromEnvironment(), std::make_unique<MonotonicTime>());
}

// Members are built in declaration order, so time_ exists before links_ keeps a reference to
// *time_, and links_ exists before dialup_ and the counters' lambda use it.
LinuxPlatform::LinuxPlatform(PppdRoot root, std::unique_ptr<SystemTime> time)
    : time_(std::move(time)),
      links_(root, *time_),
      dialup_(root, links_),
      counters_(root, [this] { return PppdInterfaces(links_.Connections()); }),
      connections_(dialup_),
      telephony_(dialup_) {}

}  // namespace tarimetar::dunstat
