// The chart's layout model and 3D projection, computed without painting and
// checked against hand-worked cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include <QTemporaryDir>

#include "common/codepage.h"
#include "domain/viewer/chart_builder.h"
#include "domain/viewer/connection_cont.h"
#include "gui/widgets/chart/chart_layout.h"
#include "gui/widgets/chart/chart_painter.h"
#include "gui/widgets/chart/chart_projection.h"
#include "gui/widgets/chart/chart_settings.h"
#include "tests/gui/widgets/chart/sample_log.h"

namespace tarimetar {
namespace {

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
// Shared colours; kGreen is half-intensity green, so expectations compare it with QColor(0, 128,
// 0) and not with Qt::green.
constexpr Rgb kGreen{0, 128, 0};
// Tolerance for layout coordinates computed in doubles.
constexpr double kNear = 1e-6;

// Seven pixels a character, lines of 12 and 14 pixels.
ChartTextMetrics FixedMetrics() {
  // Text is seven pixels a character, so every text size in the expectations follows from string
  // length. For example, a ten-character date is 70 pixels wide.
  auto width = [](const QString& text) { return 7.0 * text.size(); };
  return {width, 12, width, 14};
}

// Plain 2D view, used wherever hand-worked pixel positions are checked.
const Chart3DSettings kFlat{.enabled = false};

// Points are labelled P0, P1, … and coloured red, blue and green in turn, and marks are off unless
// a test turns them on. colour is the series' own colour; when it is absent, bars take each
// point's colour.
ChartSeries Series(SeriesClass seriesClass, std::vector<double> values, std::optional<Rgb> colour,
                   BarGrouping grouping = BarGrouping::None, std::string title = "") {
  ChartSeries series;
  series.seriesClass = seriesClass;
  series.title = std::move(title);
  series.colour = colour;
  series.grouping = grouping;
  series.marksVisible = false;
  const Rgb pointColours[] = {kRed, kBlue, kGreen};
  for (std::size_t i = 0; i < values.size(); ++i) {
    series.points.push_back({values[i], "P" + std::to_string(i), pointColours[i % 3]});
  }
  return series;
}

// The view stores the series pointers as given, so the series must outlive it; the bad-input test
// also passes a null entry.
ChartView ViewOf(std::initializer_list<const ChartSeries*> series) {
  ChartView view;
  view.series = series;
  return view;
}

void ExpectPoint(QPointF actual, QPointF expected, const char* what) {
  // Both coordinates are compared to 1e-6, and the case name is shown on failure.
  EXPECT_NEAR(actual.x(), expected.x(), 1e-6) << what;
  EXPECT_NEAR(actual.y(), expected.y(), 1e-6) << what;
}

// --- Projection -------------------------------------------------------------

TEST(ChartProjectionTest, AnglesOfTheViewSettings) {
  // A setting of 360 means straight on, and each degree below it adds a degree of turn, up to 90
  // at 270. Values below 270 stay at 90 and values above 360 at 0. Rotation and elevation map
  // alike, so 348 gives 12.
  const std::tuple<int, double> cases[] = {{360, 0}, {350, 10}, {348, 12}, {270, 90}, {200, 90}, {400, 0}};
  for (const auto& [angle, expected] : cases) {
    EXPECT_DOUBLE_EQ(YawOfRotation(angle), expected) << angle;
    EXPECT_DOUBLE_EQ(PitchOfElevation(angle), expected) << angle;
  }
}

TEST(ChartProjectionTest, HandWorkedViews) {
  const Vec3 lo{0, 0, 0}, hi{4, 100, 2};
  // Each case projects one world point of the box lo..hi onto a target rectangle, with pixels the
  // box's drawn size along x, y and z. Flat middle: x 2 of 4 is half of 400 past the left edge of
  // 10, which gives 210. Value 50 of 100 is half of 200 above the bottom of 220, which gives 120.
  // Zoom 0.5 halves the box to 200×100, centred in the target, so the origin lands at (100, 150).
  const struct Case {
    const char* name;
    Vec3 pixels;
    ViewParams view;
    QRectF target;
    Vec3 world;
    QPointF expected;
  } cases[] = {
      // Flat: x and y scaled onto the target, values upwards.
      {"flat origin", {400, 200, 0}, {}, {10, 20, 400, 200}, {0, 0, 0}, {10, 220}},
      {"flat top right", {400, 200, 0}, {}, {10, 20, 400, 200}, {4, 100, 0}, {410, 20}},
      {"flat middle", {400, 200, 0}, {}, {10, 20, 400, 200}, {2, 50, 1}, {210, 120}},
      {"flat zoom 50 %", {400, 200, 0}, {.zoom = 0.5}, {0, 0, 400, 200}, {0, 0, 0}, {100, 150}},
      // Seen from the right (rotation 270): depth runs across the screen.
      {"side front", {100, 100, 100}, {.yawDegrees = 90}, {0, 0, 200, 100}, {4, 0, 0}, {0, 100}},
      {"side back", {100, 100, 100}, {.yawDegrees = 90}, {0, 0, 200, 100}, {0, 100, 2}, {200, 0}},
      // Seen from above (elevation 270): depth runs up the screen.
      {"top front", {100, 100, 100}, {.pitchDegrees = 90}, {0, 0, 100, 100}, {0, 100, 0}, {0, 100}},
      {"top back", {100, 100, 100}, {.pitchDegrees = 90}, {0, 0, 100, 100}, {4, 0, 2}, {100, 0}},
      // A cube turned 45 degrees: its front right edge is in the middle.
      {"cube 45", {100, 100, 100}, {.yawDegrees = 45}, {0, 0, 100, 100}, {4, 0, 0}, {50, 100}},
      {"cube 45 left", {100, 100, 100}, {.yawDegrees = 45}, {0, 0, 100, 100}, {0, 100, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    // A projection is built per case, because the box size, the view and the target all vary.
    const ChartProjection projection(lo, hi, c.pixels, c.view, c.target);
    ExpectPoint(projection.Project(c.world), c.expected, c.name);
  }
}

TEST(ChartProjectionTest, PerspectiveMakesTheBackSmaller) {
  // The eye stands six box sizes (600 px) before the centre: the front face
  // is 550 px away, the back 650 px.
  const ChartProjection projection({0, 0, 0}, {1, 1, 1}, {100, 100, 100},
                                   {.perspective = true}, {0, 0, 100, 100});
  // Screen width of the unit edge on the front face and on the back face. Perspective scales it
  // inversely with distance, so the ratio is 550/650.
  const double front = projection.Project({1, 0, 0}).x() - projection.Project({0, 0, 0}).x();
  const double back = projection.Project({1, 0, 1}).x() - projection.Project({0, 0, 1}).x();
  EXPECT_NEAR(back / front, 550.0 / 650.0, 1e-9);
  // Depth grows with z: the back face lies farther from the eye than the front one.
  EXPECT_GT(projection.Depth({0.5, 0.5, 1}), projection.Depth({0.5, 0.5, 0}));
}

TEST(ChartProjectionTest, TheDefaultViewShowsFrontTopAndRightFaces) {
  const ChartProjection projection({0, 0, 0}, {1, 1, 1}, {300, 200, 100},
                                   {.yawDegrees = 10, .pitchDegrees = 12, .perspective = true},
                                   {0, 0, 300, 200});
  const Vec3 centre{0.5, 0.5, 0.5};
  // Outward normals, each with whether that face should be seen: at yaw 10 and pitch 12 the front
  // (−z), top (+y) and right (+x) faces are seen, and their opposites are hidden.
  const std::tuple<Vec3, bool> faces[] = {{{0, 0, -1}, true}, {{0, 1, 0}, true}, {{1, 0, 0}, true},
                                          {{0, 0, 1}, false}, {{0, -1, 0}, false}, {{-1, 0, 0}, false}};
  for (const auto& [normal, visible] : faces) {
    // Centre of each face: the box centre moved half a unit along the normal.
    const Vec3 face{centre.x + normal.x / 2, centre.y + normal.y / 2, centre.z + normal.z / 2};
    EXPECT_EQ(projection.FacesViewer(face, normal), visible)
        << normal.x << "," << normal.y << "," << normal.z;
  }
}

// --- Axis -------------------------------------------------------------------

TEST(NiceAxisTest, RoundSteps) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Expected axes, given as minimum, maximum and step. 0..87 over five ticks needs about 17.4 a
  // step, which rounds to 20, so the axis ends at 100. −30..70 also gets 20 and widens outward to
  // −40..80. A zero range becomes 0..1, a single value 5 becomes 0..5, reversed limits are
  // swapped, and NaN or infinite limits fall back to 0..1.
  const struct Case {
    double low, high;
    int ticks;
    NiceAxis expected;
  } cases[] = {
      {0, 87, 5, {0, 100, 20}},        {0, 1.19, 5, {0, 1.25, 0.25}}, {0, 100, 10, {0, 100, 10}},
      {-30, 70, 5, {-40, 80, 20}},     {0, 0, 5, {0, 1, 0.2}},        {5, 5, 5, {0, 5, 1}},
      {0, 0.003, 3, {0, 0.003, 0.001}}, {87, 0, 5, {0, 100, 20}},     {nan, inf, 5, {0, 1, 0.2}},
      {0, 9786.07, 5, {0, 10000, 2000}},
  };
  for (const Case& c : cases) {
    const NiceAxis axis = NiceAxisFor(c.low, c.high, c.ticks);
    EXPECT_NEAR(axis.minimum, c.expected.minimum, 1e-12) << c.low << ".." << c.high;
    EXPECT_NEAR(axis.maximum, c.expected.maximum, 1e-12) << c.low << ".." << c.high;
    EXPECT_NEAR(axis.step, c.expected.step, 1e-12) << c.low << ".." << c.high;
  }
}

TEST(NiceAxisTest, HugeRangesStayFinite) {
  const double max = std::numeric_limits<double>::max();
  // Limits at or near the double range must not overflow; the step stays positive and the ends
  // stay finite.
  for (const auto& [low, high] : {std::pair{0.0, max}, {-max, max}, {-max, 0.0}}) {
    const NiceAxis axis = NiceAxisFor(low, high, 4);
    EXPECT_TRUE(std::isfinite(axis.minimum) && std::isfinite(axis.maximum));
    EXPECT_GT(axis.step, 0);
    // The minimum reaches at least down to the lower limit, counting any limit below −1e300 as
    // −1e300.
    EXPECT_LE(axis.minimum, std::max(low, -1e300));
  }
}

TEST(NiceAxisTest, LabelsShowTheStepsDecimals) {
  const struct {
    double value, step;
    const char* text;
  } cases[] = {{0, 0.25, "0.00"}, {1.25, 0.25, "1.25"}, {1.5, 0.5, "1.5"}, {40, 20, "40"},
               {0.003, 0.001, "0.003"}, {-1e-17, 0.2, "0.0"}};
  // Labels use as many decimals as the step needs: two for 0.25, one for 0.5 or 0.2, none for 20,
  // three for 0.001. A tiny negative near zero prints as 0.0 with no minus sign.
  for (const auto& c : cases) EXPECT_EQ(FormatAxisValue(c.value, c.step), c.text) << c.value;
  EXPECT_EQ(FormatMarkValue(12.5), "12.5");
  EXPECT_EQ(FormatMarkValue(3.0), "3");
  // Mark values drop trailing zeros and keep at most two decimals, so 3.0 shows as 3 and 2/3 as
  // 0.67.
  EXPECT_EQ(FormatMarkValue(2.0 / 3), "0.67");
  // Percent text puts a space before the sign.
  EXPECT_EQ(FormatPercent(25), "25 %");
}

// --- Bars -------------------------------------------------------------------

struct ExpectedBar {
  // Series and point index of a bar.
  int series, point;
  // Box corners in world units: x runs across categories, y is the value and z is depth; front is
  // the box's lowest z.
  double left, right, bottom, top, front;
};

TEST(ChartLayoutTest, BarsOfEachGrouping) {
  // Two series over two categories: (10, 30) and (20, 0).
  const struct Case {
    BarGrouping grouping;
    double axisTop;
    std::vector<ExpectedBar> bars;
  } cases[] = {
      {BarGrouping::None, 30,
       {{0, 0, 0.15, 0.85, 0, 10, 0.1}, {0, 1, 1.15, 1.85, 0, 30, 0.1}, {1, 0, 0.15, 0.85, 0, 20, 1.1}}},
      {BarGrouping::Side, 30,
       {{0, 0, 0.15, 0.5, 0, 10, 0.1}, {0, 1, 1.15, 1.5, 0, 30, 0.1}, {1, 0, 0.5, 0.85, 0, 20, 0.1}}},
      {BarGrouping::Stacked, 30,
       {{0, 0, 0.15, 0.85, 0, 10, 0.1}, {0, 1, 1.15, 1.85, 0, 30, 0.1}, {1, 0, 0.15, 0.85, 10, 30, 0.1}}},
      {BarGrouping::Stacked100, 100,
       {{0, 0, 0.15, 0.85, 0, 100.0 / 3, 0.1},
        {0, 1, 1.15, 1.85, 0, 100, 0.1},
        {1, 0, 0.15, 0.85, 100.0 / 3, 100, 0.1}}},
  };
  for (const Case& c : cases) {
    const ChartSeries first = Series(SeriesClass::Bar, {10, 30}, kRed, c.grouping);
    const ChartSeries second = Series(SeriesClass::Bar, {20, 0}, kBlue, c.grouping);
    const ChartLayout layout =
        LayoutChart(ViewOf({&first, &second}), Chart3DSettings{}, {0, 0, 600, 400}, FixedMetrics());
    EXPECT_NEAR(layout.worldMax.y, c.axisTop, kNear) << static_cast<int>(c.grouping);
    std::vector<BarBox> bars = layout.bars;
    // Sorted by series and point, so the comparison does not depend on the order in which the
    // layout lists its boxes.
    std::sort(bars.begin(), bars.end(), [](const BarBox& a, const BarBox& b) {
      return std::tie(a.series, a.point) < std::tie(b.series, b.point);
    });
    ASSERT_EQ(bars.size(), c.bars.size()) << static_cast<int>(c.grouping);
    for (std::size_t i = 0; i < bars.size(); ++i) {
      const ExpectedBar& e = c.bars[i];
      SCOPED_TRACE(::testing::Message() << "grouping " << static_cast<int>(c.grouping) << " bar " << i);
      EXPECT_EQ(bars[i].series, e.series);
      EXPECT_EQ(bars[i].point, e.point);
      EXPECT_NEAR(bars[i].low.x, e.left, kNear);
      EXPECT_NEAR(bars[i].high.x, e.right, kNear);
      EXPECT_NEAR(bars[i].low.y, e.bottom, kNear);
      EXPECT_NEAR(bars[i].high.y, e.top, kNear);
      EXPECT_NEAR(bars[i].low.z, e.front, kNear);
      // A series' own colour overrides the per-point colours for all of its bars.
      EXPECT_EQ(bars[i].colour, e.series == 0 ? Qt::red : Qt::blue);
    }
  }
}

TEST(ChartLayoutTest, FlatBarsStandOnThePlotArea) {
  // Values 25 and 100 on an axis 0..100: in the flat view the bars' screen
  // heights are a quarter and the whole of the plot area.
  const ChartSeries series = Series(SeriesClass::Bar, {25, 100}, std::nullopt);
  const ChartLayout layout = LayoutChart(ViewOf({&series}), kFlat, {0, 0, 600, 400}, FixedMetrics());
  ASSERT_EQ(layout.bars.size(), 2u);
  const QRectF plot = layout.plotArea;
  // Screen y grows downward, so a bar's drawn height is the projected base minus the projected
  // top.
  for (const auto& [bar, share] : {std::pair{layout.bars[0], 0.25}, {layout.bars[1], 1.0}}) {
    const QPointF base = layout.projection.Project(bar.low);
    const QPointF top = layout.projection.Project(bar.high);
    EXPECT_NEAR(base.y(), plot.bottom(), kNear);
    EXPECT_NEAR(base.y() - top.y(), share * plot.height(), kNear);
  }
  // Each bar takes 70 % of its half of the plot's width, centred.
  EXPECT_NEAR(layout.projection.Project(layout.bars[0].low).x(), plot.left() + 0.15 * plot.width() / 2, kNear);
  // The points' own colours.
  EXPECT_EQ(layout.bars[0].colour, Qt::red);
  EXPECT_EQ(layout.bars[1].colour, Qt::blue);
}

TEST(ChartLayoutTest, BarsArePaintedFarToNear) {
  // A tall bar left of a short one, seen turned from the right and above:
  // the short one is nearer and is painted after, whatever the heights.
  // Stacked, the lower box of a column goes first.
  const struct {
    BarGrouping grouping;
    Chart3DSettings settings;
    int firstSeries;
  } cases[] = {{BarGrouping::Side, {}, 0},
               {BarGrouping::Side, {.rotation = 300, .elevation = 318}, 0},
               {BarGrouping::Side, {.rotation = 270, .elevation = 270}, 0},
               {BarGrouping::Stacked, {.rotation = 300, .elevation = 318}, 0},
               {BarGrouping::None, {.rotation = 300, .elevation = 318}, 1}};
  for (const auto& c : cases) {
    const ChartSeries tall = Series(SeriesClass::Bar, {100}, kRed, c.grouping);
    const ChartSeries shortOne = Series(SeriesClass::Bar, {20}, kBlue, c.grouping);
    const ChartLayout layout =
        LayoutChart(ViewOf({&tall, &shortOne}), c.settings, {0, 0, 600, 400}, FixedMetrics());
    // BarsFarToNear returns pointers into the layout's bars in painting order.
    const auto order = BarsFarToNear(layout);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0]->series, c.firstSeries) << c.settings.rotation << " " << static_cast<int>(c.grouping);
  }
}

TEST(ChartLayoutTest, RowsInDepthForSeriesBehindEachOther) {
  // Area and line series without bar grouping get one depth row each, so the world is two rows
  // deep.
  const ChartSeries a = Series(SeriesClass::Area, {1, 2}, kRed);
  const ChartSeries b = Series(SeriesClass::Line, {3, 4}, kBlue);
  const ChartLayout layout = LayoutChart(ViewOf({&a, &b}), Chart3DSettings{}, {0, 0, 600, 400}, FixedMetrics());
  EXPECT_DOUBLE_EQ(layout.worldMax.z, 2);
  ASSERT_EQ(layout.traces.size(), 2u);
  // Only the area trace is filled.
  EXPECT_TRUE(layout.traces[0].filled);
  EXPECT_FALSE(layout.traces[1].filled);
  // Points stand in the middle of their categories, so point 1 is at x 1.5 with its value 2 as y.
  EXPECT_NEAR(layout.traces[0].points[1].x, 1.5, kNear);
  EXPECT_NEAR(layout.traces[0].points[1].y, 2, kNear);
  EXPECT_LT(layout.traces[0].back, layout.traces[1].points[0].z);  // row 0 before row 1
  EXPECT_EQ(layout.traces[1].colour, Qt::blue);
}

// --- Pie --------------------------------------------------------------------

TEST(ChartLayoutTest, PieSlicesRunClockwiseFromTwelveOClock) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Only positive values get slices: 1, 1 and 2 make two quarters and a half, while 0, −1 and NaN
  // are dropped, which leaves three slices.
  const ChartSeries pie = Series(SeriesClass::Pie, {1, 1, 2, 0, -1, nan}, std::nullopt);
  const struct {
    Chart3DSettings settings;
    double firstStart;
  } cases[] = {{kFlat, 90}, {Chart3DSettings{}, 100}, {Chart3DSettings{.rotation = 270}, 180}};
  for (const auto& c : cases) {
    const ChartLayout layout = LayoutChart(ViewOf({&pie}), c.settings, {0, 0, 600, 400}, FixedMetrics());
    ASSERT_EQ(layout.slices.size(), 3u);
    // Negative spans run clockwise, and each slice starts where the one before it ended.
    const double spans[] = {-90, -90, -180};
    double start = c.firstStart;
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(layout.slices[i].startAngle, start, kNear) << i;
      EXPECT_NEAR(layout.slices[i].spanAngle, spans[i], kNear) << i;
      start += spans[i];
    }
    // Slice colours come from the points, and the third slice is green.
    EXPECT_EQ(layout.slices[2].colour, QColor(0, 128, 0));
  }
}

