#pragma once

#include "domain/counting.h"
#include "domain/ports/dialup.h"
#include "domain/dialup/detection_actions.h"

// The telephony detector: monitors line 0 and starts and ends the count
// from its call states.
namespace tarimetar {

struct TelephonyWatcherPorts {
  TelephonyLine& line;
  CounterView& view;
  Messages& messages;
  const TextSource& texts;
};

class TelephonyWatcher {
 public:
  TelephonyWatcher(CounterFlags& flags, DetectionActions& actions, TelephonyWatcherPorts ports);

  // Opens line 0; on failure switches to manual mode with an error message.
  void OpenTapi();
  void CloseTapi();
  // Reacts to a call-state change of the monitored line.
  void TapiLineCallback(CallHandle call, CallState state);

  bool TapiOpen() const { return open_; }
  bool CallInProgress() const { return callInProgress_; }

 private:
  void Status(const char* key, const char* builtin);
  void OnIdle(CallHandle call);
  void OnDialing();
  void OnConnected(CallHandle call);

  CounterFlags& flags_;
  DetectionActions& actions_;
  TelephonyWatcherPorts ports_;
  bool open_ = false;
  bool callInProgress_ = false;
};

}  // namespace tarimetar
