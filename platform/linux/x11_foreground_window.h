#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <optional>
#include <string>

#include "domain/ports/foreground_window.h"

namespace tarimetar {

// Foreground window and titles on an X11 display: the focus is the root
// window's _NET_ACTIVE_WINDOW, a title is _NET_WM_NAME (UTF-8) or else
// WM_NAME, and setting a title sets both.
class X11ForegroundWindows final : public ForegroundWindows {
 public:
  // displayName: an X display such as ":1"; empty means $DISPLAY. Without
  // a display (a Wayland-only session) the adapter is unavailable.
  explicit X11ForegroundWindows(const std::string& displayName = std::string());
  ~X11ForegroundWindows() override;
  X11ForegroundWindows(const X11ForegroundWindows&) = delete;
  X11ForegroundWindows& operator=(const X11ForegroundWindows&) = delete;

  bool IsAvailable() const override { return connected_; }
  WindowId ActiveWindow() override;
  std::optional<std::string> Title(WindowId window) override;
  bool SetTitle(WindowId window, const std::string& title) override;

 private:
  std::optional<std::string> NetWmName(xcb_window_t window);
  std::optional<std::string> WmName(xcb_window_t window);

  xcb_connection_t* connection_ = nullptr;
  xcb_ewmh_connection_t ewmh_{};
  int screen_ = 0;
  bool connected_ = false;
};

}  // namespace tarimetar