TEST(ChartLayoutTest, HugePieValuesKeepTheirShares) {
  const double max = std::numeric_limits<double>::max();
  // A plain sum of these values exceeds the double range, yet the shares stay 2:2:1 of 360: 144,
  // 144 and 72 degrees, the third starting at 90 − 288.
  const ChartSeries pie = Series(SeriesClass::Pie, {max, max, max / 2}, std::nullopt);
  const ChartLayout layout = LayoutChart(ViewOf({&pie}), kFlat, {0, 0, 600, 400}, FixedMetrics());
  ASSERT_EQ(layout.slices.size(), 3u);
  EXPECT_NEAR(layout.slices[0].spanAngle, -144, kNear);
  EXPECT_NEAR(layout.slices[2].spanAngle, -72, kNear);
  EXPECT_NEAR(layout.slices[2].startAngle, 90 - 288, kNear);
}

TEST(ChartLayoutTest, PieIsRoundFlatAndATiltedDiscIn3D) {
  const ChartSeries pie = Series(SeriesClass::Pie, {1, 2}, std::nullopt);
  // Flat, the pie is a circle with no rim.
  const ChartLayout flat = LayoutChart(ViewOf({&pie}), kFlat, {0, 0, 600, 400}, FixedMetrics());
  EXPECT_DOUBLE_EQ(flat.pieRadiusX, flat.pieRadiusY);
  EXPECT_DOUBLE_EQ(flat.pieThickness, 0);
  const ChartLayout turned = LayoutChart(ViewOf({&pie}), Chart3DSettings{}, {0, 0, 600, 400}, FixedMetrics());
  // In the default 3D view it is a disc seen at an angle: the vertical radius shrinks and the rim
  // gains thickness.
  EXPECT_LT(turned.pieRadiusY, turned.pieRadiusX);
  EXPECT_GT(turned.pieThickness, 0);
  // From straight above (elevation 270) the disc is round again.
  const ChartLayout above =
      LayoutChart(ViewOf({&pie}), Chart3DSettings{.elevation = 270}, {0, 0, 600, 400}, FixedMetrics());
  // Seen from straight above, the two radii agree again, to within rounding.
  EXPECT_NEAR(above.pieRadiusY, above.pieRadiusX, 1e-9);
}

