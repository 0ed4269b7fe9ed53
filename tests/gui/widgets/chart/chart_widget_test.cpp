// The chart widget as a user sees it: charts painted offscreen and read back
// as pixels (bar heights, lit 3D faces, pie slices, legend), export to
// files and the clipboard, and the mouse turning the 3D view.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <limits>

#include "gui/widgets/chart/chart_widget.h"
#include "tests/gui/support/qt_app.h"

namespace tarimetar {
namespace {

// kSize is the widget's size and also the size of every image the tests paint or export.
const QSize kSize(600, 400);

// The point colours cycle through the list by i % size, so a single colour covers every point, and
// points are labelled "P0", "P1" and so on.
ChartSeries Series(SeriesClass seriesClass, std::vector<double> values, std::vector<Rgb> colours,
                   std::string title = "") {
  ChartSeries series;
  series.seriesClass = seriesClass;
  series.title = std::move(title);
  series.marksVisible = false;
  series.grouping = BarGrouping::Side;
  for (std::size_t i = 0; i < values.size(); ++i) {
    series.points.push_back({values[i], "P" + std::to_string(i), colours[i % colours.size()]});
  }
  return series;
}

class ChartWidgetTest : public ::testing::Test {
 protected:
  // The widget is sized to kSize because the export tests, which pass no size, expect files and
  // clipboard images of kSize.
  ChartWidgetTest() { widget_.resize(kSize); }

  // The widget is handed the view's address, so the view has to stay alive while it is painted.
  QImage Paint(const ChartView& view, const Chart3DSettings& settings, qreal ratio = 1.0) {
    widget_.SetView(&view);
    widget_.SetSettings3D(settings);
    return widget_.ToImage(kSize, ratio);
  }

