/*
 * Computes, without drawing anything, where every part of a chart goes, from a chart description,
 * the 3D settings, an area and text metrics. LayoutChart trims a margin and stacks the title lines
 * at the top. It then splits the series into one pie and the box series (bars, areas, lines) and
 * places the legend on the right. Finally it lays out either the pie, when no box series exists,
 * or the box chart. The box path picks a rounded value axis, sizes the tick and category labels,
 * and builds a projection from category, value and depth-row coordinates onto the plot area. Bars,
 * traces and value marks are then placed through that projection. Marks are added in order, and a
 * mark that overlaps an earlier one is dropped.
 */
#include "gui/widgets/chart/chart_layout.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "gui/widgets/chart/chart_settings.h"

namespace tarimetar {

namespace {

constexpr double kMargin = 6;
constexpr double kGap = 8;
constexpr double kSwatch = 12;
// The legend never takes more than this share of the content width.
constexpr double kLegendMaxShare = 0.35;
// Bar and area series leave this share empty at each end of their depth row; line series use the
// wider kLineRowGap.
constexpr double kRowGap = 0.1;
constexpr double kLineRowGap = 0.35;
constexpr double kMarkPadding = 3;
// A mark's box sits this far above the point it labels.
constexpr double kMarkLift = 6;
// The 3D box is this deep, as a share of its smaller side, at 100 % depth.
constexpr double kDepthShare = 0.4;
// The pie is seen from at least this many degrees above its plane.
constexpr double kPieMinViewAngle = 30;
// Pie thickness as a share of the radius at 100 % depth, before it is scaled by the cosine of the
// view angle.
constexpr double kPieDepthShare = 0.35;

// NaN and infinities count as zero throughout the layout.
double Finite(double value) { return std::isfinite(value) ? value : 0.0; }

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

double TextWidth(const ChartTextMetrics& m, const QString& text) {
  // Without a measuring function, each character is taken as 6 units wide, so "Total" measures 30.
  return m.textWidth ? m.textWidth(text) : 6.0 * text.size();
}

double TitleWidth(const ChartTextMetrics& m, const QString& text) {
  return m.titleWidth ? m.titleWidth(text) : TextWidth(m, text);
}

QColor PointColour(const ChartSeries& series, const ChartPoint& point) {
  // A series colour overrides every point's own colour.
  return ToQColor(series.colour ? *series.colour : point.colour);
}

struct Parts {
  std::vector<const ChartSeries*> box;  // bar, area and line series
  std::vector<const ChartSeries*> bars;
  const ChartSeries* pie = nullptr;
};

// Null entries are skipped and only the first pie series is kept. Every other series counts as a
// box series, and bar series are also listed in bars.
Parts SplitSeries(const ChartView& view) {
  Parts parts;
  for (const ChartSeries* s : view.series) {
    if (s == nullptr) continue;
    if (s->seriesClass == SeriesClass::Pie) {
      if (parts.pie == nullptr) parts.pie = s;
      continue;
    }
    parts.box.push_back(s);
    if (s->seriesClass == SeriesClass::Bar) parts.bars.push_back(s);
  }
  return parts;
}

double LayoutTitle(const ChartView& view, const QRectF& area, const ChartTextMetrics& m,
                   ChartLayout& layout) {
  double y = area.top();
  for (const std::string& line : view.title) {
    const QString text = Text(line);
    const double width = std::min(TitleWidth(m, text), area.width());
    layout.title.push_back(
        {text, QRectF(area.center().x() - width / 2, y, width, m.titleLineHeight)});
    y += m.titleLineHeight;
  }
  // Returns the y just below the title. Half a gap follows only when at least one title line
  // exists.
  return view.title.empty() ? y : y + kGap / 2;
}

std::vector<std::pair<QString, QColor>> LegendItems(const Parts& parts) {
  std::vector<std::pair<QString, QColor>> items;
  // One series whose points carry their own colours lists its points; else
  // each series is one entry.
  const ChartSeries* single = parts.pie;
  // A pie lists its points. So does a lone box series without a colour of its own.
  if (single == nullptr && parts.box.size() == 1 && !parts.box[0]->colour) single = parts.box[0];
  if (single != nullptr) {
    for (const ChartPoint& p : single->points) {
      items.emplace_back(Text(p.label), PointColour(*single, p));
    }
    return items;
  }
  for (const ChartSeries* s : parts.box) {
    // A series without a colour shows the default Rgb{} swatch.
    items.emplace_back(Text(s->title), ToQColor(s->colour.value_or(Rgb{})));
  }
  return items;
}

// Places the legend at the right of `content`, vertically centred, and
// returns what is left of the content for the chart.
QRectF LayoutLegend(const Parts& parts, const QRectF& content, const ChartTextMetrics& m,
                    ChartLayout& layout) {
  const auto items = LegendItems(parts);
  if (items.empty()) return content;
  // Rows are at least the swatch plus 4 high; a lineHeight of 14 gives 18.
  const double rowHeight = std::max(m.lineHeight, kSwatch) + 4;
  double textWidth = 0;
  for (const auto& item : items) textWidth = std::max(textWidth, TextWidth(m, item.first));
  const double width =
      std::min(kSwatch + 4 + textWidth + 2 * kMarkPadding + 4, content.width() * kLegendMaxShare);
  // Items beyond the content height are not listed. A content height of 100 with 18-unit rows fits
  // (100 - 4) / 18 = 5 rows.
  const int fitting = static_cast<int>(std::max(0.0, (content.height() - 4) / rowHeight));
  const int rows = std::min(fitting, static_cast<int>(items.size()));
  // A legend with no room for a row, or too narrow to show any text, is left out, and the content
  // keeps its full width.
  if (rows == 0 || width < kSwatch + 8) return content;
  const double height = rows * rowHeight + 4;
  layout.legendRect = QRectF(content.right() - width, content.center().y() - height / 2, width,
                             height);
  for (int i = 0; i < rows; ++i) {
    const double top = layout.legendRect.top() + 2 + i * rowHeight;
    const double left = layout.legendRect.left() + kMarkPadding;
    LegendEntry entry;
    entry.text = items[i].first;
    entry.colour = items[i].second;
    entry.swatch = QRectF(left, top + (rowHeight - kSwatch) / 2, kSwatch, kSwatch);
    entry.textRect = QRectF(left + kSwatch + 4, top, layout.legendRect.right() - left - kSwatch - 6,
                            rowHeight);
    layout.legend.push_back(entry);
  }
  // The chart loses the legend's width plus a gap, whatever the legend's height.
  return content.adjusted(0, 0, -(width + kGap), 0);
}

Mark MakeMark(const QString& text, QPointF anchor, const ChartTextMetrics& m) {
  const double w = TextWidth(m, text) + 2 * kMarkPadding;
  const double h = m.lineHeight + 2;
  // The box is centred over the anchor, with its bottom kMarkLift above it.
  return {text, anchor, QRectF(anchor.x() - w / 2, anchor.y() - kMarkLift - h, w, h)};
}

bool Covers(const std::vector<Mark>& placed, const QRectF& box) {
  return std::any_of(placed.begin(), placed.end(),
                     [&](const Mark& m) { return m.box.intersects(box); });
}

// With automatic placement a mark is lifted above the marks it would cover;
// a mark that still covers another is left out, so that every mark shown
// can be read.
void PlaceMark(Mark mark, bool lift, const QRectF& area, ChartLayout& layout) {
  // Each try moves the mark's bottom just above the first mark it overlaps, up to four tries.
  // Without lift the mark is never moved.
  for (int attempt = 0; lift && attempt < 4 && Covers(layout.marks, mark.box); ++attempt) {
    const auto covered = std::find_if(layout.marks.begin(), layout.marks.end(),
                                      [&](const Mark& m) { return m.box.intersects(mark.box); });
    mark.box.moveBottom(covered->box.top() - 1);
  }
  // Clamping to the area's top can bring back an overlap; such a mark is then dropped by the next
  // check.
  if (mark.box.top() < area.top()) mark.box.moveTop(area.top());
  if (Covers(layout.marks, mark.box)) return;
  layout.marks.push_back(mark);
}

struct Range {
  double low = 0;
  double high = 0;
};

// Adds only the positive values, or only the non-positive ones. Series too short for the point are
// skipped.
double CategorySum(const std::vector<const ChartSeries*>& series, std::size_t point, bool positive) {
  double sum = 0;
  for (const ChartSeries* s : series) {
    if (point >= s->points.size()) continue;
    const double v = Finite(s->points[point].value);
    if ((v > 0) == positive) sum += v;
  }
  return sum;
}

double AbsoluteSum(const std::vector<const ChartSeries*>& series, std::size_t point) {
  // The sum of absolute values: 30 and -10 give 30 - (-10) = 40.
  return CategorySum(series, point, true) - CategorySum(series, point, false);
}

BarGrouping GroupingOf(const Parts& parts) {
  // Only the first bar series decides the grouping of all bars.
  return parts.bars.empty() ? BarGrouping::None : parts.bars.front()->grouping;
}

bool Stacks(BarGrouping g) { return g == BarGrouping::Stacked || g == BarGrouping::Stacked100; }

// The range starts at 0..0, so it always includes zero.
Range ValueRange(const Parts& parts, std::size_t categories) {
  const BarGrouping grouping = GroupingOf(parts);
  Range range;
  // Stacked100 runs 0..100, or -100..100 once any category with a positive total holds a negative
  // bar.
  if (grouping == BarGrouping::Stacked100 && !parts.bars.empty()) {
    range.high = 100;
    for (std::size_t i = 0; i < categories; ++i) {
      const double total = AbsoluteSum(parts.bars, i);
      if (total > 0 && CategorySum(parts.bars, i, false) < 0) range.low = -100;
    }
    return range;
  }
  for (const ChartSeries* s : parts.box) {
    for (const ChartPoint& p : s->points) {
      range.low = std::min(range.low, Finite(p.value));
      range.high = std::max(range.high, Finite(p.value));
    }
  }
  // Stacked totals widen the range. Bars 30 and 20 in one category raise the high end to 50.
  if (Stacks(grouping)) {
    for (std::size_t i = 0; i < categories; ++i) {
      range.high = std::max(range.high, CategorySum(parts.bars, i, true));
      range.low = std::min(range.low, CategorySum(parts.bars, i, false));
    }
  }
  return range;
}

std::size_t CategoryCount(const Parts& parts) {
  std::size_t n = 0;
  for (const ChartSeries* s : parts.box) n = std::max(n, s->points.size());
  // Never fewer than one category, so the category width has a non-zero divisor.
  return std::max<std::size_t>(n, 1);
}

int RowCount(const Parts& parts) {
  const BarGrouping grouping = GroupingOf(parts);
  // When every box series is a grouped bar series, all share one depth row; otherwise each box
  // series gets its own row.
  if (!parts.bars.empty() && grouping != BarGrouping::None &&
      parts.bars.size() == parts.box.size()) {
    return 1;
  }
  return std::max<int>(1, static_cast<int>(parts.box.size()));
}

// Values beyond the axis (only possible past its overflow limit) end at it.
double InAxis(const ChartLayout& layout, double value) {
  return std::clamp(value, layout.worldMin.y, layout.worldMax.y);
}

void LayoutBars(const Parts& parts, int rows, ChartLayout& layout) {
  const BarGrouping grouping = GroupingOf(parts);
  const int count = static_cast<int>(parts.bars.size());
  // worldMax.x equals the category count, so these hold one running stack base per category.
  std::vector<double> positiveBase(static_cast<std::size_t>(layout.worldMax.x), 0.0);
  std::vector<double> negativeBase(positiveBase.size(), 0.0);
  for (int k = 0; k < count; ++k) {
    // Bars one behind the other: the first series in front, drawn last in
    // a flat chart so that it stays on top.
    const int s = grouping == BarGrouping::None ? count - 1 - k : k;
    const ChartSeries& series = *parts.bars[s];
    // With several rows, a bar's row is its series' index among the box series.
    const int row = rows == 1 ? 0 : static_cast<int>(std::find(parts.box.begin(), parts.box.end(),
                                                                &series) - parts.box.begin());
    for (std::size_t i = 0; i < series.points.size() && i < positiveBase.size(); ++i) {
      double value = Finite(series.points[i].value);
      if (grouping == BarGrouping::Stacked100) {
        const double total = AbsoluteSum(parts.bars, i);
        // Converts to a percentage of the category's absolute total: 30 out of 40 becomes 75.
        value = total > 0 ? value / total * 100.0 : 0.0;
      }
      // Zero-height bars get no box, and so no mark.
      if (value == 0) continue;
      BarBox bar;
      bar.series = s;
      bar.point = static_cast<int>(i);
      bar.colour = PointColour(series, series.points[i]);
      // The bar is centred in its category. Side grouping splits kBarWidthShare evenly and shifts
      // each series by its index.
      double left = i + (1 - kBarWidthShare) / 2;
      double width = kBarWidthShare;
      if (grouping == BarGrouping::Side) {
        width = kBarWidthShare / count;
        left += s * width;
      }
      double base = 0;
      if (Stacks(grouping)) {
        // Positive and negative values stack on separate bases. Values 30, -10 and 20 give the
        // boxes 0..30, -10..0 and 30..50.
        double& running = value > 0 ? positiveBase[i] : negativeBase[i];
        base = running;
        running += value;
      }
      // The depth spans the bar's row, minus kRowGap at the front and the back.
      bar.low = {left, InAxis(layout, std::min(base, base + value)), row + kRowGap};
      bar.high = {left + width, InAxis(layout, std::max(base, base + value)), row + 1 - kRowGap};
      layout.bars.push_back(bar);
    }
  }
}

void LayoutTraces(const Parts& parts, ChartLayout& layout) {
  for (std::size_t s = 0; s < parts.box.size(); ++s) {
    const ChartSeries& series = *parts.box[s];
    if (series.seriesClass == SeriesClass::Bar) continue;
    SeriesTrace trace;
    trace.filled = series.seriesClass == SeriesClass::Area;
    const double gap = trace.filled ? kRowGap : kLineRowGap;
    // A trace occupies row s from s + gap at the front to s + 1 - gap at the back.
    trace.back = s + 1 - gap;
    // Trace colour: the series colour, else the first point's colour, else the default.
    trace.colour = ToQColor(series.colour.value_or(
        series.points.empty() ? Rgb{} : series.points.front().colour));
    for (std::size_t i = 0; i < series.points.size(); ++i) {
      // Each point sits at its category's centre, i + 0.5.
      trace.points.push_back({i + 0.5, InAxis(layout, Finite(series.points[i].value)), s + gap});
      trace.pointColours.push_back(PointColour(series, series.points[i]));
    }
    layout.traces.push_back(std::move(trace));
  }
}

void LayoutTicks(const NiceAxis& axis, ChartLayout& layout) {
  const double intervals = (axis.maximum - axis.minimum) / axis.step;
  // The interval count is rounded and kept within 1..100. A non-finite count gives one interval.
  const int count = std::isfinite(intervals) ? std::clamp(static_cast<int>(std::lround(intervals)), 1, 100) : 1;
  for (int i = 0; i <= count; ++i) {
    const double value = axis.minimum + i * axis.step;
    layout.ticks.push_back({value, FormatAxisValue(value, axis.step)});
  }
}

std::vector<QString> CategoryTexts(const ChartView& view, const Parts& parts, std::size_t count) {
  std::vector<QString> texts;
  // Only text-labelled axes get category texts; otherwise the list is empty and no labels or
  // bottom room follow.
  if (view.bottomAxisLabels != AxisLabels::Text) return texts;
  for (std::size_t i = 0; i < count; ++i) {
    QString text;
    // The label comes from the first box series that has that point.
    for (const ChartSeries* s : parts.box) {
      if (i < s->points.size()) {
        text = Text(s->points[i].label);
        break;
      }
    }
    texts.push_back(text);
  }
  return texts;
}

ViewParams ViewOf(const Chart3DSettings& settings) {
  // A disabled 3D setting gives the default view parameters.
  if (!settings.enabled) return {};
  return {YawOfRotation(settings.rotation), PitchOfElevation(settings.elevation),
          settings.perspective, settings.zoomPercent / 100.0};
}

void LayoutBoxMarks(const Parts& parts, const QRectF& area, const ChartTextMetrics& m,
                    ChartLayout& layout) {
  const BarGrouping grouping = GroupingOf(parts);
  // A sorted copy orders the marks by category and then series, so earlier series claim space
  // first.
  std::vector<BarBox> ordered = layout.bars;
  std::sort(ordered.begin(), ordered.end(), [](const BarBox& a, const BarBox& b) {
    return a.point != b.point ? a.point < b.point : a.series < b.series;
  });
  for (const BarBox& bar : ordered) {
    const ChartSeries& series = *parts.bars[bar.series];
    if (!series.marksVisible) continue;
    const double value = Finite(series.points[bar.point].value);
    const QString text = series.marksStyle == MarksStyle::Percent
                             ? FormatPercent(grouping == BarGrouping::Stacked100
                                                 ? bar.high.y - bar.low.y
                                                 : value)
                             : FormatMarkValue(value);
    // Positive bars are labelled at their top, negative ones at their bottom.
    const double top = value >= 0 ? bar.high.y : bar.low.y;
    const QPointF anchor = layout.projection.Project(
        {(bar.low.x + bar.high.x) / 2, top, (bar.low.z + bar.high.z) / 2});
    PlaceMark(MakeMark(text, anchor, m), series.autoMarkPosition, area, layout);
  }
  std::size_t traceIndex = 0;
  for (const ChartSeries* series : parts.box) {
    if (series->seriesClass == SeriesClass::Bar) continue;
    // Traces were built in box-series order with bars skipped, so this counter stays in step with
    // them.
    const SeriesTrace& trace = layout.traces[traceIndex++];
    if (!series->marksVisible) continue;
    for (const Vec3& p : trace.points) {
      // Points at zero get no mark.
      if (p.y == 0) continue;
      const QPointF anchor = layout.projection.Project({p.x, p.y, (p.z + trace.back) / 2});
      PlaceMark(MakeMark(FormatMarkValue(p.y), anchor, m), series->autoMarkPosition, area, layout);
    }
  }
}

void LayoutBox(const ChartView& view, const Parts& parts, const Chart3DSettings& settings,
               const QRectF& content, const ChartTextMetrics& m, ChartLayout& layout) {
  // The first box series decides the layout's class; with none, it is Bar.
  layout.seriesClass = parts.box.empty() ? SeriesClass::Bar : parts.box.front()->seriesClass;
  layout.walls = view.walls3D;
  layout.frame = view.frameVisible;
  const std::size_t categories = CategoryCount(parts);
  const int rows = RowCount(parts);
  const Range range = ValueRange(parts, categories);
  const bool anyMarks = std::any_of(parts.box.begin(), parts.box.end(),
                                    [](const ChartSeries* s) { return s->marksVisible; });
  // Leaves half a line at the top, plus room for a mark above the highest bar when any series
  // shows marks.
  const double top = m.lineHeight / 2 + (anyMarks ? m.lineHeight + kMarkLift : 0);
  // Aims for one tick per 2.5 lines, within 2..10. A height of 300 with top 7 and lineHeight 14
  // gives 293 / 35 = 8.
  const int targetTicks =
      std::clamp(static_cast<int>((content.height() - top) / (m.lineHeight * 2.5)), 2, 10);
  const NiceAxis axis = NiceAxisFor(range.low, range.high, targetTicks);
  LayoutTicks(axis, layout);

  double left = 4;
  if (view.leftAxisVisible) {
    // The left margin fits the widest tick label plus 8.
    for (const AxisTick& t : layout.ticks) left = std::max(left, TextWidth(m, t.label) + 8);
  }
  const std::vector<QString> texts = CategoryTexts(view, parts, categories);
  double widest = 0;
  for (const QString& t : texts) widest = std::max(widest, TextWidth(m, t));
  // Zoom widens the categories only in 3D.
  const double zoom = layout.threeD ? settings.zoomPercent / 100.0 : 1.0;
  const double categoryWidth = std::max(1.0, (content.width() - left) * zoom / categories);
  // Labels turn vertical once the widest exceeds 95 % of a category's width.
  layout.categoryLabelsVertical = widest > categoryWidth * 0.95;
  double bottom = 4;
  if (!texts.empty()) bottom = (layout.categoryLabelsVertical ? widest : m.lineHeight) + 6;
  layout.plotArea = content.adjusted(left, top, -4, -bottom);
  // A plot area under 4 units on a side becomes a 4 × 4 square at the content's centre.
  if (layout.plotArea.width() < 4 || layout.plotArea.height() < 4) {
    layout.plotArea = QRectF(content.center(), QSizeF(4, 4));
  }

  layout.worldMin = {0, axis.minimum, 0};
  layout.worldMax = {static_cast<double>(categories), axis.maximum, static_cast<double>(rows)};
  const double smaller = std::min(layout.plotArea.width(), layout.plotArea.height());
  // Depth is depthPercent of kDepthShare of the smaller side, grown by √rows up to twice that
  // (four rows). At 100 % with a side of 200 and one row it is 80.
  const double depth =
      layout.threeD ? settings.depthPercent / 100.0 * kDepthShare * smaller *
                          std::min(std::sqrt(static_cast<double>(rows)), 2.0)
                    : 0.0;
  layout.projection = ChartProjection(
      layout.worldMin, layout.worldMax, {layout.plotArea.width(), layout.plotArea.height(), depth},
      ViewOf(layout.threeD ? settings : Chart3DSettings{.enabled = false}), layout.plotArea);

  // Labels where lines of text fit; a crowded axis shows every k-th.
  const double labelRoom = layout.categoryLabelsVertical ? m.lineHeight : widest + 4;
  // A crowded axis labels every k-th category: room 60 over width 25 gives ceil(2.4) = 3.
  const std::size_t every =
      std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(labelRoom / categoryWidth)));
  for (std::size_t i = 0; i < texts.size(); i += every) {
    const QPointF anchor = layout.projection.Project({i + 0.5, axis.minimum, 0});
    layout.categoryLabels.push_back({texts[i], anchor + QPointF(0, 3)});
  }
  LayoutBars(parts, rows, layout);
  LayoutTraces(parts, layout);
  // Marks are kept within the content area, not the plot area.
  LayoutBoxMarks(parts, content, m, layout);
  layout.drawsSomething = true;
}

