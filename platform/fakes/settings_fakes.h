/*
 * Fakes for window placement, autostart and telephony control. Each keeps the value the code sets
 * in a public field and counts calls, so a test can check both what was set and how often.
 * Optional fields stay empty until the first call, which tells "never set" apart from any value.
 */
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "domain/ports/autostart.h"
#include "domain/ports/main_window_placement.h"
#include "domain/ports/telephony_control.h"

// Fakes of the ports the settings loaders use besides the counter's own.
namespace tarimetar {

// A main window on a screen of a given size that records what is done to it.
class FakeMainWindowPlacement final : public MainWindowPlacement {
 public:
  WindowPlacement Placement() const override { return placement; }
  void SetPlacement(const WindowPlacement& value) override {
    placement = value;
    ++placements;
  }
  void SetSavedPosition(int left, int top) override { saved = {left, top}; }
  ScreenSize Screen() const override { return screen; }
  void ShowMainWindowAtStart() override { ++shownAtStart; }
  void KeepInTrayAtStart() override { ++keptInTrayAtStart; }
  bool TransparencyAvailable() const override { return transparencyAvailable; }
  void SetTransparency(int percent) override { transparency = percent; }
  void SetAlwaysOnTop(bool onTop) override { alwaysOnTop = onTop; }

  // The placement answered until SetPlacement replaces it; each replacement also counts in
  // placements.
  WindowPlacement placement{300, 200, 260, 140};
  int placements = 0;
  std::optional<std::pair<int, int>> saved;
  ScreenSize screen{1024, 768};
  int shownAtStart = 0;
  int keptInTrayAtStart = 0;
  bool transparencyAvailable = true;
  std::optional<int> transparency;
  std::optional<bool> alwaysOnTop;
};

class FakeAutostart final : public Autostart {
 public:
  // Each call is appended, so a test sees the order and any repeats, not just the last state.
  void SetEnabled(bool enabled) override { calls.push_back(enabled); }
  std::vector<bool> calls;
};

class FakeTelephonyControl final : public TelephonyControl {
 public:
  // Opening sets the flag and counts separately, so calling OpenTapi twice leaves open true with
  // opens at 2.
  void OpenTapi() override {
    open = true;
    ++opens;
  }
  void CloseTapi() override {
    open = false;
    ++closes;
  }
  bool TapiOpen() const override { return open; }
  bool CallInProgress() const override { return callInProgress; }

  bool open = false;
  bool callInProgress = false;
  int opens = 0;
  int closes = 0;
};

}  // namespace tarimetar
