#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QWidget>

#include "domain/viewer/chart_rotation.h"
#include "domain/viewer/chart_series.h"
#include "gui/widgets/chart/chart_painter.h"
#include "gui/widgets/chart/chart_settings.h"

class QPainter;

namespace tarimetar {

// Draws a ChartView (bars, pie, area, line; walls, axes, marks, legend,
// title) with QPainter, flat or in a projected 3D view. The same drawing
// goes to the screen, to images, to SVG and PDF and to the clipboard.
class ChartWidget : public QWidget, public Chart3DView {
  Q_OBJECT

 public:
  explicit ChartWidget(QWidget* parent = nullptr);

  // Not owned; it must outlive the widget or be replaced first. nullptr
  // draws nothing but the background.
  void SetView(const ChartView* view);
  const ChartView* View() const { return view_; }
  // The view's series were rebuilt: lay out and repaint.
  void Refresh();

  void Set3D(bool on);
  bool Is3D() const override;
  int Rotation() const override;
  int Elevation() const override;
  // Both are kept within 270..360.
  void SetRotation(int degrees) override;
  void SetElevation(int degrees) override;
  const Chart3DSettings& Settings3D() const;
  // Angles, zoom and depth are brought into range.
  void SetSettings3D(const Chart3DSettings& settings);

  // The whole chart into target, in the painter's coordinates.
  void Render(QPainter& painter, const QRectF& target) const;
  QImage ToImage(const QSize& size, qreal devicePixelRatio = 1.0) const;
  QByteArray ToSvg(const QSize& size) const;
  // One clipboard entry holding the chart as an image and as SVG text.
  void CopyToClipboard() const;
  // PNG, SVG or PDF by the file's extension, at the widget's size; false for
  // another extension or when the file cannot be written.
  bool SaveToFile(const QString& path) const;

 signals:
  void rotateBegun(QPoint pos);
  void rotateMoved(QPoint pos);
  void rotateEnded();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QSize ExportSize() const;
  ChartFonts Fonts() const;

  const ChartView* view_ = nullptr;
  Chart3DSettings settings3D_;
};

}  // namespace tarimetar
