/*
 * Adapts the main window to the MainWindowPlacement port. The window is held by QPointer, which
 * turns null when the widget is destroyed, so the window methods do nothing or return defaults
 * then. Showing, tray and saved-position requests go to Hooks, and an empty hook is skipped.
 */
#include "gui/counter/window_placement.h"

#include <QGuiApplication>
#include <QScreen>

namespace tarimetar {

QtWindowPlacement::QtWindowPlacement(QWidget* window, Transparency& transparency, Hooks hooks)
    : window_(window), transparency_(transparency), hooks_(std::move(hooks)) {}

WindowPlacement QtWindowPlacement::Placement() const {
  if (!window_) return {};
  // Frame position with client size, the pair the header describes.
  return {window_->x(), window_->y(), window_->width(), window_->height()};
}

// A size the window cannot take (below its minimum, or a fixed height) is
// bounded by the window itself.
void QtWindowPlacement::SetPlacement(const WindowPlacement& placement) {
  if (!window_) return;
  window_->move(placement.left, placement.top);
  window_->resize(placement.width, placement.height);
}

void QtWindowPlacement::SetSavedPosition(int left, int top) {
  if (hooks_.setSavedPosition) hooks_.setSavedPosition(left, top);
}

ScreenSize QtWindowPlacement::Screen() const {
  // Without a window the primary screen is used; with no screen at all the size is a default
  // ScreenSize.
  const QScreen* screen = window_ ? window_->screen() : QGuiApplication::primaryScreen();
  if (!screen) return {};
  // The whole screen's geometry, including areas such as taskbars.
  const QSize size = screen->geometry().size();
  return {size.width(), size.height()};
}

void QtWindowPlacement::ShowMainWindowAtStart() {
  if (hooks_.showAtStart) hooks_.showAtStart();
}

void QtWindowPlacement::KeepInTrayAtStart() {
  if (hooks_.keepInTrayAtStart) hooks_.keepInTrayAtStart();
}

// Asked of the transparency port even when the window is gone.
bool QtWindowPlacement::TransparencyAvailable() const { return transparency_.IsAvailable(); }

void QtWindowPlacement::SetTransparency(int percent) {
  if (window_) transparency_.SetTransparency(percent);
}

// Changing a window flag hides a shown window; it is shown again.
void QtWindowPlacement::SetAlwaysOnTop(bool onTop) {
  // Returning when the flag already matches spares the window a hide and show.
  if (!window_ || window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
  const bool visible = window_->isVisible();
  window_->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  if (visible) window_->show();
}

}  // namespace tarimetar