// --- Legend, labels, marks, title ------------------------------------------

TEST(ChartLayoutTest, LegendListsSeriesOrThePointsOfASingleSeries) {
  const ChartSeries a = Series(SeriesClass::Bar, {1}, kRed, BarGrouping::Side, "Iskon");
  const ChartSeries b = Series(SeriesClass::Bar, {1}, kBlue, BarGrouping::Side, "Čakovec-net");
  const ChartSeries byPoint = Series(SeriesClass::Bar, {1, 2, 3}, std::nullopt);
  const ChartSeries pie = Series(SeriesClass::Pie, {1, 2}, std::nullopt);
  // Several series give one legend entry per series, with the series colour. A single series, bars
  // or pie, lists its points with the point colours. An empty view lists nothing.
  const struct {
    ChartView view;
    std::vector<std::pair<QString, QColor>> entries;
  } cases[] = {
      {ViewOf({&a, &b}), {{"Iskon", Qt::red}, {"Čakovec-net", Qt::blue}}},
      {ViewOf({&byPoint}), {{"P0", Qt::red}, {"P1", Qt::blue}, {"P2", QColor(0, 128, 0)}}},
      {ViewOf({&pie}), {{"P0", Qt::red}, {"P1", Qt::blue}}},
      {ViewOf({}), {}},
  };
  for (const auto& c : cases) {
    const ChartLayout layout = LayoutChart(c.view, kFlat, {0, 0, 600, 400}, FixedMetrics());
    ASSERT_EQ(layout.legend.size(), c.entries.size());
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(layout.legend[i].text, c.entries[i].first);
      EXPECT_EQ(layout.legend[i].colour, c.entries[i].second);
      // Each swatch lies inside the legend box.
      EXPECT_TRUE(layout.legendRect.contains(layout.legend[i].swatch));
    }
    if (!c.entries.empty()) {
      // When there is a legend, the plot area ends where the legend begins.
      EXPECT_LE(layout.plotArea.right(), layout.legendRect.left());
    }
  }
}