  QApplication& app_ = testing::GuiApplication();
  ChartWidget widget_;
};

// Each of the three colour channels may differ by up to the tolerance, alpha is ignored, and the
// default tolerance of 0 asks for an exact match.
bool Same(QRgb pixel, const QColor& colour, int tolerance = 0) {
  return std::abs(qRed(pixel) - colour.red()) <= tolerance &&
         std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
         std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// The column holding most pixels of the colour, with its topmost and
// lowest such pixel: a bar, not a legend swatch.
struct Column {
  // x stays -1 when no pixel matched, and Height then gives 1.
  int x = -1;
  int top = 0;
  int bottom = 0;
  int Height() const { return bottom - top + 1; }
};

// Each column left of maxX (the whole width when maxX is negative) is counted, and only a strictly
// larger count replaces the best, so ties keep the leftmost column. top and bottom are the first
// and last match, even when other colours lie between them.
Column TallestColumn(const QImage& image, const QColor& colour, int maxX = -1) {
  Column best;
  int bestCount = 0;
  for (int x = 0; x < (maxX < 0 ? image.width() : maxX); ++x) {
    int count = 0, top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
      if (!Same(image.pixel(x, y), colour)) continue;
      ++count;
      if (top < 0) top = y;
      bottom = y;
    }
    if (count > bestCount) {
      bestCount = count;
      best = {x, top, bottom};
    }
  }
  return best;
}

// A pixel counts as text when all three channels are below 110.
bool Dark(QRgb pixel) { return qRed(pixel) < 110 && qGreen(pixel) < 110 && qBlue(pixel) < 110; }

// Rows of dark (text) pixels left of x, grouped into runs: the axis labels.
std::vector<std::pair<int, int>> TextRows(const QImage& image, int beforeX) {
  // A row counts when any dark pixel lies left of beforeX, and neighbouring rows merge into one
  // run: rows 10, 11, 12 and 20 give (10,12) and (20,20).
  std::vector<std::pair<int, int>> runs;
  for (int y = 0; y < image.height(); ++y) {
    bool dark = false;
    for (int x = 0; x < beforeX && !dark; ++x) dark = Dark(image.pixel(x, y));
    if (!dark) continue;
    if (!runs.empty() && runs.back().second == y - 1) {
      runs.back().second = y;
    } else {
      runs.emplace_back(y, y);
    }
  }
  return runs;
}

TEST_F(ChartWidgetTest, FlatBarHeightsFollowTheValuesAndTheAxis) {
  const ChartSeries series = Series(SeriesClass::Bar, {50, 100}, {{255, 0, 0}, {0, 0, 255}});
  ChartView view;
  view.series = {&series};
  const QImage image = Paint(view, {.enabled = false});
  // The red bar holds 50 and the blue bar 100, so red should stand half as tall on a shared
  // baseline.
  const Column half = TallestColumn(image, Qt::red);
  const Column full = TallestColumn(image, Qt::blue);
  ASSERT_GT(full.Height(), 100);
  EXPECT_NEAR(full.bottom, half.bottom, 1);
  EXPECT_NEAR(static_cast<double>(half.Height()) / full.Height(), 0.5, 0.02);
  // The top label of the axis ("100") stands level with the higher bar.
  const auto labels = TextRows(image, half.x - 40);
  // The search stops 40 px left of the red bar so the bars are left out, and the highest and
  // lowest label runs must centre within 3 px of the blue bar's top and its base.
  ASSERT_GE(labels.size(), 3u);
  EXPECT_NEAR((labels.front().first + labels.front().second) / 2.0, full.top, 3);
  EXPECT_NEAR((labels.back().first + labels.back().second) / 2.0, full.bottom, 3);
}

TEST_F(ChartWidgetTest, TwiceTheScaleDrawsTwiceTheBar) {
  const ChartSeries series = Series(SeriesClass::Bar, {50, 100}, {{255, 0, 0}, {0, 0, 255}});
  ChartView view;
  view.series = {&series};
  const Column single = TallestColumn(Paint(view, {.enabled = false}), Qt::blue);
  const QImage doubled = Paint(view, {.enabled = false}, 2.0);
  // At ratio 2.0 the image has twice kSize in pixels and records ratio 2, so the bar should
  // measure twice as many pixels, within 3.
  EXPECT_EQ(doubled.size(), kSize * 2);
  EXPECT_EQ(doubled.devicePixelRatio(), 2.0);
  EXPECT_NEAR(TallestColumn(doubled, Qt::blue).Height(), 2 * single.Height(), 3);
}

TEST_F(ChartWidgetTest, A3DBarIsABoxWithALitTopAndAShadedSide) {
  const ChartSeries series = Series(SeriesClass::Bar, {100}, {{255, 0, 0}});
  ChartView view;
  view.series = {&series};
  const QImage image = Paint(view, {});
  const Column front = TallestColumn(image, Qt::red);
  ASSERT_GT(front.Height(), 50);
  // The lit top is checked 3 px above the front face, and the shaded side 3 px right of the face's
  // right edge at mid-height.
  const QColor top = QColor(Qt::red).lighter(130);
  const QColor side = QColor(Qt::red).darker(135);
  EXPECT_TRUE(Same(image.pixel(front.x, front.top - 3), top, 2))
      << std::hex << image.pixel(front.x, front.top - 3);
  // The walk goes right along the middle row until the pure red front face ends.
  int x = front.x;
  const int middle = (front.top + front.bottom) / 2;
  while (x < image.width() && Same(image.pixel(x, middle), Qt::red)) ++x;
  EXPECT_TRUE(Same(image.pixel(x + 3, middle), side, 2)) << std::hex << image.pixel(x + 3, middle);
}

TEST_F(ChartWidgetTest, PieSlicesLieClockwiseFromTwelveOClock) {
  const ChartSeries pie = Series(SeriesClass::Pie, {1, 1, 2}, {{255, 0, 0}, {0, 0, 255}, {0, 128, 0}});
  ChartView view;
  view.series = {&pie};
  const QImage image = Paint(view, {.enabled = false});
  // The pie's extent from its slices' pixels, left of the legend.
  QRect disc;
  // The disc is the bounding box of every slice-coloured pixel left of x = 480, so the legend
  // swatches further right are left out.
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < 480; ++x) {
      const QRgb p = image.pixel(x, y);
      if (Same(p, Qt::red) || Same(p, Qt::blue) || Same(p, QColor(0, 128, 0))) disc |= QRect(x, y, 1, 1);
    }
  }
  ASSERT_GT(disc.width(), 100);
  EXPECT_NEAR(disc.width(), disc.height(), 2);
  const QPointF centre = QRectF(disc).center();
  // Samples sit at 0.3 of the width, which is 0.6 of the radius, well inside the slices and away
  // from their edges.
  const double r = disc.width() * 0.3;
  // Values 1, 1 and 2 out of 4 put red from twelve to three o'clock, blue from three to six and
  // green from six to twelve. Image y grows downward, so dy -0.7 lies above the centre.
  const struct {
    double dx, dy;
    QColor colour;
  } samples[] = {{0.7, -0.7, Qt::red}, {0.7, 0.7, Qt::blue}, {-1, 0, QColor(0, 128, 0)},
                 {-0.7, -0.7, QColor(0, 128, 0)}};
  for (const auto& s : samples) {
    const QPoint at = (centre + QPointF(s.dx * r, s.dy * r)).toPoint();
    EXPECT_TRUE(Same(image.pixel(at), s.colour)) << s.dx << "," << s.dy;
  }
}

