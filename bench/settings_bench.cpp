// The settings store with thousands of values: reading the file into the
// store, one value saved (read, change, write, flush, rename), and an import
// of every value in one save. Beside each, its floor: the plainest program
// doing the same essential work (split the text into lines and index them by
// name; write the same bytes to a new file with fsync and rename).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>

#include "platform/linux/registry_file_store.h"
#include "storage/file_io.h"
#include "storage/registry_export.h"

namespace tarimetar {
namespace {

namespace fs = std::filesystem;

void Counts(benchmark::internal::Benchmark* bench) {
  for (const int values : {1000, 10000, 50000}) bench->Arg(values);
  bench->Unit(benchmark::kMillisecond);
}

std::string StoreText(int values) {
  std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Tarimetar\\Options]\n";
  for (int i = 0; i < values; ++i) text += "\"Value" + std::to_string(i) + "\"=dword:0000002a\n";
  return text + "\n";
}

// A store file in a private temporary directory, removed afterwards.
class StoreFile {
 public:
  explicit StoreFile(int values) : dir_(fs::temp_directory_path() / ("settings_bench_" + std::to_string(::getpid()))) {
    fs::create_directories(dir_);
    text_ = StoreText(values);
    Reset();
  }
  ~StoreFile() { fs::remove_all(dir_); }
  void Reset() const { std::ofstream(Path(), std::ios::binary | std::ios::trunc) << text_; }
  std::string Path() const { return (dir_ / "registry.reg").string(); }
  const std::string& Text() const { return text_; }

 private:
  fs::path dir_;
  std::string text_;
};

void BM_StoreLoad(benchmark::State& state) {
  const StoreFile file(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const RegistryFileStore store(file.Path());
    benchmark::DoNotOptimize(store.Read("Value7"));
  }
}
BENCHMARK(BM_StoreLoad)->Apply(Counts);

// Floor of loading: the file read, split into lines, each indexed by the
// text before its "=".
void BM_StoreLoadFloor(benchmark::State& state) {
  const StoreFile file(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const std::string bytes = *ReadFileBytes(file.Path());
    std::unordered_map<std::string, std::string> index;
    std::size_t start = 0;
    for (std::size_t end = bytes.find('\n'); end != std::string::npos; end = bytes.find('\n', start)) {
      const std::string line = bytes.substr(start, end - start);
      const auto equals = line.find('=');
      if (equals != std::string::npos) index.emplace(line.substr(0, equals), line.substr(equals + 1));
      start = end + 1;
    }
    benchmark::DoNotOptimize(index.find("\"Value7\""));
  }
}
BENCHMARK(BM_StoreLoadFloor)->Apply(Counts);

// What each WriteIntSetting of the counter costs.
void BM_StoreSaveOneValue(benchmark::State& state) {
  const StoreFile file(static_cast<int>(state.range(0)));
  RegistryFileStore store(file.Path());
  std::uint32_t n = 0;
  for (auto _ : state) store.Write("WindowPosX", StoredValue::Dword(++n));
}
BENCHMARK(BM_StoreSaveOneValue)->Apply(Counts);

// Floor of a save: the same bytes to a new file, flushed and renamed over.
void BM_StoreSaveFloor(benchmark::State& state) {
  const StoreFile file(static_cast<int>(state.range(0)));
  const std::string temporary = file.Path() + ".tmp";
  for (auto _ : state) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool written = WriteAllAt(fd, file.Text().data(), file.Text().size(), 0);
    ::fsync(fd);
    ::close(fd);
    if (written) std::rename(temporary.c_str(), file.Path().c_str());
  }
}
BENCHMARK(BM_StoreSaveFloor)->Apply(Counts);

// tarimetar-cli import-reg: every value of an export in one save over an
// empty store.
void BM_StoreImportAll(benchmark::State& state) {
  const StoreFile file(static_cast<int>(state.range(0)));
  const RegistryExport parsed = ParseRegistryExport(file.Text());
  std::vector<RegistryFileStore::Change> changes;
  for (const RegistryEntry& entry : parsed.entries) changes.emplace_back(entry.name, entry.value);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(file.Path());
    RegistryFileStore store(file.Path());
    state.ResumeTiming();
    benchmark::DoNotOptimize(store.Apply(changes));
  }
}
BENCHMARK(BM_StoreImportAll)->Apply(Counts);

}  // namespace
}  // namespace tarimetar

BENCHMARK_MAIN();
