#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarimetar {

// A top-level window of the desktop, as the window system names it.
enum class WindowId : std::uint64_t { None = 0 };

// The window that has the input focus, and the titles of top-level windows.
// Titles are UTF-8.
class ForegroundWindows {
 public:
  virtual ~ForegroundWindows() = default;
  // False where foreign windows cannot be seen (no X display, Wayland).
  virtual bool IsAvailable() const = 0;
  // The active window, or WindowId::None when no window has the focus.
  virtual WindowId ActiveWindow() = 0;
  // The window's title; nothing when the window is gone.
  virtual std::optional<std::string> Title(WindowId window) = 0;
  // Whether the title could be set.
  virtual bool SetTitle(WindowId window, const std::string& title) = 0;
};

}  // namespace tarimetar
