#pragma once

#include <vector>

#include "common/datetime.h"

// The viewer's period rules without a toolkit: two date pickers holding
// whole days between a minimum and a maximum, the quick ranges, the whole
// months of the log, and the period (start, end) each choice hands to the
// container.
namespace tarimetar {

enum class QuickRange {
  LatestMonth = 0,  // the month of the latest connection
  Last30Days = 1,
  Last15Days = 2,
  Last7Days = 3,
  WholeLog = 4,
};
inline constexpr int kQuickRangeCount = 5;

// A calendar month listed for the log, newest first.
struct MonthEntry {
  int year = 0;
  int month = 0;  // 1..12
  bool operator==(const MonthEntry&) const = default;
};

// One entry per calendar month from the month of lastEnd back to the month
// of firstStart, months without connections included; years up to 1990 are
// never listed.
std::vector<MonthEntry> MonthRanges(DateTime firstStart, DateTime lastEnd);

// x without its time of day, cut toward zero.
DateTime WholeDay(DateTime x);

class PeriodSelection {
 public:
  // The widest the pickers go before a log is loaded (in days).
  static constexpr DateTime kPickerLimit = 60000;

  // After a load: both pickers limited to the log's first day .. the day
  // after its last; start on the first day, end on the day after the last,
  // the period between them.
  void Setup(DateTime firstStart, DateTime lastEnd);

  // The user picked a day; the other picker moves when the two would cross
  // (start one day before end, end one day after start). The period runs
  // from the start day's midnight to the end day's midnight.
  void PickStart(DateTime day);
  void PickEnd(DateTime day);

  // Sets both pickers; the period includes the day of the last connection.
  void ApplyQuickRange(QuickRange range);
  // The month at `index` of MonthRanges, clipped to the pickers' limits.
  // False (nothing changes) for an index outside the list.
  bool ApplyMonth(int index);

  DateTime StartPicker() const { return startPicker_; }
  DateTime EndPicker() const { return endPicker_; }
  DateTime Minimum() const { return minimum_; }
  DateTime Maximum() const { return maximum_; }
  DateTime PeriodStart() const { return periodStart_; }
  DateTime PeriodEnd() const { return periodEnd_; }
  DateTime FirstStart() const { return firstStart_; }
  DateTime LastEnd() const { return lastEnd_; }
  const std::vector<MonthEntry>& Months() const { return months_; }

 private:
  DateTime Clamp(DateTime day) const;

  DateTime firstStart_ = 0;
  DateTime lastEnd_ = 0;
  DateTime minimum_ = -kPickerLimit;
  DateTime maximum_ = kPickerLimit;
  DateTime startPicker_ = 0;
  DateTime endPicker_ = 0;
  DateTime periodStart_ = 0;
  DateTime periodEnd_ = 0;
  std::vector<MonthEntry> months_;
};

}  // namespace tarimetar
