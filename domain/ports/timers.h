#pragma once

#include <string_view>

namespace tarimetar {

// The counter's two one-second timers, by name: "tarimetarTimer" (the
// counting tick) and "TimerDialUP" (the dial-up watcher).
class Timers {
 public:
  virtual ~Timers() = default;
  virtual void SetTimerEnabled(std::string_view name, bool enabled) = 0;
};

}  // namespace tarimetar
