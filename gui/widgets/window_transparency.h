#pragma once

#include <functional>

#include "domain/ports/transparency.h"

class QWidget;

namespace tarimetar {

// Transparency of one top-level window through Qt's window opacity. It is
// available on X11 while a compositing manager runs; elsewhere (Wayland,
// offscreen, X11 without a compositor) Qt cannot show it.
class WindowTransparency final : public Transparency {
 public:
  using CompositorCheck = std::function<bool()>;

  // compositorRunning defaults to asking the X server of $DISPLAY.
  explicit WindowTransparency(QWidget* window, CompositorCheck compositorRunning = {});

  bool IsAvailable() const override;
  void SetTransparency(int percent) override;

  // The window opacity for a transparency percent, 0.1..1.0.
  static double OpacityFor(int percent);

 private:
  QWidget* window_;
  CompositorCheck compositorRunning_;
};

}  // namespace tarimetar