TEST_F(ChartWidgetTest, The3DPieShowsItsRimBelowTheDisc) {
  const ChartSeries pie = Series(SeriesClass::Pie, {1, 1, 2}, {{255, 0, 0}, {0, 0, 255}, {0, 128, 0}});
  ChartView view;
  view.series = {&pie};
  const QImage image = Paint(view, {});
  // Six o'clock lies in the green half; down the middle column the green
  // top of the disc gives way to its darker rim, then to the background.
  const Column green = TallestColumn(image, QColor(0, 128, 0), 480);
  ASSERT_GT(green.Height(), 30);
  int y = green.bottom + 1;
  // Up to two pixels just below the green top that are not rim-coloured are stepped over as the
  // outline.
  for (int edge = 0; edge < 2; ++edge) {
    if (!Same(image.pixel(green.x, y), QColor(0, 128, 0).darker(140), 3)) ++y;  // the outline
  }
  int rim = 0;
  // The rim is the run of green darkened by 140, within 3 per channel, and it must be at least 5
  // rows deep with near-white background 2 px below it.
  while (y < image.height() && Same(image.pixel(green.x, y), QColor(0, 128, 0).darker(140), 3)) {
    ++rim;
    ++y;
  }
  EXPECT_GE(rim, 5);
  EXPECT_TRUE(Same(image.pixel(green.x, y + 2), Qt::white, 8));
}

TEST_F(ChartWidgetTest, LegendShowsEverySeriesInOrder) {
  const ChartSeries a = Series(SeriesClass::Bar, {3, 4}, {{255, 0, 0}}, "Iskon");
  ChartSeries b = Series(SeriesClass::Bar, {5, 1}, {{0, 0, 255}}, "HT Internet");
  ChartSeries c = Series(SeriesClass::Bar, {2, 6}, {{0, 128, 0}}, "Čakovec-net");
  // Only the copy of a gets a series colour, and b and c get theirs directly, so each series has a
  // colour for its legend entry.
  ChartSeries aColoured = a;
  aColoured.colour = Rgb{255, 0, 0};
  b.colour = Rgb{0, 0, 255};
  c.colour = Rgb{0, 128, 0};
  ChartView view;
  view.series = {&aColoured, &b, &c};
  const QImage image = Paint(view, {});
  int previousRow = -1;
  // Colours come in series order, and each swatch must lie in the right quarter on a lower row
  // than the one before.
  for (const QColor colour : {QColor(Qt::red), QColor(Qt::blue), QColor(0, 128, 0)}) {
    // The rightmost pixels of the colour are its legend swatch, with text
    // to its right.
    QPoint swatch(-1, -1);
    for (int x = image.width() - 1; x >= 0 && swatch.x() < 0; --x) {
      for (int y = 0; y < image.height(); ++y) {
        if (Same(image.pixel(x, y), colour)) {
          swatch = QPoint(x, y);
          break;
        }
      }
    }
    ASSERT_GT(swatch.x(), kSize.width() * 3 / 4) << colour.name().toStdString();
    EXPECT_GT(swatch.y(), previousRow);
    previousRow = swatch.y();
    bool text = false;
    // Text is looked for from 3 px right of the swatch, over the 10 rows starting at the swatch's
    // top.
    for (int x = swatch.x() + 3; x < image.width() && !text; ++x) {
      for (int y = swatch.y(); y < swatch.y() + 10 && !text; ++y) text = Dark(image.pixel(x, y));
    }
    EXPECT_TRUE(text) << colour.name().toStdString();
  }
}

