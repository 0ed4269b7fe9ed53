// The statistics viewer's data engine on synthetic logs of 10,000, 100,000
// and 1,000,000 connections spread over 30 years: loading, period changes
// and chart building, beside a floor loop that only reads, parses,
// stable-sorts and sums the log into 24 hour buckets in one pass.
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
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "storage/connection_log.h"
#include "domain/viewer/chart_builder.h"
#include "domain/viewer/connection_cont.h"

namespace tarimetar {
namespace {

class BenchDir {
 public:
  BenchDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tarimetar-viewer-XXXXXX";
    path_ = ::mkdtemp(pattern.data()) ? pattern + "/" : "/tmp/";
  }
  ~BenchDir() {
    if (std::system(("rm -rf '" + path_ + "'").c_str()) != 0) std::fprintf(stderr, "rm failed\n");
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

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

struct SyntheticLog {
  std::string log;
  std::string transfers;
  std::size_t logBytes = 0;
  DateTime monthStart = 0;
  DateTime monthEnd = 0;
};

// Connections one after another from 1 January 1990 over about 30 years:
// four in five of 1 to 12 minutes, the rest up to an hour, so many cross a
// full hour and some midnight; 35 connection types; a transfer record each.
SyntheticLog MakeLog(std::size_t count) {
  std::mt19937_64 random(count);
  std::uniform_real_distribution<double> unit(0, 1);
  const double minute = 1.0 / 1440;
  const double slot = 30 * 365.25 / static_cast<double>(count);
  const double meanGap = std::max(slot - 12.4 * minute, minute / 10);
  std::exponential_distribution<double> gap(1 / meanGap);
  std::string log;
  std::string transfers;
  log.reserve(count * kLogRecordSize);
  transfers.reserve(count * kTransferRecordSize);
  std::vector<LogRecord> names(35);
  for (std::size_t k = 0; k < names.size(); ++k) {
    names[k].SetNameUtf8((k % 5 == 0 ? "Čakovec " : "Tip ") + std::to_string(k));
  }
  DateTime start = EncodeDate(1990, 1, 1);
  for (std::size_t i = 0; i < count; ++i) {
    const double length =
        (unit(random) < 0.8 ? 1 + 11 * unit(random) : 12 + 48 * unit(random)) * minute;
    LogRecord record;
    record.start = start;
    record.end = start + length;
    record.cost = length * 1440 * 0.19;
    record.impulses = static_cast<std::int32_t>(length * 1440 / 3) + 1;
    record.nameLength = names[i % names.size()].nameLength;
    record.nameBytes = names[i % names.size()].nameBytes;
    const auto logBytes = EncodeLogRecord(record);
    log.append(reinterpret_cast<const char*>(logBytes.data()), logBytes.size());
    const auto received = static_cast<std::uint32_t>(length * 1440 * 60 * 4000 * unit(random));
    const auto transferBytes = EncodeTransferRecord({start, received, received / 8, 49333});
    transfers.append(reinterpret_cast<const char*>(transferBytes.data()), transferBytes.size());
    start = record.end + gap(random);
  }
  SyntheticLog made;
  made.log = Dir().Path() + "veza" + std::to_string(count) + ".dat";
  made.transfers = Dir().Path() + "veza" + std::to_string(count) + ".stt";
  made.logBytes = log.size();
  WriteFile(made.log, log);
  WriteFile(made.transfers, transfers);
  made.monthStart = EncodeDate(2005, 6, 1);
  made.monthEnd = EncodeDate(2005, 6, 30) + 1 - 1.0 / 86400;
  return made;
}

const SyntheticLog& LogOf(std::size_t count) {
  static std::map<std::size_t, SyntheticLog> logs;
  auto found = logs.find(count);
  if (found == logs.end()) found = logs.emplace(count, MakeLog(count)).first;
  return found->second;
}

std::unique_ptr<STRConnectionCont> Loaded(const SyntheticLog& log) {
  auto cont = std::make_unique<STRConnectionCont>();
  if (!cont->Load(log.log, log.transfers, 24)) std::fprintf(stderr, "Load failed\n");
  return cont;
}

// --- The floor: read, parse, stable-sort, one pass into 24 buckets ----------

struct FloorRecord {
  double start, end, cost;
  std::int32_t impulses;
  char name[21];
};

void BM_Floor(benchmark::State& state) {
  const SyntheticLog& log = LogOf(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::string bytes(log.logBytes, '\0');
    std::FILE* file = std::fopen(log.log.c_str(), "rb");
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    std::vector<FloorRecord> records(bytes.size() / kLogRecordSize);
    for (std::size_t i = 0; i < records.size(); ++i) {
      const char* at = bytes.data() + i * kLogRecordSize;
      FloorRecord& r = records[i];
      std::memcpy(&r.start, at, 8);
      std::memcpy(&r.end, at + 8, 8);
      std::memcpy(&r.cost, at + 16, 8);
      std::memcpy(&r.impulses, at + 24, 4);
      const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(at[28]), 20);
      std::memcpy(r.name, at + 29, length);
      r.name[length] = '\0';
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const FloorRecord& a, const FloorRecord& b) { return a.start < b.start; });
    std::array<double, 24> time{};
    std::array<double, 24> cost{};
    for (const FloorRecord& r : records) {
      const auto hour = static_cast<std::size_t>((r.start - std::trunc(r.start)) * 24);
      time[hour] += r.end - r.start;
      cost[hour] += r.cost;
    }
    benchmark::DoNotOptimize(time);
    benchmark::DoNotOptimize(cost);
  }
  state.SetLabel("read + parse + stable_sort + 24 buckets");
}

// --- The engine -------------------------------------------------------------

void BM_Load(benchmark::State& state) {
  const SyntheticLog& log = LogOf(static_cast<std::size_t>(state.range(0)));
  std::size_t modelBytes = 0;
  for (auto _ : state) {
    STRConnectionCont cont;
    benchmark::DoNotOptimize(cont.Load(log.log, log.transfers, 24));
    modelBytes = cont.MemoryBytes();
  }
  state.counters["model/file"] =
      static_cast<double>(modelBytes) / static_cast<double>(log.logBytes);
  state.counters["modelMB"] = static_cast<double>(modelBytes) / 1e6;
}

void BM_LoadLogOnly(benchmark::State& state) {
  const SyntheticLog& log = LogOf(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    STRConnectionCont cont;
    benchmark::DoNotOptimize(cont.Load(log.log, log.log + ".none", 24));
  }
  state.SetLabel("without the transfer file");
}

void BM_LoadAndSetPeriodWhole(benchmark::State& state) {
  const SyntheticLog& log = LogOf(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    STRConnectionCont cont;
    cont.Load(log.log, log.transfers, 24);
    cont.SetPeriod(cont.GetFirstStart(), cont.GetLastEnd());
    benchmark::DoNotOptimize(cont.GetByConnections(nullptr));
  }
}

void BM_SetPeriodWhole(benchmark::State& state) {
  const auto cont = Loaded(LogOf(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) {
    cont->SetPeriod(cont->GetFirstStart(), cont->GetLastEnd());
    benchmark::DoNotOptimize(cont->GetByConnections(nullptr));
  }
}

void BM_SetPeriodMonth(benchmark::State& state) {
  const SyntheticLog& log = LogOf(static_cast<std::size_t>(state.range(0)));
  const auto cont = Loaded(log);
  for (auto _ : state) {
    cont->SetPeriod(log.monthStart, log.monthEnd);
    benchmark::DoNotOptimize(cont->GetByConnections(nullptr));
  }
  const ConnectionRange range = cont->GetPeriodRange();
  state.counters["connections"] = static_cast<double>(range.last - range.first);
}

// Every type selected, the whole log as the period, for kinds 0..3.
void BM_Build(benchmark::State& state) {
  const auto cont = Loaded(LogOf(static_cast<std::size_t>(state.range(1))));
  cont->SetPeriod(cont->GetFirstStart(), cont->GetLastEnd());
  TStatistics chart(*cont);
  chart.SetPeriod(Trunc(cont->GetFirstStart()), Trunc(cont->GetLastEnd()));
  chart.SetKind(static_cast<int>(state.range(0)));
  for (int i = 0; i < cont->GetNameCount(); ++i) chart.AddSelectedName(cont->GetName(i).c_str());
  for (auto _ : state) benchmark::DoNotOptimize(chart.Build());
}

void Register(const std::vector<std::int64_t>& sizes) {
  const auto each = [&](benchmark::internal::Benchmark* b) {
    for (const std::int64_t size : sizes) b->Arg(size);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
  };
  each(benchmark::RegisterBenchmark("BM_Floor", BM_Floor));
  each(benchmark::RegisterBenchmark("BM_Load", BM_Load));
  each(benchmark::RegisterBenchmark("BM_LoadLogOnly", BM_LoadLogOnly));
  each(benchmark::RegisterBenchmark("BM_LoadAndSetPeriodWhole", BM_LoadAndSetPeriodWhole));
  each(benchmark::RegisterBenchmark("BM_SetPeriodWhole", BM_SetPeriodWhole));
  each(benchmark::RegisterBenchmark("BM_SetPeriodMonth", BM_SetPeriodMonth));
  auto* build = benchmark::RegisterBenchmark("BM_Build", BM_Build);
  for (int kind = 0; kind <= 3; ++kind) {
    for (const std::int64_t size : sizes) build->Args({kind, size});
  }
  build->ArgNames({"kind", ""})->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace
}  // namespace tarimetar

int main(int argc, char** argv) {
  bool small = false;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--small") == 0) {
      small = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  tarimetar::Register(small ? std::vector<std::int64_t>{1000}
                            : std::vector<std::int64_t>{10000, 100000, 1000000});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
