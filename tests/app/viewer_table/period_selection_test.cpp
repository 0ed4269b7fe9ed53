/*
 * Checks the calendar rules the viewer uses to choose a period. MonthRanges lists each calendar
 * month from the log's first to last instant, newest first, leaving out years up to 1990.
 * PeriodSelection keeps a period start and end plus two pickers, bounded by the log's first day
 * and the day after its last. Setup must run first; ApplyQuickRange, ApplyMonth, PickStart and
 * PickEnd then move the period. The last test feeds the results to a loaded container to show
 * which connections fall inside.
 */
#include "app/viewer/period_selection.h"

#include <gtest/gtest.h>

#include "tests/app/viewer_table/loaded_log.h"

namespace tarimetar {
namespace {

using testing::At;

// Midnight at the start of the given day.
DateTime Day(int year, int month, int day) { return EncodeDate(year, month, day); }

struct MonthCase {
  const char* what;
  DateTime first;
  DateTime last;
  std::vector<MonthEntry> months;
};

// An end exactly at February's first midnight still lists February, and a month with no connection
// between first and last is listed too.
TEST(MonthRanges, OneEntryPerCalendarMonthNewestFirst) {
  const MonthCase cases[] = {
      {"March to May", At(2024, 3, 5, 10, 0), At(2024, 5, 20, 11, 0),
       {{2024, 5}, {2024, 4}, {2024, 3}}},
      {"across a year end", At(2024, 12, 28, 10, 0), At(2025, 1, 3, 11, 0),
       {{2025, 1}, {2024, 12}}},
      {"one day", At(2024, 2, 29, 10, 0), At(2024, 2, 29, 11, 0), {{2024, 2}}},
      {"last end at a month's first midnight", At(2024, 1, 30, 23, 0), At(2024, 2, 1, 0, 0),
       {{2024, 2}, {2024, 1}}},
      {"a quiet month between is listed", At(2023, 11, 30, 10, 0), At(2024, 1, 2, 10, 0),
       {{2024, 1}, {2023, 12}, {2023, 11}}},
      {"years up to 1990 are left out", At(1990, 11, 3, 10, 0), At(1991, 2, 1, 10, 0),
       {{1991, 2}, {1991, 1}}},
      {"a log ending before 1991", At(1989, 1, 3, 10, 0), At(1990, 6, 1, 10, 0), {}},
      {"first after last", At(2024, 5, 1, 10, 0), At(2024, 3, 1, 10, 0), {}},
  };
  for (const MonthCase& c : cases) {
    EXPECT_EQ(MonthRanges(c.first, c.last), c.months) << c.what;
  }
}

// NaN or infinite bounds give an empty list instead of a loop over months.
TEST(MonthRanges, InvalidDatesListNothing) {
  EXPECT_TRUE(MonthRanges(std::numeric_limits<double>::quiet_NaN(), Day(2024, 1, 1)).empty());
  EXPECT_TRUE(MonthRanges(Day(2024, 1, 1), std::numeric_limits<double>::infinity()).empty());
}

// The start drops to its day's midnight, and the end 00:15 on 20 May becomes 21 May, so the whole
// last day is included.
TEST(PeriodSelection, SetupCoversTheWholeLogWithItsLastDay) {
  PeriodSelection s;
  s.Setup(At(2024, 3, 5, 22, 30), At(2024, 5, 20, 0, 15));
  EXPECT_EQ(s.Minimum(), Day(2024, 3, 5));
  EXPECT_EQ(s.Maximum(), Day(2024, 5, 21));
  EXPECT_EQ(s.StartPicker(), Day(2024, 3, 5));
  EXPECT_EQ(s.EndPicker(), Day(2024, 5, 21));
  EXPECT_EQ(s.PeriodStart(), Day(2024, 3, 5));
  EXPECT_EQ(s.PeriodEnd(), Day(2024, 5, 21));
  EXPECT_EQ(s.Months().size(), 3u);
}

struct QuickCase {
  const char* what;
  DateTime first;
  DateTime last;
  QuickRange range;
  DateTime periodStart;
  DateTime periodEnd;  // the end picker is always the day before
  DateTime startPicker;
};

// Quick ranges count back from the last connection's day, not today, and are cut off at the log's
// first day. For example, Last7Days ending 20 April is 14–20 April with 21 April as the exclusive
// end. WholeLog keeps the first connection's exact instant while its picker shows the day, and an
// end at midnight on 1 May counts 1 May as the last day.
TEST(PeriodSelection, QuickRangesEndAfterTheLastConnectionsDay) {
  const DateTime first = At(2022, 6, 10, 8, 0);
  const QuickCase cases[] = {
      {"latest month, not the calendar's", first, At(2024, 4, 20, 18, 0),
       QuickRange::LatestMonth, Day(2024, 4, 1), Day(2024, 4, 21), Day(2024, 4, 1)},
      {"latest month begun after the log's first day", At(2024, 4, 10, 9, 30),
       At(2024, 4, 20, 18, 0), QuickRange::LatestMonth, Day(2024, 4, 10), Day(2024, 4, 21),
       Day(2024, 4, 10)},
      {"7 days: the last day and six before", first, At(2024, 4, 20, 18, 0),
       QuickRange::Last7Days, Day(2024, 4, 14), Day(2024, 4, 21), Day(2024, 4, 14)},
      {"7 days over a leap day", first, At(2024, 3, 2, 10, 0), QuickRange::Last7Days,
       Day(2024, 2, 25), Day(2024, 3, 3), Day(2024, 2, 25)},
      {"15 days over a year end", first, At(2024, 1, 3, 10, 0), QuickRange::Last15Days,
       Day(2023, 12, 20), Day(2024, 1, 4), Day(2023, 12, 20)},
      {"30 days over a short February", first, At(2023, 3, 1, 10, 0), QuickRange::Last30Days,
       Day(2023, 1, 31), Day(2023, 3, 2), Day(2023, 1, 31)},
      {"30 days of a ten-day log start at its first day", At(2024, 4, 11, 15, 0),
       At(2024, 4, 20, 18, 0), QuickRange::Last30Days, Day(2024, 4, 11), Day(2024, 4, 21),
       Day(2024, 4, 11)},
      {"whole log starts at the first connection itself", At(2024, 4, 11, 15, 0),
       At(2024, 4, 20, 18, 0), QuickRange::WholeLog, At(2024, 4, 11, 15, 0), Day(2024, 4, 21),
       Day(2024, 4, 11)},
      {"last connection ends at midnight", first, At(2024, 5, 1, 0, 0), QuickRange::Last7Days,
       Day(2024, 4, 25), Day(2024, 5, 2), Day(2024, 4, 25)},
  };
  for (const QuickCase& c : cases) {
    PeriodSelection s;
    s.Setup(c.first, c.last);
    s.ApplyQuickRange(c.range);
    EXPECT_EQ(s.PeriodStart(), c.periodStart) << c.what;
    EXPECT_EQ(s.PeriodEnd(), c.periodEnd) << c.what;
    // After a quick range the end picker shows the last included day, one before the exclusive
    // end.
    EXPECT_EQ(s.EndPicker(), c.periodEnd - 1) << c.what;
    EXPECT_EQ(s.StartPicker(), c.startPicker) << c.what;
  }
}

struct MonthEntryCase {
  const char* what;
  DateTime first;
  DateTime last;
  int index;
  DateTime start;
  DateTime end;
};

// Index 0 is the newest month. The first and last months are clipped to the log's first day and to
// the day after its last, while a whole month ends at the next month's first day.
TEST(PeriodSelection, MonthEntriesAreClippedToTheLog) {
  const MonthEntryCase cases[] = {
      {"December from the log's first day to New Year", At(2024, 12, 28, 10, 0),
       At(2025, 1, 3, 11, 0), 1, Day(2024, 12, 28), Day(2025, 1, 1)},
      {"January up to the day after the last", At(2024, 12, 28, 10, 0), At(2025, 1, 3, 11, 0),
       0, Day(2025, 1, 1), Day(2025, 1, 4)},
      {"a whole leap February", At(2024, 1, 5, 10, 0), At(2024, 3, 9, 11, 0), 1,
       Day(2024, 2, 1), Day(2024, 3, 1)},
      {"a month ending on the log's last day", At(2024, 1, 5, 10, 0), At(2024, 2, 29, 11, 0),
       0, Day(2024, 2, 1), Day(2024, 3, 1)},
  };
  for (const MonthEntryCase& c : cases) {
    PeriodSelection s;
    s.Setup(c.first, c.last);
    ASSERT_TRUE(s.ApplyMonth(c.index)) << c.what;
    EXPECT_EQ(s.PeriodStart(), c.start) << c.what;
    EXPECT_EQ(s.PeriodEnd(), c.end) << c.what;
    EXPECT_EQ(s.StartPicker(), c.start) << c.what;
    EXPECT_EQ(s.EndPicker(), c.end) << c.what;
  }
}

// Indices outside the three listed months return false and leave the period as Setup made it.
TEST(PeriodSelection, AMonthOutsideTheListChangesNothing) {
  PeriodSelection s;
  s.Setup(At(2024, 3, 5, 10, 0), At(2024, 5, 20, 11, 0));
  for (int index : {-1, 3, 1000}) {
    EXPECT_FALSE(s.ApplyMonth(index)) << index;
    EXPECT_EQ(s.PeriodStart(), Day(2024, 3, 5));
    EXPECT_EQ(s.PeriodEnd(), Day(2024, 5, 21));
  }
}

// A start picked on the end day moves back to the day before, an end picked before the start is
// refused, and picks outside the log are clamped to Minimum and Maximum.
TEST(PeriodSelection, PickersByHandNeverCrossAndStayInTheirLimits) {
  PeriodSelection s;
  s.Setup(At(2024, 3, 5, 10, 0), At(2024, 5, 20, 11, 0));
  s.PickEnd(Day(2024, 4, 10));
  s.PickStart(Day(2024, 4, 10));
  EXPECT_EQ(s.StartPicker(), Day(2024, 4, 9));
  EXPECT_EQ(s.PeriodStart(), Day(2024, 4, 9));
  EXPECT_EQ(s.PeriodEnd(), Day(2024, 4, 10));

  s.PickEnd(Day(2024, 4, 1));
  EXPECT_EQ(s.EndPicker(), Day(2024, 4, 10));

  s.PickStart(Day(2024, 1, 1));
  EXPECT_EQ(s.StartPicker(), Day(2024, 3, 5));
  s.PickEnd(Day(2025, 1, 1));
  EXPECT_EQ(s.EndPicker(), Day(2024, 5, 21));
  EXPECT_EQ(s.PeriodEnd(), Day(2024, 5, 21));
}

// The container receives what the rules compute: a quick range includes the
// last connection's day, a start picked by hand afterwards ends the period
// at that day's midnight.
TEST(PeriodSelection, QuickRangeThenPickByHandAgainstTheContainer) {
  // Connections on the 12th, 14th and 20th of April.
  testing::LoadedLog log({
      {At(2024, 4, 12, 10, 0), At(2024, 4, 12, 11, 0)},
      {At(2024, 4, 14, 10, 0), At(2024, 4, 14, 11, 0)},
      {At(2024, 4, 20, 17, 0), At(2024, 4, 20, 18, 0)},
  });
  STRConnectionCont& container = log.Container();
  PeriodSelection s;
  s.Setup(container.GetFirstStart(), container.GetLastEnd());
  // Pushes the current period into the container and counts the connections it then lists.
  const auto listed = [&] {
    container.SetPeriod(s.PeriodStart(), s.PeriodEnd());
    const ConnectionRange range = container.GetPeriodRange();
    return range.last - range.first;
  };
  EXPECT_EQ(listed(), 3u);
  // 14–20 April holds the 14th and the 20th.
  s.ApplyQuickRange(QuickRange::Last7Days);
  EXPECT_EQ(listed(), 2u);
  s.PickStart(Day(2024, 4, 13));
  EXPECT_EQ(s.EndPicker(), Day(2024, 4, 20));
  EXPECT_EQ(listed(), 1u);  // the 14th only: the 20th is now outside
}

}  // namespace
}  // namespace tarimetar
