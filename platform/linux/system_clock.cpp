/*
 * Gives the clock port local wall time through NowLocal and a millisecond tick from
 * CLOCK_MONOTONIC.
 */
#include "platform/linux/system_clock.h"

#include <ctime>

namespace tarimetar {

DateTime SystemClock::Now() const { return NowLocal(); }

std::uint32_t SystemClock::TickCount() const {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const auto ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000U +
                  static_cast<std::uint64_t>(ts.tv_nsec) / 1000000U;
  // Only the low 32 bits are kept, so the tick wraps to 0 about every 49.7 days.
  return static_cast<std::uint32_t>(ms);
}

}  // namespace tarimetar
