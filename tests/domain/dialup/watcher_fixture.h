#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/ports/dialup_control.h"
#include "domain/dialup/detection_actions.h"
#include "domain/counting.h"

namespace tarimetar {

// Records what detection asked, and keeps the shared flags the way the
// counting lifecycle does.
class RecordingActions final : public DetectionActions {
 public:
  explicit RecordingActions(CounterFlags& flags) : flags_(flags) {}

  void BeginCount() override {
    calls.push_back("BeginCount");
    flags_.counting = true;
  }
  void EndCount() override {
    calls.push_back("EndCount");
    flags_.counting = false;
    flags_.secondChannelActive = false;
    flags_.isdn = false;
    flags_.speedPollCounter = 0;
    flags_.pendingConnectPress = false;
  }
  void StartSecondChannel() override {
    calls.push_back("StartSecondChannel");
    flags_.secondChannelActive = true;
  }
  void StopSecondChannel() override {
    calls.push_back("StopSecondChannel");
    flags_.secondChannelActive = false;
  }
  void SelectType(std::optional<int> type) override {
    selections.push_back(type);
    if (type) currentType = *type;
  }
  void CancelOptionsDialog() override { calls.push_back("CancelOptionsDialog"); }

  std::vector<std::string> calls;
  std::vector<std::optional<int>> selections;
  int currentType = 5;

 private:
  CounterFlags& flags_;
};

// A total connect speed a test sets, counting how often it is read.
class ScriptedSpeed final : public DialupControl {
 public:
  void HangUpAll() override {}
  std::int64_t TotalConnectSpeed() override {
    ++reads;
    return speed;
  }
  std::int64_t speed = 0;
  int reads = 0;
};

}  // namespace tarimetar
