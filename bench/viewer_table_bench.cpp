// The viewer's connection table on a synthetic log of 1,000,000 connections
// (the whole log as the period): filling and painting the table, a period
// change to the repainted table, sorting by a column, and scrolling from the
// first row to the last (the slowest frame). Each beside a floor: a plain
// loop over the same records computing the same sums and maxima, and a
// repaint of the table where nothing moved.
//
// Runs under Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
// --small uses 1,000 connections (for CI, so the benchmark keeps working).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <string>

#include "domain/viewer/connection_cont.h"
#include "gui/viewer/table/connection_table_panel.h"
#include "storage/connection_log.h"
#include "bench/small_flag.h"

namespace tarimetar {
namespace {

std::size_t gCount = 1'000'000;

void WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// Connections of 1 to 60 minutes one after another from 2000 on, 12 types,
// a transfer record each; written to files and loaded as the viewer does.
struct Fixture {
  std::string dir;
  std::unique_ptr<STRConnectionCont> container = std::make_unique<STRConnectionCont>();
  DateTime monthStart = 0;

  Fixture() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tarimetar-table-XXXXXX";
    dir = ::mkdtemp(pattern.data()) ? pattern + "/" : "/tmp/";
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    const double minute = 1.0 / 1440;
    std::string log, transfers;
    DateTime start = EncodeDate(2000, 1, 1);
    for (std::size_t i = 0; i < gCount; ++i) {
      LogRecord record;
      record.start = start;
      record.end = start + (1 + 59 * unit(random)) * minute;
      record.cost = (record.end - start) * 1440 * 0.19;
      record.impulses = static_cast<std::int32_t>((record.end - start) * 480) + 1;
      record.SetNameUtf8("Vrsta " + std::to_string(i % 12));
      const auto logBytes = EncodeLogRecord(record);
      log.append(reinterpret_cast<const char*>(logBytes.data()), logBytes.size());
      const auto received = static_cast<std::uint32_t>(unit(random) * 8e6);
      const auto transferBytes = EncodeTransferRecord({start, received, received / 8, 49333});
      transfers.append(reinterpret_cast<const char*>(transferBytes.data()), transferBytes.size());
      start = record.end + unit(random) * 60 * minute;
    }
    WriteFile(dir + "veza.dat", log);
    WriteFile(dir + "veza.stt", transfers);
    if (!container->Load(dir + "veza.dat", dir + "veza.stt", 24)) std::fprintf(stderr, "no load\n");
    container->SetPeriod(-60000, 60000);
    const DateTimeParts last = DecodeDateTime(container->GetLastEnd());
    monthStart = EncodeDate(last.year, last.month, 1);
  }
  ~Fixture() {
    if (std::system(("rm -rf '" + dir + "'").c_str()) != 0) std::fprintf(stderr, "rm failed\n");
  }
  void WholeLog() const { container->SetPeriod(-60000, 60000); }
};

Fixture& Log() {
  static Fixture fixture;
  return fixture;
}

// The panel shown at a usual size on the offscreen screen.
ConnectionTablePanel& Panel() {
  static ConnectionTablePanel* panel = [] {
    auto* made = new ConnectionTablePanel;
    made->resize(960, 320);
    made->show();
    QApplication::processEvents();
    return made;
  }();
  return *panel;
}

// Lays out what changed (scroll bar ranges after a fill) and paints the
// table's visible cells now, as the screen would show them.
void Repaint() {
  QTableView* table = Panel().Table();
  table->doItemsLayout();
  table->viewport()->repaint();
}

void BM_TableFillAndPaint(benchmark::State& state) {
  Log().WholeLog();
  for (auto _ : state) {
    Panel().Fill(*Log().container);
    Repaint();
  }
  state.counters["rows"] = static_cast<double>(Log().container->Connections().size());
}
BENCHMARK(BM_TableFillAndPaint)->Unit(benchmark::kMillisecond);

// Floor: the sums and maxima of the summary rows in one plain pass.
void BM_FloorSummaryLoop(benchmark::State& state) {
  const auto records = Log().container->Connections();
  for (auto _ : state) {
    double length = 0, cost = 0, received = 0, sent = 0, speed = 0, maxRate = 0;
    long long impulses = 0;
    for (const ConnectionRecord& c : records) {
      const double days = c.End - c.Start;
      length += days, cost += c.Cost, received += c.Received, sent += c.Sent, speed += c.Speed;
      impulses += c.Impulses;
      maxRate = std::max(maxRate, c.Received / 1024.0 / (days * 86400));
    }
    benchmark::DoNotOptimize(length + cost + received + sent + speed + maxRate);
    benchmark::DoNotOptimize(impulses);
  }
}
BENCHMARK(BM_FloorSummaryLoop)->Unit(benchmark::kMillisecond);

// The table's part of a period change: the container's new period, the
// table filled and painted. Alternates between the latest month and the
// whole log, so every iteration is a real change.
void BM_PeriodChangeToPaintedTable(benchmark::State& state) {
  const Fixture& log = Log();
  const bool whole = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (whole) log.container->SetPeriod(log.monthStart, 60000);
    else log.WholeLog();
    Panel().Fill(*log.container);
    Repaint();
    state.ResumeTiming();
    if (whole) log.WholeLog();
    else log.container->SetPeriod(log.monthStart, 60000);
    Panel().Fill(*log.container);
    Repaint();
  }
}
BENCHMARK(BM_PeriodChangeToPaintedTable)->Arg(0)->Arg(1)->ArgName("whole")
    ->Unit(benchmark::kMillisecond);