// Four classes × four groupings × three 3D settings make 48 charts with NaN, ±max and zero values,
// and each must still give a non-null image. A 0×0 request must give a null image, and a 3×2
// request must not.
TEST_F(ChartWidgetTest, EveryStylePaintsEvenFromBadValues) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double max = std::numeric_limits<double>::max();
  for (SeriesClass seriesClass : {SeriesClass::Bar, SeriesClass::Pie, SeriesClass::Area, SeriesClass::Line}) {
    for (BarGrouping grouping : {BarGrouping::None, BarGrouping::Side, BarGrouping::Stacked, BarGrouping::Stacked100}) {
      ChartSeries a = Series(seriesClass, {nan, max, -max, 3, 0}, {{255, 0, 0}});
      ChartSeries b = Series(seriesClass, {1, 2}, {{0, 0, 255}});
      a.grouping = b.grouping = grouping;
      a.marksVisible = true;
      ChartView view;
      view.title = {"Naslov"};
      view.series = {&a, &b};
      for (const Chart3DSettings& settings : {Chart3DSettings{.enabled = false}, Chart3DSettings{},
                                              Chart3DSettings{.rotation = 270, .elevation = 270}}) {
        EXPECT_FALSE(Paint(view, settings).isNull());
        widget_.SetView(&view);
        EXPECT_TRUE(widget_.ToImage(QSize(0, 0)).isNull());
        EXPECT_FALSE(widget_.ToImage(QSize(3, 2)).isNull());
      }
    }
  }
}

TEST_F(ChartWidgetTest, WithoutAViewOnlyTheBackgroundIsDrawn) {
  widget_.SetView(nullptr);
  // With no view, every pixel must be pure white.
  const QImage image = widget_.ToImage(QSize(50, 40));
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255));
  }
}

class ChartExportTest : public ChartWidgetTest {
 protected:
  // The widget points at view_, which points at series_, so all three live as long as the fixture.
  // The non-ASCII title checks that text reaches the SVG as UTF-8.
  ChartExportTest() {
    series_ = Series(SeriesClass::Bar, {50, 100}, {{255, 0, 0}, {0, 0, 255}});
    view_.title = {"Trošak (Kuna)"};
    view_.series = {&series_};
    widget_.SetView(&view_);
  }
  ChartSeries series_;
  ChartView view_;
};

TEST_F(ChartExportTest, SvgHoldsTheChartsShapesAndTexts) {
  const QString svg = QString::fromUtf8(widget_.ToSvg(kSize));
  EXPECT_TRUE(svg.contains(QLatin1String("<svg")));
  // Both bar colours must appear in the SVG as hex values.
  EXPECT_TRUE(svg.contains(QLatin1String("#ff0000")));
  EXPECT_TRUE(svg.contains(QLatin1String("#0000ff")));
  EXPECT_TRUE(svg.contains(QStringLiteral("Trošak (Kuna)")));
}