TEST(ChartLayoutTest, LegendKeepsTheRowsThatFit) {
  const ChartSeries many = Series(SeriesClass::Bar, std::vector<double>(40, 1.0), std::nullopt);
  // Forty entries on a chart 200 pixels high cannot all fit.
  const ChartLayout layout = LayoutChart(ViewOf({&many}), kFlat, {0, 0, 600, 200}, FixedMetrics());
  // The legend keeps more than five entries but drops some of the forty, and stays inside the
  // chart's height.
  EXPECT_GT(layout.legend.size(), 5u);
  EXPECT_LT(layout.legend.size(), 40u);
  EXPECT_GE(layout.legendRect.top(), 0);
  EXPECT_LE(layout.legendRect.bottom(), 200);
}

TEST(ChartLayoutTest, CategoryLabelsLieFlatTurnOrThin) {
  const ChartSeries hours = Series(SeriesClass::Bar, std::vector<double>(24, 1.0), kRed);
  ChartSeries dates = Series(SeriesClass::Bar, std::vector<double>(31, 1.0), kRed);
  for (ChartPoint& p : dates.points) p.label = "31.12.2005";
  // Each case sets the series, the label mode and the chart width, and gives the expected label
  // count and orientation. Dates are ten characters, 70 pixels, which is wider than a category
  // even at width 900. With every third of 31 labels kept, the count is 11.
  const struct {
    const ChartSeries* series;
    AxisLabels labels;
    double width;
    std::size_t count;
    bool vertical;
  } cases[] = {
      {&hours, AxisLabels::Text, 900, 24, false},  // "P23" fits a 30 px category
      {&dates, AxisLabels::Text, 900, 31, true},   // 70 px dates turn upright
      {&dates, AxisLabels::Text, 250, 11, true},   // 5.6 px categories: every third one
      {&hours, AxisLabels::None, 900, 0, false},
  };
  for (const auto& c : cases) {
    ChartView view = ViewOf({c.series});
    view.bottomAxisLabels = c.labels;
    const ChartLayout layout = LayoutChart(view, kFlat, {0, 0, c.width, 500}, FixedMetrics());
    EXPECT_EQ(layout.categoryLabels.size(), c.count) << c.width;
    EXPECT_EQ(layout.categoryLabelsVertical, c.vertical) << c.width;
    for (const CategoryLabel& label : layout.categoryLabels) {
      // Labels are anchored at or below the bottom edge of the plot area.
      EXPECT_GE(label.anchor.y(), layout.plotArea.bottom());
    }
  }
}

