#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "domain/ports/main_window_placement.h"
#include "domain/ports/transparency.h"

namespace tarimetar {

// The main window's placement, opacity and stacking for the settings
// loaders. Left and top are the frame's position, width and height the
// client area's size, as the window reports them back when saved.
class QtWindowPlacement final : public MainWindowPlacement {
 public:
  struct Hooks {
    std::function<void(int left, int top)> setSavedPosition;
    std::function<void()> showAtStart;
    std::function<void()> keepInTrayAtStart;
  };

  // Transparency goes through `transparency`, which must outlive this.
  QtWindowPlacement(QWidget* window, Transparency& transparency, Hooks hooks);

  WindowPlacement Placement() const override;
  void SetPlacement(const WindowPlacement& placement) override;
  void SetSavedPosition(int left, int top) override;
  ScreenSize Screen() const override;
  void ShowMainWindowAtStart() override;
  void KeepInTrayAtStart() override;
  bool TransparencyAvailable() const override;
  void SetTransparency(int percent) override;
  // The flag belongs to the widget, so hiding to the tray and showing
  // again keeps it.
  void SetAlwaysOnTop(bool onTop) override;

 private:
  QPointer<QWidget> window_;
  Transparency& transparency_;
  Hooks hooks_;
};

}  // namespace tarimetar
