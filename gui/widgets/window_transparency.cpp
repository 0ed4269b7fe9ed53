/*
 * Turns a transparency percent into Qt window opacity, and reports it available only on the xcb
 * platform while a compositor runs.
 */
#include "gui/widgets/window_transparency.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "platform/linux/x11_compositing.h"

namespace tarimetar {

WindowTransparency::WindowTransparency(QWidget* window, CompositorCheck compositorRunning)
    : window_(window), compositorRunning_(std::move(compositorRunning)) {
  // An empty check falls back to asking for the X11 compositing manager.
  if (!compositorRunning_) compositorRunning_ = [] { return X11CompositingManagerRunning(); };
}

bool WindowTransparency::IsAvailable() const {
  return QGuiApplication::platformName() == QLatin1String("xcb") && compositorRunning_();
}

void WindowTransparency::SetTransparency(int percent) {
  window_->setWindowOpacity(OpacityFor(percent));
}

// Clamped to 10..100, so opacity stays at least 0.1. For example, 5 gives 0.1, 55 gives 0.55 and
// 150 gives 1.0.
double WindowTransparency::OpacityFor(int percent) { return std::clamp(percent, 10, 100) / 100.0; }

}  // namespace tarimetar