TEST(ChartLayoutTest, MarksShowValuesAboveBarsAndPercentOnThePie) {
  // Bar marks show the raw value as FormatMarkValue writes it.
  ChartSeries bars = Series(SeriesClass::Bar, {12.5, 50}, std::nullopt);
  bars.marksVisible = true;
  ChartSeries pie = Series(SeriesClass::Pie, {1, 3}, std::nullopt);
  pie.marksVisible = true;
  // With MarksStyle::Percent pie marks show shares: 1 and 3 of 4 become 25 % and 75 %.
  pie.marksStyle = MarksStyle::Percent;
  const ChartLayout barLayout = LayoutChart(ViewOf({&bars}), kFlat, {0, 0, 600, 400}, FixedMetrics());
  ASSERT_EQ(barLayout.marks.size(), 2u);
  EXPECT_EQ(barLayout.marks[0].text, "12.5");
  EXPECT_EQ(barLayout.marks[1].text, "50");
  for (std::size_t i = 0; i < 2; ++i) {
    const QPointF top = barLayout.projection.Project(barLayout.bars[i].high);
    // Each mark box ends above its bar's projected top and stays inside the chart.
    EXPECT_LT(barLayout.marks[i].box.bottom(), top.y());
    EXPECT_GE(barLayout.marks[i].box.top(), 0);
  }
  const ChartLayout pieLayout = LayoutChart(ViewOf({&pie}), Chart3DSettings{}, {0, 0, 600, 400}, FixedMetrics());
  ASSERT_EQ(pieLayout.marks.size(), 2u);
  EXPECT_EQ(pieLayout.marks[0].text, "25 %");
  EXPECT_EQ(pieLayout.marks[1].text, "75 %");
  bars.marksVisible = false;
  // With marks switched off the layout has no marks at all.
  EXPECT_TRUE(LayoutChart(ViewOf({&bars}), kFlat, {0, 0, 600, 400}, FixedMetrics()).marks.empty());
}

