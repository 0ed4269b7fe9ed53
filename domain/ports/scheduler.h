#pragma once

#include <functional>

namespace tarimetar {

// The counter's one-second timers.
enum class TimerId { CountingTick, DialUpPoll };

// Runs a handler once a second for every enabled timer, on the
// user-interface thread.
class Scheduler {
 public:
  virtual ~Scheduler() = default;
  virtual void SetHandler(TimerId timer, std::function<void()> handler) = 0;
  virtual void SetTimerEnabled(TimerId timer, bool enabled) = 0;
};

}  // namespace tarimetar
