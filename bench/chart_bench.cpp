// Redrawing the statistics chart: a full chart (walls, axes, labels, lit 3D
// boxes or ribbons, marks, legend, title) painted into an 800 x 500 image,
// for the busiest charts the viewer builds: 31 days x 5 types as bars,
// 24 hours x 5 types as areas and lines, 20 types as a pie. The floor
// paints the same number of plain filled rectangles into the same image.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>
#include <vector>

#include "gui/widgets/chart/chart_widget.h"

namespace tarimetar {
namespace {

// Logical size of the widget and the target rectangle; the image is this size times the pixel
// ratio.
const QSize kSize(800, 500);

// series owns the heap-allocated series and view holds raw pointers to them, so the view is only
// valid while the Chart lives.
struct Chart {
  std::vector<std::unique_ptr<ChartSeries>> series;
  ChartView view;
};

Chart MakeChart(SeriesClass seriesClass, int seriesCount, int points, BarGrouping grouping) {
  Chart chart;
  chart.view.title = {"Vrijeme na vezi (sati) 1.3.2005 - 31.3.2005"};
  for (int s = 0; s < seriesCount; ++s) {
    auto series = std::make_unique<ChartSeries>();
    series->seriesClass = seriesClass;
    series->title = "Veza " + std::to_string(s);
    // Pie series get no series colour; each point carries its own palette colour.
    if (seriesClass != SeriesClass::Pie) series->colour = PaletteColour(s);
    series->grouping = grouping;
    series->autoMarkPosition = true;
    series->marksStyle = seriesClass == SeriesClass::Pie ? MarksStyle::Percent : MarksStyle::Value;
    for (int i = 0; i < points; ++i) {
      // Values vary by point and series and stay in 1.0 to about 8.33: for i = 2 and s = 1, (14 +
      // 13) % 23 = 4, which gives 1 + 4/3 ≈ 2.33.
      series->points.push_back({1.0 + (i * 7 + s * 13) % 23 / 3.0, std::to_string(i + 1) + ".3.2005",
                                PaletteColour(i)});
    }
    chart.view.series.push_back(series.get());
    chart.series.push_back(std::move(series));
  }
  return chart;
}

// The widget is set up once outside the timed loop, so each iteration measures only the Render
// call into the image.
void PaintChart(benchmark::State& state, const Chart& chart, bool threeD, qreal ratio = 1.0) {
  ChartWidget widget;
  widget.resize(kSize);
  widget.SetView(&chart.view);
  widget.Set3D(threeD);
  // With a ratio of 2.0 the image is 1600 x 1000 pixels, while the device pixel ratio keeps the
  // drawing in 800 x 500 logical coordinates.
  QImage image(kSize * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  for (auto _ : state) {
    QPainter painter(&image);
    widget.Render(painter, QRectF(QPointF(0, 0), QSizeF(kSize)));
    // Ending the painter before DoNotOptimize makes all drawing finish inside the timed iteration.
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}

void BM_Bars3D(benchmark::State& state) {
  PaintChart(state, MakeChart(SeriesClass::Bar, 5, 31, BarGrouping::Side), true);
}
void BM_Bars3DAt200Percent(benchmark::State& state) {
  PaintChart(state, MakeChart(SeriesClass::Bar, 5, 31, BarGrouping::Side), true, 2.0);
}
void BM_Bars2D(benchmark::State& state) {
  PaintChart(state, MakeChart(SeriesClass::Bar, 5, 31, BarGrouping::Side), false);
}
void BM_BarsBehind3D(benchmark::State& state) {
  // BarGrouping::None gives bars placed one behind another rather than side by side.
  PaintChart(state, MakeChart(SeriesClass::Bar, 5, 31, BarGrouping::None), true);
}
void BM_Area3D(benchmark::State& state) {
  PaintChart(state, MakeChart(SeriesClass::Area, 5, 24, BarGrouping::None), true);
}
void BM_Line3D(benchmark::State& state) {
  PaintChart(state, MakeChart(SeriesClass::Line, 5, 24, BarGrouping::None), true);
}
void BM_Pie3D(benchmark::State& state) {
  PaintChart(state, MakeChart(SeriesClass::Pie, 1, 20, BarGrouping::None), true);
}

// The floor: as many plain filled rectangles as the bar chart has bars.
void BM_FloorRectangles(benchmark::State& state) {
  QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
  // 155 rectangles, one per bar of the 5-series, 31-point bar chart.
  const int count = 5 * 31;
  for (auto _ : state) {
    QPainter painter(&image);
    // Clearing to white each iteration keeps the floor comparable to a full chart repaint.
    image.fill(Qt::white);
    for (int i = 0; i < count; ++i) {
      // Bars stand on y = 480 with heights (i * 37) % 400; x steps by 4.8, so the last bar starts
      // at 20 + 154 * 4.8 = 759.2, inside 800.
      painter.fillRect(QRectF(20 + i * 4.8, 480 - (i * 37) % 400, 4, (i * 37) % 400),
                       QColor::fromRgb(PaletteColour(i % 5).red, 0, 0));
    }
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}

BENCHMARK(BM_FloorRectangles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bars2D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bars3D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bars3DAt200Percent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarsBehind3D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Area3D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Line3D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pie3D)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarimetar

int main(int argc, char** argv) {
  // The offscreen platform lets QApplication start without a display, unless the caller already
  // chose a platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The QApplication must exist before any benchmark creates a ChartWidget.
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
