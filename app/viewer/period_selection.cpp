/*
 * Keeps the viewer's two date pickers and the selected period inside the days of a loaded log.
 * Setup derives the limits from the log's first and last times and fills the month list, so it
 * comes before the other calls. PickStart, PickEnd, ApplyQuickRange and ApplyMonth each set both
 * pickers and the period together, passing the pickers through Clamp so they stay within the
 * limits. DateTime counts days, so adding 1 moves one day.
 */
#include "app/viewer/period_selection.h"

#include <algorithm>

namespace tarimetar {
namespace {

constexpr int kFirstListedYearAfter = 1990;
constexpr DateTime kOneSecond = 1.0 / kSecondsPerDay;

// December rolls over to the 1st of January of the next year; any other month steps to the 1st of
// the following month.
DateTime FirstDayOfNextMonth(const MonthEntry& entry) {
  return entry.month == 12 ? EncodeDate(entry.year + 1, 1, 1)
                           : EncodeDate(entry.year, entry.month + 1, 1);
}

int QuickRangeDays(QuickRange range) {
  switch (range) {
    case QuickRange::Last30Days: return 30;
    case QuickRange::Last15Days: return 15;
    case QuickRange::Last7Days: return 7;
    // LatestMonth and WholeLog get 0; ApplyQuickRange handles both before it asks for a count.
    default: return 0;
  }
}

}  // namespace

DateTime WholeDay(DateTime x) { return Trunc(x); }

std::vector<MonthEntry> MonthRanges(DateTime firstStart, DateTime lastEnd) {
  std::vector<MonthEntry> months;
  if (!IsValidDateTime(firstStart) || !IsValidDateTime(lastEnd)) return months;
  const DateTimeParts first = DecodeDateTime(firstStart);
  const DateTimeParts last = DecodeDateTime(lastEnd);
  // Newest first. Example: first in March of year Y, last in mid-May of Y+1: year Y+1 skips
  // December to June (their 1st lies after lastEnd) and lists May to January, then year Y lists
  // December to March.
  for (int year = last.year; year > kFirstListedYearAfter && year >= first.year; --year) {
    for (int month = 12; month >= 1; --month) {
      if (EncodeDate(year, month, 1) > lastEnd) continue;
      // Months are walked downward, so once the first month is passed every remaining one of this
      // year is older too.
      if (year <= first.year && month < first.month) break;
      months.push_back({year, month});
    }
  }
  return months;
}

DateTime PeriodSelection::Clamp(DateTime day) const {
  return std::clamp(day, minimum_, maximum_);
}

void PeriodSelection::Setup(DateTime firstStart, DateTime lastEnd) {
  firstStart_ = firstStart;
  lastEnd_ = lastEnd;
  // The limits are widened first so the two Clamp calls below bound the new log's days by the
  // picker range, not by the previous log's limits.
  minimum_ = -kPickerLimit;
  maximum_ = kPickerLimit;
  const DateTime firstDay = Clamp(WholeDay(firstStart));
  const DateTime dayAfterLast = Clamp(WholeDay(lastEnd) + 1);
  minimum_ = firstDay;
  // std::clamp needs minimum_ no greater than maximum_; the max keeps that when lastEnd's next day
  // would fall before firstStart's day.
  maximum_ = std::max(firstDay, dayAfterLast);
  startPicker_ = minimum_;
  endPicker_ = maximum_;
  periodStart_ = startPicker_;
  periodEnd_ = endPicker_;
  months_ = MonthRanges(firstStart, lastEnd);
}

void PeriodSelection::PickStart(DateTime day) {
  startPicker_ = Clamp(WholeDay(day));
  // Example: end on day 100 and a pick of day 100 or later gives start day 99.
  if (startPicker_ >= endPicker_) startPicker_ = Clamp(endPicker_ - 1);
  periodStart_ = startPicker_;
  periodEnd_ = endPicker_;
}

void PeriodSelection::PickEnd(DateTime day) {
  endPicker_ = Clamp(WholeDay(day));
  if (endPicker_ <= startPicker_) endPicker_ = Clamp(startPicker_ + 1);
  periodStart_ = startPicker_;
  periodEnd_ = endPicker_;
}

void PeriodSelection::ApplyQuickRange(QuickRange range) {
  const DateTime last = lastEnd_;
  DateTime start = firstStart_;
  if (range == QuickRange::LatestMonth) {
    const DateTimeParts parts = DecodeDateTime(last);
    start = EncodeDate(parts.year, parts.month, 1);
  } else if (range != QuickRange::WholeLog) {
    // Last7Days with last at 500.25: 500.25 + 1 - 7 = 494.25, cut to day 494, so days 494 to 500
    // make seven days including the last connection's.
    start = WholeDay(last + 1 - QuickRangeDays(range));
  }
  // The maximum is the day after the last connection's, so one second
  // before it is that day.
  endPicker_ = Clamp(WholeDay(maximum_ - kOneSecond));
  // A range reaching before the log's first day starts on the minimum. Otherwise periodStart_
  // keeps the unrounded start, so WholeLog begins at the first connection's own time while the
  // picker shows its day.
  if (start >= minimum_) {
    startPicker_ = Clamp(WholeDay(start));
  } else {
    startPicker_ = minimum_;
    start = minimum_;
  }
  periodStart_ = start;
  // One day past the end picker: the midnight after the last connection's day.
  periodEnd_ = endPicker_ + 1;
}

bool PeriodSelection::ApplyMonth(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= months_.size()) return false;
  const MonthEntry& entry = months_[static_cast<std::size_t>(index)];
  DateTime start = EncodeDate(entry.year, entry.month, 1);
  DateTime end = FirstDayOfNextMonth(entry);
  // A month the log covers only in part is cut to the log's days, so a log starting on the 20th
  // gets its first month from the 20th.
  if (start < minimum_) start = minimum_;
  if (end > maximum_) end = maximum_;
  startPicker_ = Clamp(start);
  endPicker_ = Clamp(end);
  periodStart_ = start;
  periodEnd_ = end;
  return true;
}

}  // namespace tarimetar
