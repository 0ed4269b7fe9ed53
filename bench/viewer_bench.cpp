// The statistics viewer's data engine on synthetic logs of 10,000, 100,000
// and 1,000,000 connections over ten years (synthetic_log.h), in order and
// nearly sorted: loading, period changes and chart building, beside a floor
// that reads both files, parses, sorts, joins and sums the connections into
// 24 hour buckets per type (stats_floor.h), and a period change beside a
// plain in-memory sum of every connection per type.
//
// --small runs every benchmark on 1,000 connections only (for CI, so the
// benchmark stays built and working). Files go to a fresh directory under
// $TMPDIR (default /tmp).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/stats_floor.h"
#include "bench/synthetic_log.h"
#include "storage/connection_log.h"
#include "domain/viewer/chart_builder.h"
#include "domain/viewer/connection_cont.h"
#include "bench/small_flag.h"

namespace tarimetar {
namespace {

// Owns the directory the synthetic files are written to. The path keeps a trailing slash so
// callers can append file names directly.
class BenchDir {
 public:
  BenchDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tarimetar-viewer-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so pattern holds the created name after the call. If
    // it fails, the files go to /tmp/.
    path_ = ::mkdtemp(pattern.data()) ? pattern + "/" : "/tmp/";
  }
  // Removes the directory and its contents through the shell. The single quotes keep a path with
  // spaces as one argument.
  ~BenchDir() {
    if (std::system(("rm -rf '" + path_ + "'").c_str()) != 0) std::fprintf(stderr, "rm failed\n");
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Created on first use, so the directory exists only once a benchmark makes a log. It is destroyed
// at program exit, after all runs.
BenchDir& Dir() {
  static BenchDir dir;
  return dir;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// log and transfers hold file paths, not bytes. logBytes is the log file's size, the divisor of
// BM_Load's model/file counter.
struct SyntheticLog {
  std::string log;
  std::string transfers;
  std::size_t logBytes = 0;
  DateTime monthStart = 0;
  DateTime monthEnd = 0;
};

// Shape 0: in order; shape 1: nearly sorted (synthetic_log.h).
SyntheticLog MakeLog(std::size_t count, bool nearlySorted) {
  const bench::SyntheticFiles files = bench::MakeSyntheticLog(count, nearlySorted);
  // Count and shape both go into the name, so in-order and nearly sorted files of one size sit
  // side by side.
  const std::string name = "veza" + std::to_string(count) + (nearlySorted ? "n" : "");
  SyntheticLog made;
  made.log = Dir().Path() + name + ".dat";
  made.transfers = Dir().Path() + name + ".stt";
  made.logBytes = files.log.size();
  WriteFile(made.log, files.log);
  WriteFile(made.transfers, files.transfers);
  made.monthStart = EncodeDate(2005, 6, 1);
  // One second before 1 July 2005 begins, with days as the unit (a second is 1.0 / 86400), so the
  // period covers all of June.
  made.monthEnd = EncodeDate(2005, 6, 30) + 1 - 1.0 / 86400;
  return made;
}

// Caches each (count, shape) log for the whole process, so it is generated and written once,
// before the timed loop of the first benchmark that needs it. std::map keeps returned references
// valid when later logs are added. Any nonzero shape means nearly sorted.
const SyntheticLog& LogOf(std::size_t count, std::int64_t shape = 0) {
  static std::map<std::pair<std::size_t, bool>, SyntheticLog> logs;
  const std::pair key{count, shape != 0};
  auto found = logs.find(key);
  if (found == logs.end()) found = logs.emplace(key, MakeLog(count, shape != 0)).first;
  return found->second;
}

// range(0) is the connection count and range(1) the shape, in the order Register's Args pairs give
// them.
const SyntheticLog& LogOf(const benchmark::State& state) {
  return LogOf(static_cast<std::size_t>(state.range(0)), state.range(1));
}

const char* ShapeLabel(const benchmark::State& state) {
  return state.range(1) != 0 ? "nearly sorted" : "in order";
}

// A failed load is only reported; the returned container is used anyway.
std::unique_ptr<STRConnectionCont> Loaded(const SyntheticLog& log) {
  auto cont = std::make_unique<STRConnectionCont>();
  if (!cont->Load(log.log, log.transfers, 24)) std::fprintf(stderr, "Load failed\n");
  return cont;
}

// --- The floor (stats_floor.h) ----------------------------------------------

void BM_Floor(benchmark::State& state) {
  const SyntheticLog& log = LogOf(state);
  for (auto _ : state) benchmark::DoNotOptimize(bench::FloorHours(log.log, log.transfers));
  state.SetLabel(std::string(ShapeLabel(state)) + ": read both, parse, sort, join, hours");
}

// --- The engine -------------------------------------------------------------

void BM_Load(benchmark::State& state) {
  const SyntheticLog& log = LogOf(state);
  std::size_t modelBytes = 0;
  for (auto _ : state) {
    STRConnectionCont cont;
    benchmark::DoNotOptimize(cont.Load(log.log, log.transfers, 24));
    // Kept from the last iteration; every iteration loads the same files.
    modelBytes = cont.MemoryBytes();
  }
  // Model memory per byte of log file. A value of 2.0 would mean the loaded container takes twice
  // the file's size.
  state.counters["model/file"] =
      static_cast<double>(modelBytes) / static_cast<double>(log.logBytes);
  state.counters["modelMB"] = static_cast<double>(modelBytes) / 1e6;
  state.SetLabel(ShapeLabel(state));
}

void BM_LoadLogOnly(benchmark::State& state) {
  const SyntheticLog& log = LogOf(state);
  for (auto _ : state) {
    STRConnectionCont cont;
    // No file is written under this name, so the load runs as if the transfer file were missing.
    benchmark::DoNotOptimize(cont.Load(log.log, log.log + ".none", 24));
  }
  state.SetLabel("without the transfer file");
}

void BM_LoadAndSetPeriodWhole(benchmark::State& state) {
  const SyntheticLog& log = LogOf(state);
  for (auto _ : state) {
    STRConnectionCont cont;
    // The load is inside the timed loop here, so this measures the load plus the first
    // whole-period change.
    cont.Load(log.log, log.transfers, 24);
    cont.SetPeriod(cont.GetFirstStart(), cont.GetLastEnd());
    benchmark::DoNotOptimize(cont.GetByConnections(nullptr));
  }
  state.SetLabel(ShapeLabel(state));
}

void BM_SetPeriodWhole(benchmark::State& state) {
  const auto cont = Loaded(LogOf(state));
  for (auto _ : state) {
    // The same whole period every time, on a container loaded once outside the loop.
    cont->SetPeriod(cont->GetFirstStart(), cont->GetLastEnd());
    benchmark::DoNotOptimize(cont->GetByConnections(nullptr));
  }
}

void BM_SetPeriodMonth(benchmark::State& state) {
  const SyntheticLog& log = LogOf(state);
  const auto cont = Loaded(log);
  for (auto _ : state) {
    cont->SetPeriod(log.monthStart, log.monthEnd);
    benchmark::DoNotOptimize(cont->GetByConnections(nullptr));
  }
  const ConnectionRange range = cont->GetPeriodRange();
  // How many connections the June 2005 period covered, taken after the last SetPeriod.
  state.counters["connections"] = static_cast<double>(range.last - range.first);
}

// The floor of a period change: every loaded connection summed whole into
// one accumulator per type, in memory, without clipping or splitting it.
void BM_SetPeriodFloor(benchmark::State& state) {
  const auto cont = Loaded(LogOf(state));
  struct Sums {
    double time = 0, cost = 0, received = 0, sent = 0;
    std::uint32_t impulses = 0, count = 0;
  };
  for (auto _ : state) {
    // Allocated inside the loop, so every pass starts from zero sums and the allocation is timed
    // too. NameId indexes it directly.
    std::vector<Sums> byName(static_cast<std::size_t>(cont->GetNameCount()));
    for (const ConnectionRecord& c : cont->Connections()) {
      Sums& s = byName[c.NameId];
      s.time += c.End - c.Start;
      s.cost += c.Cost;
      s.impulses += static_cast<std::uint32_t>(c.Impulses);
      s.received += c.Received;
      s.sent += c.Sent;
      ++s.count;
    }
    benchmark::DoNotOptimize(byName.data());
  }
  state.SetLabel("one sum per type, no splitting");
}

// Every type selected, the whole log as the period, for kinds 0..3.
void BM_Build(benchmark::State& state) {
  // Here range(0) is the kind and range(1) the size, the reverse of the other benchmarks. The
  // shape is always in order.
  const auto cont = Loaded(LogOf(static_cast<std::size_t>(state.range(1))));
  cont->SetPeriod(cont->GetFirstStart(), cont->GetLastEnd());
  TStatistics chart(*cont);
  chart.SetPeriod(Trunc(cont->GetFirstStart()), Trunc(cont->GetLastEnd()));
  chart.SetKind(static_cast<int>(state.range(0)));
  // Selects every loaded type by name, so Build covers all connections.
  for (int i = 0; i < cont->GetNameCount(); ++i) chart.AddSelectedName(cont->GetName(i).c_str());
  for (auto _ : state) benchmark::DoNotOptimize(chart.Build());
}

// Registration happens at run time because the sizes depend on --small. Each benchmark except
// BM_Build runs every size twice: once in order (shape 0) and once nearly sorted (shape 1).
void Register(const std::vector<std::int64_t>& sizes) {
  // Every size in order and nearly sorted.
  const auto each = [&](benchmark::internal::Benchmark* b) {
    for (const std::int64_t size : sizes) b->Args({size, 0})->Args({size, 1});
    // UseRealTime reports wall time rather than this thread's processor time.
    b->Unit(benchmark::kMillisecond)->UseRealTime();
  };
  each(benchmark::RegisterBenchmark("BM_Floor", BM_Floor));
  each(benchmark::RegisterBenchmark("BM_Load", BM_Load));
  each(benchmark::RegisterBenchmark("BM_LoadLogOnly", BM_LoadLogOnly));
  each(benchmark::RegisterBenchmark("BM_LoadAndSetPeriodWhole", BM_LoadAndSetPeriodWhole));
  each(benchmark::RegisterBenchmark("BM_SetPeriodFloor", BM_SetPeriodFloor));
  each(benchmark::RegisterBenchmark("BM_SetPeriodWhole", BM_SetPeriodWhole));
  each(benchmark::RegisterBenchmark("BM_SetPeriodMonth", BM_SetPeriodMonth));
  auto* build = benchmark::RegisterBenchmark("BM_Build", BM_Build);
  for (int kind = 0; kind <= 3; ++kind) {
    for (const std::int64_t size : sizes) build->Args({kind, size});
  }
  // The size argument gets an empty name, so only kind is labelled in the result names.
  build->ArgNames({"kind", ""})->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace
}  // namespace tarimetar

int main(int argc, char** argv) {
  // --small must leave argv before benchmark::Initialize. Otherwise ReportUnrecognizedArguments
  // would reject it and main would return 1.
  const bool small = tarimetar::TakeSmallFlag(argc, argv);
  // Registration must come before RunSpecifiedBenchmarks. --small registers 1,000 connections for
  // CI; otherwise three sizes are registered.
  tarimetar::Register(small ? std::vector<std::int64_t>{1000}
                            : std::vector<std::int64_t>{10000, 100000, 1000000});
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
