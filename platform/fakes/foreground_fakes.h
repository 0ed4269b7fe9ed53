#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "domain/ports/foreground_window.h"

namespace tarimetar {

// Windows a test opens, focuses, renames and closes; every title set through
// the port is recorded.
class FakeForegroundWindows final : public ForegroundWindows {
 public:
  bool IsAvailable() const override { return available; }
  WindowId ActiveWindow() override { return active; }
  std::optional<std::string> Title(WindowId window) override;
  bool SetTitle(WindowId window, const std::string& title) override;

  void Open(WindowId window, std::string title) { titles[window] = std::move(title); }
  void Close(WindowId window) { titles.erase(window); }
  std::string TitleOf(WindowId window) const;

  bool available = true;
  WindowId active = WindowId::None;
  std::map<WindowId, std::string> titles;
  std::vector<std::pair<WindowId, std::string>> titlesSet;
};

}  // namespace tarimetar
