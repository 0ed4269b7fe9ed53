#pragma once

#include <functional>

namespace tarimetar {

// The counter's timers: the counting tick and the dial-up watcher once a
// second, the telephony line's poll twice a second.
enum class TimerId { CountingTick, DialUpPoll, TelephonyPoll };

// Runs the handler of every enabled timer at its interval, on the
// user-interface thread.
class Scheduler {
 public:
  virtual ~Scheduler() = default;
  virtual void SetHandler(TimerId timer, std::function<void()> handler) = 0;
  virtual void SetTimerEnabled(TimerId timer, bool enabled) = 0;
};

}  // namespace tarimetar
