// The tick recomputes the whole charge from the start instant every second,
// so the cost of one ComputeCharge call grows with the connection's length.
#include <benchmark/benchmark.h>

#include <string>

#include "common/datetime.h"
#include "domain/charge.h"
#include "domain/tariff.h"

namespace tarimetar {
namespace {

const DateTime kStart = EncodeDateTime(2024, 3, 5, 10, 29, 30, 250);

// Connection lengths in seconds: a minute, three hours, a day, 24 days.
void Lengths(benchmark::internal::Benchmark* bench) {
  for (const std::int64_t seconds : {60LL, 3 * 3600LL, 86400LL, 24 * 86400LL}) {
    bench->Arg(seconds);
  }
}

Tariff Presets() {
  Tariff tariff;
  LoadDefaultTariff(tariff);  // "HiNet": night and day bands
  return tariff;
}

// The worst case for the hour walk: the price changes at every hour, so
// every hour closes a segment.
Tariff HourlyPrices() {
  Tariff tariff;
  tariff.ConnectionTypes = {"Hourly"};
  for (int hour = 0; hour < kHourSlots; ++hour) {
    tariff.ImpulseLengths.Append(hour, "60");
    tariff.ImpulsePrices.Append(hour, "0." + std::to_string(10 + hour));
  }
  tariff.CurrentType = 1;
  return tariff;
}

void RunCharge(benchmark::State& state, const Tariff& tariff) {
  const DateTime now = kStart + static_cast<double>(state.range(0)) / kSecondsPerDay;
  ChargeResult charge;
  for (auto _ : state) {
    charge = ComputeCharge(tariff, kStart, now);
    benchmark::DoNotOptimize(charge);
  }
  state.counters["impulses"] = charge.impulses;
}

void BM_ChargePresets(benchmark::State& state) {
  static const Tariff tariff = Presets();
  RunCharge(state, tariff);
}
BENCHMARK(BM_ChargePresets)->Apply(Lengths);

void BM_ChargeHourlyPrices(benchmark::State& state) {
  static const Tariff tariff = HourlyPrices();
  RunCharge(state, tariff);
}
BENCHMARK(BM_ChargeHourlyPrices)->Apply(Lengths);

}  // namespace
}  // namespace tarimetar