void LayoutPie(const ChartSeries& pie, const Chart3DSettings& settings, const QRectF& content,
               const ChartTextMetrics& m, ChartLayout& layout) {
  layout.seriesClass = SeriesClass::Pie;
  // Shares are summed relative to the largest value so that huge values
  // cannot overflow the total.
  double largest = 0;
  for (const ChartPoint& p : pie.points) largest = std::max(largest, Finite(p.value));
  double total = 0;
  // Each value is divided by the largest before summing, with the 1e-300 floor keeping the divisor
  // non-zero. Values 50, 30 and 20 give a total of 2.
  for (const ChartPoint& p : pie.points) total += std::max(0.0, Finite(p.value)) / std::max(largest, 1e-300);
  double widestMark = 0;
  std::vector<QString> markTexts;
  // Slices start at 90 degrees, plus the rotation's yaw in 3D. Their spans are negative, so each
  // slice follows the previous one in decreasing angle.
  double start = 90 + (layout.threeD ? YawOfRotation(settings.rotation) : 0);
  for (const ChartPoint& p : pie.points) {
    const double value = Finite(p.value);
    // Non-positive values get neither a slice nor a mark.
    if (value <= 0 || total <= 0) continue;
    // Share of the whole: 50 / 50 / 2 = 0.5, a span of -180 degrees.
    const double share = value / largest / total;
    const double span = -360.0 * share;
    layout.slices.push_back({start, span, PointColour(pie, p), Text(p.label), value});
    start += span;
    const QString text = pie.marksStyle == MarksStyle::Percent ? FormatPercent(100 * share)
                                                               : FormatMarkValue(value);
    markTexts.push_back(text);
    widestMark = std::max(widestMark, TextWidth(m, text));
  }
  const bool marks = pie.marksVisible && !layout.slices.empty();
  // Padding leaves room around the rim for marks, or only a gap without them.
  const double padX = marks ? widestMark + 2 * kMarkPadding + 14 : kGap;
  const double padY = marks ? m.lineHeight + 14 : kGap;
  const QRectF room = content.adjusted(padX, padY, -padX, -padY);
  double ratio = 1.0;
  double thicknessShare = 0;
  if (layout.threeD) {
    // The view angle runs from 30 to 90 degrees as the pitch runs from 0 to 90. The sine flattens
    // the ellipse and the cosine sets the thickness; a pitch of 45 gives 60 degrees and a ratio of
    // about 0.866.
    const double view = kPieMinViewAngle + PitchOfElevation(settings.elevation) *
                                               (90 - kPieMinViewAngle) / 90;
    ratio = std::sin(view * std::numbers::pi / 180);
    thicknessShare = settings.depthPercent / 100.0 * kPieDepthShare *
                     std::cos(view * std::numbers::pi / 180);
  }
  // The radius fits the width and the height, including the side below the top face, and is never
  // under 1.
  double radius = std::max(1.0, std::min(room.width() / 2, room.height() / (2 * ratio + thicknessShare)));
  if (layout.threeD) radius *= settings.zoomPercent / 100.0;
  layout.pieRadiusX = radius;
  layout.pieRadiusY = radius * ratio;
  layout.pieThickness = radius * thicknessShare;
  // Raised by half the thickness so the top face and the side together are centred in the room.
  layout.pieCentre = room.center() - QPointF(0, layout.pieThickness / 2);
  if (marks) {
    for (std::size_t i = 0; i < layout.slices.size(); ++i) {
      const PieSlice& slice = layout.slices[i];
      const double mid = (slice.startAngle + slice.spanAngle / 2) * std::numbers::pi / 180;
      const double c = std::cos(mid), s = std::sin(mid);
      // The mark's anchor lies on the ellipse at the slice's middle angle. In the lower half it
      // moves down by the thickness, to the side face.
      const QPointF rim = layout.pieCentre + QPointF(radius * c, -layout.pieRadiusY * s +
                                                                     (s < 0 ? layout.pieThickness : 0));
      Mark mark = MakeMark(markTexts[i], rim, m);
      // The mark is pushed outward along that angle by half its size plus 8.
      mark.box.moveCenter(rim + QPointF(c * (mark.box.width() / 2 + 8),
                                        -s * (mark.box.height() / 2 + 8)));
      // Pie marks are never lifted; overlapping ones are dropped.
      PlaceMark(mark, false, content, layout);
    }
  }
  layout.drawsSomething = true;
}

}  // namespace

