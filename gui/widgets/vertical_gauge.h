#pragma once

#include <QColor>
#include <QWidget>

namespace tarimetar {

// A gauge without text or border that fills from the bottom up: the filled
// height is progress / maximum of the widget's height. The background is the
// palette's button colour.
class VerticalGauge : public QWidget {
  Q_OBJECT

 public:
  explicit VerticalGauge(const QColor& barColor, QWidget* parent = nullptr);

  int maximum() const { return maximum_; }
  int progress() const { return progress_; }
  QColor barColor() const { return barColor_; }
  // A negative maximum counts as 0; progress is kept within 0..maximum.
  void setMaximum(int maximum);
  void setProgress(int progress);
  // Filled height in logical pixels for the current values.
  int filledHeight() const;

  static constexpr int kWidth = 17;
  static constexpr int kHeight = 15;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int maximum_ = 100;
  int progress_ = 0;
  QColor barColor_;
};

}  // namespace tarimetar
