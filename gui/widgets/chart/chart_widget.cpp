/*
 * Draws a ChartView that it does not own. Its setters clamp the 3D settings and schedule a
 * repaint. Every output, whether screen, image, SVG, PDF or clipboard, goes through Render. Render
 * lays the chart out again on each call, with fonts measured on the painter's device, and then
 * paints it. Mouse presses, moves and releases are only passed on as rotate signals; the widget
 * changes no angle itself.
 */
#include "gui/widgets/chart/chart_widget.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <algorithm>

#include "gui/widgets/chart/chart_painter.h"

namespace tarimetar {

namespace {

// Used for exports while the widget has no usable size, for example before it is first shown.
constexpr QSize kDefaultExportSize(630, 400);

// Keeps angles within the limits shared with the 3D settings.
int ViewAngle(int degrees) { return std::clamp(degrees, kMinViewAngle, kMaxViewAngle); }

}  // namespace

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent) {
  // Render fills the whole target white, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(120, 90);
}

void ChartWidget::SetView(const ChartView* view) {
  view_ = view;
  Refresh();
}

// No layout is cached; the next paint lays the chart out again from the view.
void ChartWidget::Refresh() { update(); }

void ChartWidget::Set3D(bool on) {
  settings3D_.enabled = on;
  update();
}

bool ChartWidget::Is3D() const { return settings3D_.enabled; }
int ChartWidget::Rotation() const { return settings3D_.rotation; }
int ChartWidget::Elevation() const { return settings3D_.elevation; }

void ChartWidget::SetRotation(int degrees) {
  settings3D_.rotation = ViewAngle(degrees);
  update();
}

void ChartWidget::SetElevation(int degrees) {
  settings3D_.elevation = ViewAngle(degrees);
  update();
}

const Chart3DSettings& ChartWidget::Settings3D() const { return settings3D_; }

// Everything is copied first, then the ranged fields are overwritten with clamped values. For
// example, a zoomPercent of 500 becomes 400.
void ChartWidget::SetSettings3D(const Chart3DSettings& settings) {
  settings3D_ = settings;
  settings3D_.rotation = ViewAngle(settings.rotation);
  settings3D_.elevation = ViewAngle(settings.elevation);
  settings3D_.zoomPercent = std::clamp(settings.zoomPercent, 10, 400);
  settings3D_.depthPercent = std::clamp(settings.depthPercent, 0, 100);
  update();
}

ChartFonts ChartWidget::Fonts() const {
  QFont title = font();
  title.setBold(true);
  // A font sized in pixels reports no point size, so it is only made bold. A 10-point font becomes
  // 11.5 points.
  if (title.pointSizeF() > 0) title.setPointSizeF(title.pointSizeF() * 1.15);
  return {font(), title};
}

void ChartWidget::Render(QPainter& painter, const QRectF& target) const {
  // The fill comes before the null check, so a widget without a view still shows a white
  // background.
  painter.fillRect(target, Qt::white);
  if (view_ == nullptr) return;
  const ChartFonts fonts = Fonts();
  // Text is measured on the painter's own device, so PDF, SVG and image output are laid out for
  // their resolution.
  const ChartLayout layout =
      LayoutChart(*view_, settings3D_, target, MetricsFor(fonts, painter.device()));
  PaintChart(painter, layout, fonts);
}

QImage ChartWidget::ToImage(const QSize& size, qreal devicePixelRatio) const {
  const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
  // The buffer holds physical pixels, while painting uses logical coordinates through the device
  // pixel ratio. For example, 630x400 at ratio 2 gives 1260x800 pixels. A null image, from an
  // empty or too large size, is returned unpainted.
  QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return image;
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  QPainter painter(&image);
  Render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}

QByteArray ChartWidget::ToSvg(const QSize& size) const {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(size);
  // A view box equal to the size makes one SVG unit one logical pixel.
  generator.setViewBox(QRect(QPoint(0, 0), size));
  QPainter painter(&generator);
  Render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  // Ending the painter flushes the generator's output into bytes before they are returned.
  painter.end();
  return bytes;
}

void ChartWidget::CopyToClipboard() const {
  const QSize size = ExportSize();
  // The clipboard takes ownership of the mime data. Both formats are drawn at the same size.
  auto* mime = new QMimeData;
  mime->setImageData(ToImage(size));
  mime->setData(QStringLiteral("image/svg+xml"), ToSvg(size));
  QApplication::clipboard()->setMimeData(mime);
}

bool ChartWidget::SaveToFile(const QString& path) const {
  // The lowercased suffix also accepts names such as chart.PNG.
  const QString suffix = QFileInfo(path).suffix().toLower();
  const QSize size = ExportSize();
  QSaveFile file(path);
  if (suffix != QLatin1String("png") && suffix != QLatin1String("svg") &&
      suffix != QLatin1String("pdf")) {
    return false;
  }
  // QSaveFile writes to a temporary file; the target is only replaced by commit, so any early
  // return leaves an existing file untouched.
  if (!file.open(QIODevice::WriteOnly)) return false;
  bool written = true;
  if (suffix == QLatin1String("png")) {
    written = ToImage(size).save(&file, "PNG");
  } else if (suffix == QLatin1String("svg")) {
    const QByteArray svg = ToSvg(size);
    written = file.write(svg) == svg.size();
  } else {
    QPdfWriter writer(&file);
    // The page is sized in points at 96 dpi. The viewport is in device units, so the scale maps
    // the chart's size coordinates onto the whole page.
    writer.setResolution(96);
    writer.setPageSize(QPageSize(QSizeF(size), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    const QRect page = painter.viewport();
    painter.scale(page.width() / qreal(size.width()), page.height() / qreal(size.height()));
    Render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    // end reports whether the PDF could be completed.
    written = painter.end();
  }
  return written && file.commit();
}

QSize ChartWidget::ExportSize() const {
  return size().width() > 1 && size().height() > 1 ? size() : kDefaultExportSize;
}

void ChartWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Render(painter, QRectF(rect()));
}

void ChartWidget::mousePressEvent(QMouseEvent* event) {
  // Positions are passed to whoever handles rotation by dragging.
  emit rotateBegun(event->position().toPoint());
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event) {
  emit rotateMoved(event->position().toPoint());
}

void ChartWidget::mouseReleaseEvent(QMouseEvent*) { emit rotateEnded(); }

}  // namespace tarimetar
