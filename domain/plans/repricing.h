#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "domain/tariff.h"

// Charges every logged connection again under every plan of the tariff, so
// the user sees which connection type would have been cheapest for the way
// they actually call.
namespace tarimetar {

// A workday type and a weekend type (1-based type indexes); weekend equals
// workday for a type used alone. Connections that start on a Sunday are
// charged with the weekend type, all others with the workday type.
struct Plan {
  int workday = 0;
  int weekend = 0;
};

// Every type alone, and every type "N" paired with "N (vikend)" when a type
// of that name exists; in type order.
std::vector<Plan> PlansOf(const Tariff& tariff);

struct PlanTotals {
  Plan plan;
  double impulses = 0;
  double cost = 0;
};

class Repricer {
 public:
  explicit Repricer(const Tariff& tariff);

  // Counts a connection; false (and counted as skipped) when end < start or
  // the charge cannot measure the span.
  bool Add(DateTime start, DateTime end, double loggedCost);

  // Every plan's totals, cheapest first; ties by workday index, then weekend
  // index. A plan whose type cannot charge a counted connection (a broken
  // tariff entry) is left out rather than shown too cheap.
  std::vector<PlanTotals> Totals() const;

  // The logged cost of the connections counted.
  double Paid() const { return paid_; }
  std::size_t Counted() const { return connections_.size(); }
  std::size_t Skipped() const { return skipped_; }

 private:
  struct Connection {
    DateTime start;
    DateTime end;
    bool sunday;
  };

  Tariff tariff_;
  std::vector<Connection> connections_;
  double paid_ = 0;
  std::size_t skipped_ = 0;
};

// "W" or "W + V" (UTF-8).
std::string PlanName(const Tariff& tariff, const Plan& plan);

}  // namespace tarimetar
