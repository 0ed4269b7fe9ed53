/*
 * Paints each toolbar picture with QPainter on a 16-by-16 logical grid and packs it into a QIcon
 * at device pixel ratios 1, 2 and 3, so Qt can pick the pixmap that matches the screen. Draw
 * prepares a transparent, antialiased pixmap with a dark one-pixel outline pen, then hands the
 * painter to one Draw* routine chosen by the ToolIcon value. Each routine sets only the brushes
 * and pens it needs on top of that outline, and the painter is discarded when Draw returns.
 */
#include "gui/viewer/tool_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tarimetar {

namespace {

// The grid that every Draw* coordinate refers to; Draw multiplies it by the pixel ratio for the
// backing pixmap, so the drawing code never sees device pixels.
constexpr int kSide = 16;  // logical pixels

void DrawBars(QPainter& p) {
  const QColor colours[] = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 128, 0)};
  const int heights[] = {8, 12, 5};
  for (int i = 0; i < 3; ++i) {
    p.setBrush(colours[i]);
    // Bars stand on the baseline y = 14 and grow upward: the second bar starts at x = 2 + 1 × 4.5
    // = 6.5, its top at 14 − 12 = 2, with width 3.5 and height 12.
    p.drawRect(QRectF(2 + i * 4.5, 14 - heights[i], 3.5, heights[i]));
  }
}

void DrawPie(QPainter& p) {
  const QRectF box(1.5, 1.5, 13, 13);
  p.setBrush(QColor(255, 0, 0));
  // QPainter angles are in sixteenths of a degree, counter-clockwise from three o'clock; the
  // slices 90–220, 220–310 and 310–450 degrees together cover the whole circle.
  p.drawPie(box, 90 * 16, 130 * 16);
  p.setBrush(QColor(0, 0, 255));
  p.drawPie(box, 220 * 16, 90 * 16);
  p.setBrush(QColor(0, 128, 0));
  p.drawPie(box, 310 * 16, 140 * 16);
}

void DrawArea(QPainter& p) {
  QPainterPath path;
  path.moveTo(1.5, 14.5);
  path.lineTo(1.5, 9);
  path.lineTo(5.5, 5);
  path.lineTo(9.5, 8);
  path.lineTo(14.5, 3);
  path.lineTo(14.5, 14.5);
  path.closeSubpath();
  p.setBrush(QColor(0, 0, 255));
  p.drawPath(path);
}

void DrawLine(QPainter& p) {
  p.setPen(QPen(QColor(255, 0, 0), 1.6));
  p.drawPolyline(QPolygonF({{1.5, 12}, {5.5, 6}, {9.5, 9}, {14.5, 3}}));
  p.setPen(QPen(QColor(0, 0, 255), 1.6));
  p.drawPolyline(QPolygonF({{1.5, 14}, {5.5, 11}, {9.5, 13}, {14.5, 9}}));
}

void Draw3D(QPainter& p) {
  p.setBrush(QColor(192, 192, 192));
  // Top and side faces first, then the front square over them, so the square's outline lies on top
  // where the faces meet it.
  p.drawPolygon(QPolygonF({{2, 6}, {6, 2}, {14, 2}, {10, 6}}));
  p.setBrush(QColor(128, 128, 128));
  p.drawPolygon(QPolygonF({{10, 6}, {14, 2}, {14, 10}, {10, 14}}));
  p.setBrush(QColor(230, 230, 230));
  p.drawRect(QRectF(2, 6, 8, 8));
}

void DrawLabels(QPainter& p) {
  p.setBrush(QColor(255, 255, 204));
  p.drawRect(QRectF(1.5, 2.5, 13, 7));
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(QPointF(4, 6), QPointF(12, 6));
  p.setBrush(QColor(0, 128, 0));
  p.setPen(Qt::black);
  p.drawRect(QRectF(6, 10.5, 4, 4));
}

void DrawOpen(QPainter& p) {
  p.setBrush(QColor(255, 214, 102));
  p.drawPolygon(QPolygonF({{1.5, 4}, {6, 4}, {7.5, 5.5}, {14.5, 5.5}, {14.5, 13.5}, {1.5, 13.5}}));
  p.setBrush(QColor(255, 236, 170));
  p.drawPolygon(QPolygonF({{1.5, 13.5}, {4, 8}, {15.5, 8}, {13.5, 13.5}}));
}

void DrawHelp(QPainter& p) {
  p.setBrush(QColor(0, 0, 160));
  p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
  p.setPen(Qt::white);
  QFont font = p.font();
  font.setBold(true);
  // A pixel size rather than a point size keeps the question mark in proportion to the 13-pixel
  // circle whatever the screen's DPI.
  font.setPixelSize(11);
  p.setFont(font);
  p.drawText(QRectF(1.5, 1.5, 13, 13), Qt::AlignCenter, QStringLiteral("?"));
}

void DrawExit(QPainter& p) {
  p.setBrush(QColor(230, 230, 230));
  p.drawRect(QRectF(2.5, 1.5, 8, 13));
  p.setBrush(QColor(160, 82, 45));
  p.drawPolygon(QPolygonF({{2.5, 1.5}, {7.5, 3.5}, {7.5, 15.5}, {2.5, 14.5}}));
  p.setPen(QPen(QColor(200, 0, 0), 1.6));
  p.drawLine(QPointF(9, 8), QPointF(15, 8));
  p.drawLine(QPointF(12.5, 5.5), QPointF(15, 8));
  p.drawLine(QPointF(12.5, 10.5), QPointF(15, 8));
}

QPixmap Draw(ToolIcon icon, qreal ratio) {
  // The backing store holds kSide × ratio device pixels, e.g. 48 × 48 at ratio 3, while
  // setDevicePixelRatio lets the painter keep addressing a 16 × 16 surface.
  QPixmap pixmap(QSize(kSide, kSide) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  // A new QPixmap's content is undefined, so it is cleared to transparent before anything is
  // painted.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 40), 1));
  switch (icon) {
    case ToolIcon::Open: DrawOpen(p); break;
    case ToolIcon::BarChart: DrawBars(p); break;
    case ToolIcon::PieChart: DrawPie(p); break;
    case ToolIcon::AreaChart: DrawArea(p); break;
    case ToolIcon::LineChart: DrawLine(p); break;
    case ToolIcon::View3D: Draw3D(p); break;
    case ToolIcon::Labels: DrawLabels(p); break;
    case ToolIcon::Help: DrawHelp(p); break;
    case ToolIcon::Exit: DrawExit(p); break;
  }
  return pixmap;
}

}  // namespace

QIcon MakeToolIcon(ToolIcon icon) {
  QIcon result;
  // Three resolutions in one QIcon let Qt choose the closest pixmap for the display scale instead
  // of stretching a single one.
  for (const qreal ratio : {1.0, 2.0, 3.0}) result.addPixmap(Draw(icon, ratio));
  return result;
}

}  // namespace tarimetar