// Floor of a period change: the container's recomputation alone.
void BM_FloorSetPeriodOnly(benchmark::State& state) {
  const Fixture& log = Log();
  for (auto _ : state) {
    state.PauseTiming();
    log.container->SetPeriod(log.monthStart, 60000);
    state.ResumeTiming();
    log.WholeLog();
  }
}
BENCHMARK(BM_FloorSetPeriodOnly)->Unit(benchmark::kMillisecond);

// A header click on the cost column of the whole log.
void BM_SortByCost(benchmark::State& state) {
  Log().WholeLog();
  Panel().Fill(*Log().container);
  bool descending = false;
  for (auto _ : state) {
    Panel().Table()->sortByColumn(5, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    Repaint();
    descending = !descending;
  }
  Panel().Table()->sortByColumn(-1, Qt::AscendingOrder);
}
BENCHMARK(BM_SortByCost)->Unit(benchmark::kMillisecond);

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Scrolling: the first 300 pages one by one, then 1,000 jumps evenly to the
// end, each painted; slowest_ms is the slowest frame on the clock,
// slowest_cpu_ms the slowest in this thread's processor time (what the
// frame costs when the machine is shared).
void BM_ScrollEndToEnd(benchmark::State& state) {
  Log().WholeLog();
  Panel().Fill(*Log().container);
  Repaint();
  QScrollBar* bar = Panel().Table()->verticalScrollBar();
  double slowest = 0;
  double slowestCpu = 0;
  std::size_t frames = 0;
  for (auto _ : state) {
    const int maximum = bar->maximum();
    const int page = std::max(1, bar->pageStep());
    const auto frame = [&](int value) {
      const auto begun = std::chrono::steady_clock::now();
      const double begunCpu = ThreadCpuMs();
      bar->setValue(value);
      Repaint();
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - begun;
      slowest = std::max(slowest, took.count());
      slowestCpu = std::max(slowestCpu, ThreadCpuMs() - begunCpu);
      ++frames;
    };
    for (int k = 0; k < 300 && k * page <= maximum; ++k) frame(k * page);
    for (int k = 0; k <= 1000; ++k) frame(static_cast<int>(static_cast<long long>(maximum) * k / 1000));
  }
  state.counters["slowest_ms"] = slowest;
  state.counters["slowest_cpu_ms"] = slowestCpu;
  state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_ScrollEndToEnd)->Unit(benchmark::kMillisecond)->Iterations(1);

// Floor of a frame: a repaint where nothing moved.
void BM_FloorRepaintInPlace(benchmark::State& state) {
  Log().WholeLog();
  Panel().Fill(*Log().container);
  for (auto _ : state) Repaint();
}
BENCHMARK(BM_FloorRepaintInPlace)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarimetar

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (tarimetar::TakeSmallFlag(argc, argv)) tarimetar::gCount = 1000;
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