QColor ToQColor(const Rgb& rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

NiceAxis NiceAxisFor(double low, double high, int targetTicks) {
  // Beyond this the rounded ends of the axis would overflow.
  constexpr double kLimit = 1e300;
  // Clamped to ±1e300 so the rounded axis ends cannot overflow.
  low = std::clamp(Finite(low), -kLimit, kLimit);
  high = std::clamp(Finite(high), -kLimit, kLimit);
  if (low > high) std::swap(low, high);
  // For an empty range, 0..0 becomes 0..1 with step 0.2; otherwise zero is added, so 5..5 becomes
  // 0..5.
  if (high - low < 1e-12 * std::max(1.0, std::abs(high))) {
    if (high == 0) return {0, 1, 0.2};
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    if (high == low) high = low + std::abs(low);
  }
  // The step is the smallest of 1, 2, 2.5, 5 or 10 times a power of ten that is at least raw. For
  // 0..37 with 5 ticks, raw 7.4 gives step 10 and an axis of 0..40.
  const double raw = (high - low) / std::max(1, targetTicks);
  if (!std::isfinite(raw) || raw <= 0) return {0, 1, 0.2};
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double normalised = raw / magnitude;
  double factor = 10;
  for (double candidate : {1.0, 2.0, 2.5, 5.0}) {
    if (normalised <= candidate + 1e-9) {
      factor = candidate;
      break;
    }
  }
  const double step = factor * magnitude;
  // The ends are rounded outward to multiples of the step. The 1e-9 slack keeps exact multiples
  // where they are.
  return {std::floor(low / step + 1e-9) * step, std::ceil(high / step - 1e-9) * step, step};
}

QString FormatAxisValue(double value, double step) {
  int decimals = 0;
  // Enough decimals to show the step: 0.2 needs 1, and 0.25 starts at 1 and gains one below, since
  // 2.5 is not whole.
  if (step > 0 && step < 1) decimals = static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
  if (step > 0 && std::abs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-6) {
    ++decimals;  // 2.5 times a power of ten
  }
  // Values that are zero up to rounding error from adding steps print as 0.
  if (std::abs(value) < step * 1e-6) value = 0;
  return QLocale().toString(value, 'f', std::min(decimals, 12));
}

QString FormatMarkValue(double value) {
  // Two decimals, then trailing zeros and a lone decimal point are cut: 12.50 becomes 12.5, and
  // 3.00 becomes 3.
  QString text = QLocale().toString(Finite(value), 'f', 2);
  const QChar point = QLocale().decimalPoint().front();
  if (text.contains(point)) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(point)) text.chop(1);
  }
  return text;
}

