#pragma once

namespace tarimetar {

// Left, top, width and height of a window, in pixels.
struct WindowPlacement {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowPlacement&) const = default;
};

struct ScreenSize {
  int width = 0;
  int height = 0;
};

// The main window as the settings loaders place, show and decorate it.
class MainWindowPlacement {
 public:
  virtual ~MainWindowPlacement() = default;
  virtual WindowPlacement Placement() const = 0;
  virtual void SetPlacement(const WindowPlacement& placement) = 0;
  // The position "open the main window" moves the window back to.
  virtual void SetSavedPosition(int left, int top) = 0;
  virtual ScreenSize Screen() const = 0;
  // Shows the main window when the program starts outside the tray.
  virtual void ShowMainWindowAtStart() = 0;
  // The program starts in the notification area; where the desktop has
  // none, the window must still be reachable (minimised, not hidden).
  virtual void KeepInTrayAtStart() = 0;
  // Whether the window's opacity can be changed on this system.
  virtual bool TransparencyAvailable() const = 0;
  // Opacity in percent, 10..100.
  virtual void SetTransparency(int percent) = 0;
  virtual void SetAlwaysOnTop(bool onTop) = 0;
};

}  // namespace tarimetar
