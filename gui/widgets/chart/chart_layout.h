#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

#include "domain/viewer/chart_series.h"
#include "gui/widgets/chart/chart_projection.h"

// Where everything of a chart goes, computed from a ChartView, the target
// size and the 3D settings without painting: title, legend, the plot box
// and its projection, axis ticks, bars, area and line series, pie slices
// and marks. Bars, series points and the axis are in world coordinates
// (x in categories, y in values, z in series rows); the projection maps
// them to the screen.
namespace tarimetar {

struct Chart3DSettings;

// Text sizes as the painter's fonts give them.
struct ChartTextMetrics {
  std::function<double(const QString&)> textWidth;   // labels, legend, marks
  double lineHeight = 12;
  std::function<double(const QString&)> titleWidth;  // title lines
  double titleLineHeight = 14;
};

// A value axis from `minimum` to `maximum` in steps of `step`.
struct NiceAxis {
  double minimum = 0;
  double maximum = 1;
  double step = 0.2;
};
// Round steps (1, 2, 2.5 or 5 times a power of ten) giving about
// `targetTicks` intervals over low..high.
NiceAxis NiceAxisFor(double low, double high, int targetTicks);
// A number as an axis label or a mark shows it.
QString FormatAxisValue(double value, double step);
QString FormatMarkValue(double value);
QString FormatPercent(double percent);

struct AxisTick {
  double value = 0;
  QString label;
};

struct LegendEntry {
  QString text;
  QColor colour;
  QRectF swatch;
  QRectF textRect;
};

struct TitleLine {
  QString text;
  QRectF rect;
};

struct BarBox {
  Vec3 low;   // left, bottom, front
  Vec3 high;  // right, top, back
  QColor colour;
  int series = 0;
  int point = 0;
};

// An area or line series: points over the category centres in one row.
struct SeriesTrace {
  std::vector<Vec3> points;  // z is the row's front
  double back = 0;           // the row's back z
  QColor colour;
  bool filled = false;       // area down to the axis base
  std::vector<QColor> pointColours;
};

struct CategoryLabel {
  QString text;
  QPointF anchor;  // screen: the top centre of the label
};

struct Mark {
  QString text;
  QPointF anchor;  // screen point the mark belongs to
  QRectF box;      // screen
};

// Angles in degrees, counter-clockwise from three o'clock (QPainter's
// convention); slices run clockwise, so span is negative.
struct PieSlice {
  double startAngle = 0;
  double spanAngle = 0;
  QColor colour;
  QString label;
  double value = 0;
};

struct ChartLayout {
  bool drawsSomething = false;
  SeriesClass seriesClass = SeriesClass::Bar;
  bool threeD = false;
  std::vector<TitleLine> title;
  QRectF legendRect;
  std::vector<LegendEntry> legend;

  // The plot box: world extents, its projection and where it sits.
  QRectF plotArea;
  Vec3 worldMin;
  Vec3 worldMax;
  ChartProjection projection;
  bool walls = true;
  bool frame = true;
  std::vector<AxisTick> ticks;
  bool categoryLabelsVertical = false;
  std::vector<CategoryLabel> categoryLabels;
  std::vector<BarBox> bars;
  std::vector<SeriesTrace> traces;

  // The pie: its top ellipse, thickness and slices.
  QPointF pieCentre;
  double pieRadiusX = 0;
  double pieRadiusY = 0;
  double pieThickness = 0;
  std::vector<PieSlice> slices;

  std::vector<Mark> marks;
};

// Bars take this share of a category's width; the rest is the gap.
inline constexpr double kBarWidthShare = 0.7;

ChartLayout LayoutChart(const ChartView& view, const Chart3DSettings& settings,
                        const QRectF& area, const ChartTextMetrics& metrics);

QColor ToQColor(const Rgb& rgb);

}  // namespace tarimetar
