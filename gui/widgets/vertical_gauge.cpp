/*
 * Draws a fixed-size gauge: a button-coloured background with a bar rising from the bottom edge.
 * The setters clamp their values and schedule a repaint.
 */
#include "gui/widgets/vertical_gauge.h"

#include <QPainter>
#include <algorithm>

namespace tarimetar {

VerticalGauge::VerticalGauge(const QColor& barColor, QWidget* parent)
    : QWidget(parent), barColor_(barColor) {
  setFixedSize(kWidth, kHeight);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void VerticalGauge::setMaximum(int maximum) {
  maximum_ = std::max(maximum, 0);
  // Lowering the maximum pulls progress down with it, so progress stays within 0..maximum.
  progress_ = std::min(progress_, maximum_);
  update();
}

void VerticalGauge::setProgress(int progress) {
  progress_ = std::clamp(progress, 0, maximum_);
  update();
}

int VerticalGauge::filledHeight() const {
  // A zero maximum means no bar and no division by zero. For example, height 15 and progress 40 of
  // 100 give 15*40/100 = 6 pixels, truncated.
  if (maximum_ == 0) return 0;
  // 64-bit product: a maximum near INT_MAX times the height overflows int.
  return static_cast<int>(static_cast<long long>(height()) * progress_ / maximum_);
}

void VerticalGauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Button));
  const int filled = filledHeight();
  if (filled > 0) painter.fillRect(0, height() - filled, width(), filled, barColor_);
}

}  // namespace tarimetar
