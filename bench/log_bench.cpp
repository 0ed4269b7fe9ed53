// Cost of logging a connection (two appends, each flushed with fdatasync),
// of the journal rewrite, and of reading and reporting a log of a million
// connections. Files go to a fresh directory under $TMPDIR (default /var/tmp,
// which is on disk; on tmpfs fdatasync costs nothing).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "storage/connection_journal.h"
#include "app/connection_logging.h"
#include "domain/consumption/consumption_model.h"
#include "platform/fakes/fakes.h"

namespace tarimetar {
namespace {

constexpr std::size_t kMillion = 1000000;

// A fresh directory per benchmark, removed when the object is destroyed.
class BenchDir {
 public:
  BenchDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/var/tmp") + "/tarimetar-bench-XXXXXX";
    // The path keeps a trailing slash so file names can be appended; if mkdtemp fails, /var/tmp/
    // itself is used.
    path_ = ::mkdtemp(pattern.data()) ? pattern + "/" : "/var/tmp/";
  }
  ~BenchDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Starts are 0.01 day (14.4 minutes) apart and each connection lasts 0.005 day (7.2 minutes), so
// successive connections never overlap.
FinishedConnection Connection(int i) {
  FinishedConnection c;
  c.start = 36955.5 + i * 0.01;
  c.end = c.start + 0.005;
  c.cost = 0.1 * i;
  c.impulses = i;
  c.typeName = "HiNet";
  return c;
}

void BM_LogConnection(benchmark::State& state) {
  BenchDir dir;
  CounterSettings settings;
  CounterFlags flags;
  FakeMessages messages;
  BuiltinTexts texts;
  FakeStatisticsLibrary statistics;
  FakeClock clock;
  // Fakes stand in for the messages, the statistics library and the clock, so only the file
  // appends and their flushes are timed.
  FileConnectionLogger logger(dir.Path(), settings, flags, {messages, texts, statistics, clock});
  int i = 0;
  for (auto _ : state) logger.LogConnection(Connection(++i));
  state.SetLabel("veza.dat + veza.stt, each fdatasync'ed");
}
// Real time is measured because fdatasync waits on the disk without using CPU time.
BENCHMARK(BM_LogConnection)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_JournalRewrite(benchmark::State& state) {
  BenchDir dir;
  ConnectionJournal journal(dir.Path());
  JournalEntry entry;
  for (auto _ : state) {
    // Bumping impulses makes every rewrite carry a different entry.
    entry.log.impulses += 1;
    benchmark::DoNotOptimize(journal.Write(entry));
  }
}
BENCHMARK(BM_JournalRewrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// A million-connection log with a transfer record for every connection.
class MillionLog : public benchmark::Fixture {
 public:
  // SetUp runs before each benchmark, but written_ and dir_ are static, so all three benchmarks
  // share one directory written only once.
  void SetUp(const benchmark::State&) override {
    if (written_) return;
    std::ofstream log(LogFilePath(dir_.Path()), std::ios::binary);
    std::ofstream transfer(TransferFilePath(dir_.Path()), std::ios::binary);
    const char* names[] = {"HiNet", "Lokalni poziv", "Međugradski poziv", "Iskon vikend"};
    for (std::size_t i = 0; i < kMillion; ++i) {
      LogRecord record;
      record.start = 36955.5 + static_cast<double>(i) * 0.01;
      record.end = record.start + 0.005;
      record.cost = 0.0915 * static_cast<double>(i % 40);
      record.impulses = static_cast<std::int32_t>(i % 40);
      // The four names include one with non-ASCII letters, so the UTF-8 name path is exercised.
      record.SetNameUtf8(names[i % 4]);
      const auto bytes = EncodeLogRecord(record);
      log.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      // Each connection gets a transfer record with the same start instant.
      const auto t = EncodeTransferRecord({record.start, 1u << 20, 1u << 16, 49333});
      transfer.write(reinterpret_cast<const char*>(t.data()), t.size());
    }
    written_ = true;
  }

 protected:
  static inline BenchDir dir_;
  static inline bool written_ = false;
};

BENCHMARK_DEFINE_F(MillionLog, ReadLogFile)(benchmark::State& state) {
  for (auto _ : state) {
    auto file = ReadLogFile(LogFilePath(dir_.Path()));
    benchmark::DoNotOptimize(file->records.data());
  }
  // Items count connections, so the reported rate is connections per second.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kMillion));
}
BENCHMARK_REGISTER_F(MillionLog, ReadLogFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of the report: reading both files alone.
BENCHMARK_DEFINE_F(MillionLog, ReadBothFiles)(benchmark::State& state) {
  for (auto _ : state) {
    auto log = ReadLogFile(LogFilePath(dir_.Path()));
    auto transfers = ReadTransferFile(TransferFilePath(dir_.Path()));
    benchmark::DoNotOptimize(log->records.data());
    benchmark::DoNotOptimize(transfers->records.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kMillion));
}
BENCHMARK_REGISTER_F(MillionLog, ReadBothFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_DEFINE_F(MillionLog, LoadReport)(benchmark::State& state) {
  const BuiltinTexts texts;
  for (auto _ : state) {
    // A new model each iteration, so every load starts from empty state.
    ConsumptionModel model(texts);
    model.Load(dir_.Path());
    benchmark::DoNotOptimize(model.RowCount());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kMillion));
}
BENCHMARK_REGISTER_F(MillionLog, LoadReport)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tarimetar
