#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/datetime.h"
#include "domain/counter_view.h"
#include "domain/ports/settings_store.h"
#include "domain/ports/text_source.h"

// The monthly budget: while a connection is counted, the month's logged cost
// plus the running connection's cost is compared with the budget, and the
// counter tells once each when it passes 50 %, 80 % and 100 % of it. The
// highest threshold told is stored with its month, so a restart in the same
// month does not repeat it and a new month starts over.
namespace tarimetar {

// "2026-12": the month a date-time falls in.
std::string MonthKey(DateTime when);

// The stored mark of the highest threshold told: "2026-12:80".
struct BudgetMark {
  std::string month;
  int percent = 0;
};
std::string FormatBudgetMark(const BudgetMark& mark);
// Empty for a text that is not a mark.
std::optional<BudgetMark> ParseBudgetMark(std::string_view text);

// The highest of 50, 80 and 100 that `spent` reaches of `budget`; 0 when
// none is reached or the budget is off (0, negative or not a number).
int ReachedBudgetThreshold(double spent, double budget);

// The cost of the logged connections that start in the month of `when`;
// records whose cost is not a finite number count as nothing. A log that
// is missing or cannot be read counts as nothing.
double LoggedCostOfMonth(const std::string& logFile, DateTime when);

class MonthlyBudgetWatch {
 public:
  // logFile may be empty: nothing is logged to a file, the month's logged
  // cost is 0.
  MonthlyBudgetWatch(SettingsStore& store, CounterView& view, const TextSource& texts,
                     std::string logFile);

  // Once a tick while counting the connection that started at countStart.
  // The month's logged cost and the threshold already told are read at the
  // first tick of each count (the connection before it is logged by then)
  // and when the month changes, not on every tick.
  void Check(double budget, DateTime now, DateTime countStart, double runningCost);

 private:
  void Announce(int percent, double budget);

  SettingsStore& store_;
  CounterView& view_;
  const TextSource& texts_;
  std::string logFile_;
  std::string loggedMonth_;  // the month loggedCost_ belongs to; empty: not read
  DateTime loggedCount_ = 0;  // the start of the count loggedCost_ was read for
  double loggedCost_ = 0;
  int told_ = 0;  // the highest threshold told this month, read with the cost
};

}  // namespace tarimetar
