#pragma once

#include "domain/dialup/telephony_watcher.h"
#include "domain/ports/scheduler.h"
#include "domain/ports/telephony_control.h"

namespace tarimetar {

// The telephony line monitor as the settings switch it: the watcher of
// line 0, whose call states are polled on the scheduler's telephony timer
// while the line is open.
class TelephonyMonitor final : public TelephonyControl {
 public:
  TelephonyMonitor(TelephonyWatcher& watcher, TelephonyLine& line, Scheduler& scheduler);

  void OpenTapi() override;
  void CloseTapi() override;
  bool TapiOpen() const override { return watcher_.TapiOpen(); }
  bool CallInProgress() const override { return watcher_.CallInProgress(); }

 private:
  TelephonyWatcher& watcher_;
  Scheduler& scheduler_;
};

}  // namespace tarimetar