// 75 becomes "75 %".
QString FormatPercent(double percent) { return FormatMarkValue(percent) + QStringLiteral(" %"); }

ChartLayout LayoutChart(const ChartView& view, const Chart3DSettings& settings,
                        const QRectF& area, const ChartTextMetrics& metrics) {
  ChartLayout layout;
  layout.threeD = settings.enabled;
  const QRectF inner = area.adjusted(kMargin, kMargin, -kMargin, -kMargin);
  // An area under 8 units on a side after the margin yields an empty layout with drawsSomething
  // false.
  if (inner.width() < 8 || inner.height() < 8) return layout;
  const double titleBottom = LayoutTitle(view, inner, metrics, layout);
  layout.drawsSomething = !layout.title.empty();
  const Parts parts = SplitSeries(view);
  QRectF content(inner.left(), titleBottom, inner.width(), inner.bottom() - titleBottom);
  if (content.height() < 8) return layout;
  content = LayoutLegend(parts, content, metrics, layout);
  // A pie is drawn only when there are no box series; alongside box series it is ignored.
  if (parts.pie != nullptr && parts.box.empty()) {
    LayoutPie(*parts.pie, settings, content, metrics, layout);
  } else {
    LayoutBox(view, parts, settings, content, metrics, layout);
  }
  return layout;
}

}  // namespace tarimetar
