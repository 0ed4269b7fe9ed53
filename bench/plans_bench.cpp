// The viewer's plans view: PlansView::Build over the whole of a synthetic
// log of 30,000 connections (ten years of daily use) and of 1,000,000
// connections (synthetic_log.h) with the built-in tariff, beside a floor
// from the same run: every connection charged under every plan with
// ComputeCharge on one thread and summed, nothing else.
//
// --small runs both on 1,000 connections only (for CI, so the benchmark
// stays built and working).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/viewer/plans_view.h"
#include "bench/synthetic_log.h"
#include "domain/charge.h"
#include "domain/plans/repricing.h"
#include "domain/tariff.h"
#include "bench/small_flag.h"

namespace tarimetar {
namespace {

constexpr int kSunday = 1;

// The connections as the container hands them out, decoded straight from
// the synthetic log's bytes.
const std::vector<ConnectionRecord>& ConnectionsOf(std::size_t count) {
  static std::map<std::size_t, std::vector<ConnectionRecord>> made;
  auto found = made.find(count);
  if (found != made.end()) return found->second;
  const bench::SyntheticFiles files = bench::MakeSyntheticLog(count, false);
  std::vector<ConnectionRecord> records;
  records.reserve(count);
  for (const LogRecord& record : DecodeLogRecords(files.log)) {
    records.push_back({record.start, record.end, record.cost});
  }
  return made.emplace(count, std::move(records)).first->second;
}

const Tariff& BuiltinTariff() {
  static const Tariff tariff = [] {
    Tariff made;
    LoadDefaultTariff(made);
    return made;
  }();
  return tariff;
}

std::string Label(const std::string& what) {
  return what + ", " + std::to_string(BuiltinTariff().ConnectionTypes.size()) + " types, " +
         std::to_string(PlansOf(BuiltinTariff()).size()) + " plans";
}

void BM_PlansBuild(benchmark::State& state) {
  const auto& connections = ConnectionsOf(static_cast<std::size_t>(state.range(0)));
  PlansView plans;
  plans.SetTariff(BuiltinTariff());
  for (auto _ : state) {
    plans.Build(connections, {});
    benchmark::DoNotOptimize(plans.Rows().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetLabel(Label("PlansView::Build, whole log"));
}

// What a period change costs the window's thread when the pricing runs on a
// worker: the period's connections copied for the build. The worker here
// never runs, so every request copies and waits behind the first.
class ParkedWork : public BackgroundWork {
 public:
  void Run(std::function<void()>, std::function<void()>) override {}
};

void BM_PlansRequest(benchmark::State& state) {
  const auto& connections = ConnectionsOf(static_cast<std::size_t>(state.range(0)));
  ParkedWork parked;
  PlansBuilder builder(&parked, {});
  builder.Reset(std::make_shared<const Tariff>(BuiltinTariff()));
  std::size_t request = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(builder.Request(0, connections.size() + ++request % 2, connections));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetLabel("request of a new whole-log period while a build runs (copy only)");
}

// Every plan, every connection, its type by the start's weekday, one thread.
void BM_PlansFloor(benchmark::State& state) {
  const auto& connections = ConnectionsOf(static_cast<std::size_t>(state.range(0)));
  const std::vector<Plan> plans = PlansOf(BuiltinTariff());
  Tariff typed = BuiltinTariff();
  for (auto _ : state) {
    double total = 0;
    for (const Plan& plan : plans) {
      for (const ConnectionRecord& c : connections) {
        typed.CurrentType = DayOfWeek(c.Start) == kSunday ? plan.weekend : plan.workday;
        total += ComputeCharge(typed, c.Start, c.End).cost;
      }
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetLabel(Label("floor: ComputeCharge per plan and connection, summed"));
}

}  // namespace
}  // namespace tarimetar

int main(int argc, char** argv) {
  const bool small = tarimetar::TakeSmallFlag(argc, argv);
  const std::vector<std::int64_t> sizes =
      small ? std::vector<std::int64_t>{1000} : std::vector<std::int64_t>{30000, 1000000};
  for (const std::int64_t size : sizes) {
    benchmark::RegisterBenchmark("PlansBuild", tarimetar::BM_PlansBuild)
        ->Arg(size)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("PlansFloor", tarimetar::BM_PlansFloor)
        ->Arg(size)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("PlansRequest", tarimetar::BM_PlansRequest)
        ->Arg(size)->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
