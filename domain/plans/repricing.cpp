#include "domain/plans/repricing.h"

#include <algorithm>
#include <map>
#include <string>
#include <thread>
#include <tuple>

#include "domain/charge.h"

namespace tarimetar {
namespace {

constexpr const char* kWeekendSuffix = " (vikend)";
constexpr int kSunday = 1;

// One type's charges, summed separately over the workday and the Sunday
// connections so that every plan is a sum of two of them.
struct TypeSums {
  double workdayImpulses = 0;
  double workdayCost = 0;
  double sundayImpulses = 0;
  double sundayCost = 0;
  bool ok = true;
};

// A tariff that charges every measurable span: one type, the same slot in
// every hour. Add uses it to let the charge engine itself decide which spans
// it can measure.
Tariff ProbeTariff() {
  Tariff probe;
  probe.ConnectionTypes = {"probe"};
  for (int hour = 0; hour < kHourSlots; ++hour) {
    probe.ImpulseLengths.Append(hour, "3600");
    probe.ImpulsePrices.Append(hour, "0");
  }
  probe.CurrentType = 1;
  return probe;
}

const Tariff& Probe() {
  static const Tariff probe = ProbeTariff();
  return probe;
}

}  // namespace

std::vector<Plan> PlansOf(const Tariff& tariff) {
  std::vector<Plan> plans;
  const int count = static_cast<int>(tariff.ConnectionTypes.size());
  for (int type = 1; type <= count; ++type) {
    plans.push_back({type, type});
    const int weekend = tariff.FindType(tariff.TypeName(type) + kWeekendSuffix);
    if (weekend != 0 && weekend != type) plans.push_back({type, weekend});
  }
  return plans;
}

std::string PlanName(const Tariff& tariff, const Plan& plan) {
  std::string name = tariff.TypeName(plan.workday);
  if (plan.weekend != plan.workday) name += " + " + tariff.TypeName(plan.weekend);
  return name;
}

Repricer::Repricer(const Tariff& tariff) : tariff_(tariff) {}

bool Repricer::Add(DateTime start, DateTime end, double loggedCost) {
  if (!(end >= start) || !ComputeCharge(Probe(), start, end).ok) {
    ++skipped_;
    return false;
  }
  connections_.push_back({start, end, DayOfWeek(start) == kSunday});
  paid_ += loggedCost;
  return true;
}

namespace {

template <typename Connections>
TypeSums SumType(const Tariff& tariff, int type, const Connections& connections) {
  Tariff typed = tariff;
  typed.CurrentType = type;
  TypeSums sums;
  for (const auto& c : connections) {
    const ChargeResult charge = ComputeCharge(typed, c.start, c.end);
    if (!charge.ok) {
      sums.ok = false;
      break;
    }
    (c.sunday ? sums.sundayImpulses : sums.workdayImpulses) += charge.impulses;
    (c.sunday ? sums.sundayCost : sums.workdayCost) += charge.cost;
  }
  return sums;
}

// The texts of a type's 24 lengths and prices: types with the same texts
// charge every connection alike (the charge compares slots as texts).
std::string TableKey(const Tariff& tariff, int type) {
  std::string key;
  for (int hour = 0; hour < kHourSlots; ++hour) {
    for (const TariffTable* table : {&tariff.ImpulseLengths, &tariff.ImpulsePrices}) {
      const TariffCell* cell = table->Cell(hour, type - 1);
      key += cell ? cell->text : std::string("\x01");
      key += '\0';
    }
  }
  return key;
}

// Charges every distinct type table once, spread over the cores; types with
// the same table share its sums.
template <typename Connections>
std::vector<TypeSums> SumTypes(const Tariff& tariff, const Connections& connections) {
  const int count = static_cast<int>(tariff.ConnectionTypes.size());
  std::vector<int> sameAs(static_cast<std::size_t>(count));  // the first type with the same table
  std::vector<int> distinct;
  std::map<std::string, int> firstOf;
  for (int type = 1; type <= count; ++type) {
    const auto [found, added] = firstOf.emplace(TableKey(tariff, type), type);
    sameAs[static_cast<std::size_t>(type - 1)] = found->second;
    if (added) distinct.push_back(type);
  }
  std::vector<TypeSums> sums(static_cast<std::size_t>(count));
  const int jobs = static_cast<int>(distinct.size());
  const int workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::max(jobs, 1));
  auto work = [&](int first) {
    for (int job = first; job < jobs; job += workers) {
      const int type = distinct[static_cast<std::size_t>(job)];
      sums[static_cast<std::size_t>(type - 1)] = SumType(tariff, type, connections);
    }
  };
  std::vector<std::thread> threads;
  for (int first = 1; first < workers; ++first) threads.emplace_back(work, first);
  work(0);
  for (std::thread& thread : threads) thread.join();
  for (std::size_t i = 0; i < sums.size(); ++i) sums[i] = sums[static_cast<std::size_t>(sameAs[i] - 1)];
  return sums;
}

}  // namespace

std::vector<PlanTotals> Repricer::Totals() const {
  const std::vector<TypeSums> sums = SumTypes(tariff_, connections_);
  std::vector<PlanTotals> totals;
  for (const Plan& plan : PlansOf(tariff_)) {
    const TypeSums& w = sums[static_cast<std::size_t>(plan.workday - 1)];
    const TypeSums& v = sums[static_cast<std::size_t>(plan.weekend - 1)];
    if (!w.ok || !v.ok) continue;
    totals.push_back({plan, w.workdayImpulses + v.sundayImpulses, w.workdayCost + v.sundayCost});
  }
  std::stable_sort(totals.begin(), totals.end(), [](const PlanTotals& a, const PlanTotals& b) {
    return std::tie(a.cost, a.plan.workday, a.plan.weekend) <
           std::tie(b.cost, b.plan.workday, b.plan.weekend);
  });
  return totals;
}

}  // namespace tarimetar
