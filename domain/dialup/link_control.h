#pragma once

#include <cstdint>
#include <functional>

#include "domain/ports/dialup.h"
#include "domain/ports/dialup_control.h"

// Hang-up of every link and the summed connect speed, over the system's
// dial-up connections.
namespace tarimetar {

class DialupLinkControl final : public DialupControl {
 public:
  // Waits the given time after a hang-up; bound by the program to a wait
  // that keeps its event loop running. Without one there is no wait.
  using Wait = std::function<void(int milliseconds)>;

  static constexpr int kHangUpWaitMs = 1000;

  explicit DialupLinkControl(DialupConnections& connections, Wait wait = {});

  // Hangs up each active connection in turn, then waits kHangUpWaitMs.
  // With no connection, or when they cannot be listed, returns at once.
  void HangUpAll() override;
  // The connect speeds of all connected links and sub-entries; 0 when
  // there are none or on any failure.
  std::int64_t TotalConnectSpeed() override;

 private:
  DialupConnections& connections_;
  Wait wait_;
};

}  // namespace tarimetar