TEST(ChartLayoutTest, MarksNeverCoverEachOther) {
  ChartSeries crowded = Series(SeriesClass::Line, std::vector<double>(31, 0), kRed);
  // Thirty-one points with the values 100, 101 and 102 repeating crowd their marks together.
  for (std::size_t i = 0; i < crowded.points.size(); ++i) crowded.points[i].value = 100 + i % 3;
  crowded.marksVisible = true;
  crowded.autoMarkPosition = true;
  const ChartLayout layout = LayoutChart(ViewOf({&crowded}), Chart3DSettings{}, {0, 0, 400, 300}, FixedMetrics());
  EXPECT_FALSE(layout.marks.empty());
  // Pairwise check over every mark kept; the count is not fixed, but some must remain.
  for (std::size_t i = 0; i < layout.marks.size(); ++i) {
    for (std::size_t j = i + 1; j < layout.marks.size(); ++j) {
      EXPECT_FALSE(layout.marks[i].box.intersects(layout.marks[j].box)) << i << " " << j;
    }
  }
}

TEST(ChartLayoutTest, TitleLinesAreCentredOnTop) {
  ChartView view;
  view.title = {"Vrijeme na vezi (sati)", "1.3.2005 - 31.3.2005"};
  const ChartLayout layout = LayoutChart(view, kFlat, {0, 0, 600, 400}, FixedMetrics());
  ASSERT_EQ(layout.title.size(), 2u);
  // Each title line is as wide as its text, 22 characters × 7 = 154, and is centred on x 300, half
  // the chart width.
  EXPECT_NEAR(layout.title[0].rect.center().x(), 300, kNear);
  EXPECT_NEAR(layout.title[0].rect.width(), 7 * 22, kNear);
  // The second line starts where the first ends, and the plot area starts below both.
  EXPECT_NEAR(layout.title[1].rect.top(), layout.title[0].rect.bottom(), kNear);
  EXPECT_GE(layout.plotArea.top(), layout.title[1].rect.bottom());
}