TEST_F(ChartExportTest, SavesByExtension) {
  QTemporaryDir dir;
  // The upper-case ".PNG" must still be accepted as PNG at kSize.
  const QString png = dir.filePath("chart.PNG");
  ASSERT_TRUE(widget_.SaveToFile(png));
  EXPECT_EQ(QImage(png).size(), kSize);
  ASSERT_TRUE(widget_.SaveToFile(dir.filePath("chart.svg")));
  QFile svg(dir.filePath("chart.svg"));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  EXPECT_TRUE(svg.readAll().contains("<svg"));
  ASSERT_TRUE(widget_.SaveToFile(dir.filePath("chart.pdf")));
  QFile pdf(dir.filePath("chart.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  // A PDF file begins with the "%PDF-" signature.
  EXPECT_TRUE(pdf.read(5) == "%PDF-");
  // Refused: an unknown kind, a folder that does not exist.
  EXPECT_FALSE(widget_.SaveToFile(dir.filePath("chart.bmpx")));
  EXPECT_FALSE(QFile::exists(dir.filePath("chart.bmpx")));
  EXPECT_FALSE(widget_.SaveToFile(dir.filePath("missing/chart.png")));
}

TEST_F(ChartExportTest, CopiesImageAndSvgInOneClipboardEntry) {
  widget_.CopyToClipboard();
  // The image and the SVG must come from the same clipboard entry.
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(data->hasImage());
  const QImage image = qvariant_cast<QImage>(data->imageData());
  EXPECT_EQ(image.size(), kSize);
  // A blue bar taller than 100 px shows the copied image is the painted chart and not a blank one.
  EXPECT_EQ(TallestColumn(image, Qt::blue).Height() > 100, true);
  ASSERT_TRUE(data->hasFormat("image/svg+xml"));
  EXPECT_TRUE(data->data("image/svg+xml").contains("<svg"));
}

TEST_F(ChartWidgetTest, MouseDragTurnsTheViewThroughTheChartClass) {
  TChartClass charts;
  charts.SetChart(kMainChartIndex, &widget_);
  QObject::connect(&widget_, &ChartWidget::rotateBegun,
                   [&](QPoint p) { charts.BeginRotate(kMainChartIndex, p.x(), p.y()); });
  QObject::connect(&widget_, &ChartWidget::rotateMoved,
                   [&](QPoint p) { charts.Rotate(kMainChartIndex, p.x(), p.y()); });
  QObject::connect(&widget_, &ChartWidget::rotateEnded, [&] { charts.EndRotate(); });
  // The spy counts rotateEnded signals so the single release can be checked.
  QSignalSpy ended(&widget_, &ChartWidget::rotateEnded);
  // Every event names the left button as its trigger, with the held buttons given apart, and is
  // delivered at once through sendEvent.
  auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, widget_.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget_, &event);
  };
  send(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
  send(QEvent::MouseMove, {50, 30}, Qt::LeftButton);
  // A drag of 40 px right and 20 px down gives rotation 360, the top of its range, and elevation
  // 338.
  EXPECT_EQ(widget_.Rotation(), 360);  // 350 + 20 + ... kept at 360
  EXPECT_EQ(widget_.Elevation(), 338);
  // The move to (-90, 300) brings rotation to 300 and elevation down to 270, the bottom of its
  // range.
  send(QEvent::MouseMove, {-90, 300}, Qt::LeftButton);
  EXPECT_EQ(widget_.Rotation(), 300);
  EXPECT_EQ(widget_.Elevation(), 270);
  // Releasing with no button held must end the turn once and leave the chart class no longer
  // rotating.
  send(QEvent::MouseButtonRelease, {-90, 300}, Qt::NoButton);
  EXPECT_EQ(ended.size(), 1);
  EXPECT_FALSE(charts.IsRotating());
}

TEST_F(ChartWidgetTest, ViewSettingsAreKeptInRange) {
  // Rotation 100 is raised to 270 and elevation 1000 is cut to 360.
  widget_.SetRotation(100);
  widget_.SetElevation(1000);
  EXPECT_EQ(widget_.Rotation(), 270);
  EXPECT_EQ(widget_.Elevation(), 360);
  // Zoom 0 is raised to 10, depth 900 is cut to 100, and elevation 300 is already in range and
  // stays.
  widget_.SetSettings3D({.rotation = -5, .elevation = 300, .zoomPercent = 0, .depthPercent = 900});
  EXPECT_EQ(widget_.Settings3D(),
            (Chart3DSettings{.rotation = 270, .elevation = 300, .zoomPercent = 10, .depthPercent = 100}));
  widget_.Set3D(false);
  EXPECT_FALSE(widget_.Is3D());
}

}  // namespace
}  // namespace tarimetar
