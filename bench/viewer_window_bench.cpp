// The statistics viewer's window on a realistic ten-year log of about a
// million connections: from nothing to the first painted window, and from a
// change of kind or period to the repainted chart. Beside each, a floor: the
// plainest program doing the same essential work (read and decode the log,
// sum it into a few buckets, paint that many bars into an image of the
// chart's size).
//
// --small uses about 1,200 connections (for CI). Runs offscreen.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <array>
#include <map>

#include "gui/viewer/period/period_selector.h"
#include "gui/viewer/viewer_window.h"
#include "gui/widgets/chart/chart_widget.h"
#include "platform/fakes/fakes.h"
#include "storage/connection_log.h"
#include "tests/app/viewer/viewer_fakes.h"
#include "tests/support/consumption_log.h"
#include "bench/small_flag.h"

namespace tarimetar {
namespace {

// Read only when LogFile first builds the log. main lowers it to 10 for --small before any
// benchmark runs.
int gPerMonth = 8334;  // 10 years x 12 months: about 1,000,000 connections

// Builds the log on the first call and returns its path. The static TempDir keeps the directory
// alive for every later benchmark.
const std::string& LogFile() {
  static testing::TempDir dir;
  static const std::string path = [] {
    testing::WriteLog(dir.Path(), testing::GenerateLog(2015, 10, gPerMonth));
    return LogFilePath(dir.Path());
  }();
  return path;
}

// language and store are declared before window, so they are constructed before it and destroyed
// after it.
struct Viewer {
  testing::FakeViewerLanguage language;
  MemorySettingsStore store;
  TVAVavodivavuApp window{{language, store, "/nonexistent/", true, "", "", {}}};
};

// grab renders the widget at once, so the image reflects a finished paint.
QImage PaintChart(ChartWidget& chart) { return chart.grab().toImage(); }

// A new window per iteration: construction, FormCreate with its load, show and a full grab are all
// timed. It is capped at three iterations at registration, since each one is slow.
void BM_StartToFirstPaintedWindow(benchmark::State& state) {
  const std::string& log = LogFile();
  for (auto _ : state) {
    Viewer viewer;
    viewer.window.resize(1000, 700);
    viewer.window.FormCreate(log);
    viewer.window.show();
    benchmark::DoNotOptimize(viewer.window.grab());
  }
}

void BM_KindChangeToRepaintedChart(benchmark::State& state) {
  Viewer viewer;
  viewer.window.resize(1000, 700);
  viewer.window.FormCreate(LogFile());
  viewer.window.show();
  auto* kinds = viewer.window.findChild<QComboBox*>(QStringLiteral("cbStatTypes"));
  int kind = 0;
  for (auto _ : state) {
    // Cycles through 1, 2, 3, 0 and on, so every iteration is a real change of kind.
    kind = (kind + 1) % 4;
    kinds->setCurrentIndex(kind);
    benchmark::DoNotOptimize(PaintChart(*viewer.window.VisibleChart()));
  }
}

void BM_PeriodChangeToRepaintedChart(benchmark::State& state) {
  Viewer viewer;
  viewer.window.resize(1000, 700);
  viewer.window.FormCreate(LogFile());
  viewer.window.show();
  auto* period = viewer.window.findChild<PeriodSelector*>();
  int range = 0;
  for (auto _ : state) {
    range = (range + 1) % 5;  // the month, 30, 15, 7 days, the whole log
    period->SelectQuickRange(range, true);
    benchmark::DoNotOptimize(PaintChart(*viewer.window.VisibleChart()));
  }
}

// Floors.
QImage PaintBars(const double* values, int count) {
  QImage image(760, 330, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Starting at 1 keeps the scale finite when every value is zero. For values 2 and 4, top is 4:
  // the bars are 300 wide at x 20 and 380, and rise 150 and 300 from the baseline at 320.
  double top = 1;
  for (int i = 0; i < count; ++i) top = std::max(top, values[i]);
  for (int i = 0; i < count; ++i) {
    painter.fillRect(QRectF(20 + i * 720.0 / count, 320 - 300 * values[i] / top, 600.0 / count,
                            300 * values[i] / top),
                     Qt::red);
  }
  return image;
}

// Everything is timed: reading the file, decoding every record, summing the length per type name
// and painting one bar per type.
void BM_FloorStart(benchmark::State& state) {
  const std::string& log = LogFile();
  for (auto _ : state) {
    std::FILE* file = std::fopen(log.c_str(), "rb");
    std::string bytes;
    std::array<char, 1 << 16> block{};
    for (std::size_t n; (n = std::fread(block.data(), 1, block.size(), file)) > 0;) bytes.append(block.data(), n);
    std::fclose(file);
    // The map is ordered by name, so the bars come in name order; std::less<> allows lookups
    // without building a std::string key.
    std::map<std::string, double, std::less<>> byType;
    for (std::size_t at = 0; at + kLogRecordSize <= bytes.size(); at += kLogRecordSize) {
      const LogRecord record = DecodeLogRecord(reinterpret_cast<const unsigned char*>(bytes.data() + at));
      byType[std::string(reinterpret_cast<const char*>(record.nameBytes.data()), record.nameLength)] +=
          record.end - record.start;
    }
    std::vector<double> values;
    for (const auto& [name, time] : byType) values.push_back(time);
    benchmark::DoNotOptimize(PaintBars(values.data(), static_cast<int>(values.size())));
  }
}

// Reads and decodes the log once, outside the timing. Each iteration only sums into 24 buckets and
// paints, like a change that does not reread the file.
void BM_FloorChange(benchmark::State& state) {
  std::vector<LogRecord> records;
  {
    std::FILE* file = std::fopen(LogFile().c_str(), "rb");
    std::string bytes;
    std::array<char, 1 << 16> block{};
    for (std::size_t n; (n = std::fread(block.data(), 1, block.size(), file)) > 0;) bytes.append(block.data(), n);
    std::fclose(file);
    records = DecodeLogRecords(bytes);
  }
  for (auto _ : state) {
    std::array<double, 24> hours{};
    for (const LogRecord& record : records) {
      // Each record goes whole to the hour of its start, without being split at full hours.
      hours[static_cast<std::size_t>(HourOf(record.start)) % 24] += record.end - record.start;
    }
    benchmark::DoNotOptimize(PaintBars(hours.data(), 24));
  }
}

// Benchmarks run in registration order. The two start benchmarks are capped at three iterations.
BENCHMARK(BM_StartToFirstPaintedWindow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FloorStart)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KindChangeToRepaintedChart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeriodChangeToRepaintedChart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorChange)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarimetar

int main(int argc, char** argv) {
  // Must be set before QApplication is constructed, since the platform plugin is chosen then.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (tarimetar::TakeSmallFlag(argc, argv)) tarimetar::gPerMonth = 10;
  // Must exist before any benchmark builds a widget.
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