TEST(ChartLayoutTest, BadInputLaysOutWithoutFault) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double max = std::numeric_limits<double>::max();
  // NaN, infinities and both extremes in one stacked series, so the stacking sums meet every odd
  // value.
  const ChartSeries odd = Series(SeriesClass::Bar, {nan, inf, -inf, max, -max}, kRed, BarGrouping::Stacked);
  const ChartSeries empty = Series(SeriesClass::Area, {}, kBlue);
  const ChartSeries emptyPie = Series(SeriesClass::Pie, {0, -2}, std::nullopt);
  // A null pointer sits between real series.
  ChartView withNull = ViewOf({&odd, nullptr, &empty});
  // Normal, zero, tiny and negative-width areas are all tried with each view.
  for (const QRectF& area : {QRectF(0, 0, 600, 400), QRectF(0, 0, 0, 0), QRectF(0, 0, 20, 10),
                             QRectF(0, 0, -5, 30)}) {
    for (const ChartView& view : {withNull, ViewOf({&emptyPie}), ViewOf({})}) {
      const ChartLayout layout = LayoutChart(view, Chart3DSettings{}, area, FixedMetrics());
      for (const BarBox& bar : layout.bars) {
        EXPECT_TRUE(std::isfinite(bar.low.y) && std::isfinite(bar.high.y));
        const QPointF p = layout.projection.Project(bar.high);
        EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
      }
      // None of these views has a positive pie value, so no slices appear.
      EXPECT_TRUE(layout.slices.empty());
    }
  }
}

