#pragma once

#include <functional>
#include <string>
#include <utility>

#include "domain/counting.h"

// The main window's commands that do not depend on a toolkit: next connection
// type, manual Start/Stop, hang-up at impulse end, exit, session end.
namespace tarimetar {

class CounterController {
 public:
  CounterController(Tariff& tariff, CounterSettings& settings, CounterFlags& flags,
                    CountingEngine& engine, Indicators& indicators, CounterPorts ports);

  // Called when manual Start or Exit must close the telephony line monitor.
  void SetCloseTapi(std::function<void()> closeTapi) { closeTapi_ = std::move(closeTapi); }

  // Applies the initial state of a freshly created main window.
  void Initialize();
  // Selects the next connection type (after the last, the first).
  void NextConnectionType();
  // Manual Start, or Stop of a manual count.
  void StartStop();
  // Arms or disarms the hang-up at impulse end (only while counting).
  void ToggleDisconnectAtImpulseEnd();
  // Hangs up every dial-up link (only while counting).
  void Disconnect();
  // Exit command: asks while counting; true when the program should end.
  bool RequestExit();
  // The desktop session ends (or SIGTERM): a counted connection is logged.
  void SessionEnding();
  // Refreshes panels after the main window is shown.
  void WindowShown();

 private:
  void SetStartCaptions(const std::string& caption);
  void CloseTapi();

  Tariff& tariff_;
  CounterSettings& settings_;
  CounterFlags& flags_;
  CountingEngine& engine_;
  Indicators& indicators_;
  CounterPorts ports_;
  std::function<void()> closeTapi_;
};

}  // namespace tarimetar
