#pragma once

namespace tarimetar {

// Opening and closing the telephony line monitor (call detection).
class TelephonyControl {
 public:
  virtual ~TelephonyControl() = default;
  virtual void OpenTapi() = 0;
  virtual void CloseTapi() = 0;
  virtual bool TapiOpen() const = 0;
  // A monitored call is being set up or is connected.
  virtual bool CallInProgress() const = 0;
};

// No telephony line: nothing opens, nothing is in progress.
class NoTelephony final : public TelephonyControl {
 public:
  void OpenTapi() override {}
  void CloseTapi() override {}
  bool TapiOpen() const override { return false; }
  bool CallInProgress() const override { return false; }
};

}  // namespace tarimetar