// --- The builder's charts ---------------------------------------------------

TEST(ChartLayoutTest, LaysOutTheChartsTheBuilderMakes) {
  QTemporaryDir dir;
  // The sample log is written to a temporary directory, and its statistics file beside it is
  // loaded with it.
  const std::string log = testing::WriteSampleLog(dir.path().toStdString());
  STRConnectionCont container;
  ASSERT_TRUE(container.Load(log, dir.path().toStdString() + "/veza.stt", 24));
  // The container's period ends one day past the sample's last day.
  container.SetPeriod(testing::SampleLogStart(), testing::SampleLogEnd() + 1);
  TStatistics stats(container);
  const int names = container.GetNameCount();
  ASSERT_EQ(names, 5);
  // Pairs of statistics kind and chart style; kind 2 is built over the first 30 days only.
  for (const auto& [kind, style] : {std::pair{0, 2}, {0, 5}, {1, 1}, {2, 3}, {3, 6}, {3, 7}}) {
    SCOPED_TRACE(::testing::Message() << "kind " << kind << " style " << style);
    stats.ClearSelection();
    stats.SetPeriod(testing::SampleLogStart(), kind == 2 ? testing::SampleLogStart() + 30
                                                         : testing::SampleLogEnd());
    stats.SetKind(kind);
    stats.SetChartStyle(style);
    // Every connection name is selected, so each chart has five series and the legend five
    // entries.
    for (int i = 0; i < names; ++i) stats.AddSelectedName(container.GetName(i).c_str());
    ASSERT_TRUE(stats.Build());
    // Style 5 reads the builder's pie chart; every other style reads its main chart.
    const ChartView& view = style == 5 ? stats.PieChart() : stats.MainChart();
    const ChartLayout layout = LayoutChart(view, Chart3DSettings{}, {0, 0, 630, 380}, FixedMetrics());
    ASSERT_EQ(layout.legend.size(), static_cast<std::size_t>(names));
    for (int i = 0; i < names; ++i) {
      // Names are stored in Windows-1250 and shown as UTF-8, and legend colours follow the palette
      // by name index.
      EXPECT_EQ(layout.legend[i].text.toStdString(), Cp1250ToUtf8(container.GetName(i)));
      EXPECT_EQ(layout.legend[i].colour, ToQColor(PaletteColour(i)));
    }
    ASSERT_EQ(layout.title.size(), 1u);
    // Kind 0 has a single category: a pie slice or a bar per name, and no category labels.
    if (kind == 0 && style == 5) {
      EXPECT_EQ(layout.slices.size(), static_cast<std::size_t>(names));
    } else if (kind == 0) {
      EXPECT_EQ(layout.bars.size(), static_cast<std::size_t>(names));
      EXPECT_TRUE(layout.categoryLabels.empty());
    } else if (kind == 1) {
      // Kind 1 has seven category labels, from "Ned" to "Sub".
      ASSERT_EQ(layout.categoryLabels.size(), 7u);
      EXPECT_EQ(layout.categoryLabels.front().text, "Ned");
      EXPECT_EQ(layout.categoryLabels.back().text, "Sub");
    } else if (kind == 3) {
      // Kind 3 draws one trace per name across 24 categories.
      EXPECT_EQ(layout.traces.size(), static_cast<std::size_t>(names));
      EXPECT_EQ(layout.worldMax.x, 24);
    }
  }
}

}  // namespace
}  // namespace tarimetar
