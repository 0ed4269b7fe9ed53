/*
 * Feeds hand-made connections to four statistics kinds, which total by connection, by weekday, by
 * day of the period and by hour. Each bucket's accumulators are turned into rows and compared with
 * rows worked out by hand. Connection names go into one shared static list, and every kind gets
 * that list through SetNames. Each test sets the period and the names on a kind before adding
 * connections. Further tests cover lookup by name and bucket, byte sums past 32 bits, and the hour
 * and weekday helpers.
 */
#include "domain/viewer/statistics.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "tests/domain/viewer/viewer_logs.h"

namespace tarimetar {
namespace {

using testing::At;

// One accumulator as a row: bucket, name, minutes, cost, impulses, count.
struct Row {
  std::size_t bucket;
  std::string name;
  // Time is kept in days, and rows hold it as minutes (days times 1440).
  double minutes;
  double cost;
  int impulses;
  unsigned count;
};

// Lets gtest print rows readably when an EXPECT_EQ on row vectors fails.
void PrintTo(const Row& r, std::ostream* os) {
  *os << "{" << r.bucket << ", \"" << r.name << "\", " << r.minutes << " min, " << r.cost
      << ", " << r.impulses << " imp, " << r.count << "}";
}

// Minutes and cost are compared within small tolerances, so rounding from splitting does not fail
// a case. Names, buckets and counters must match exactly.
bool operator==(const Row& a, const Row& b) {
  return a.bucket == b.bucket && a.name == b.name && std::abs(a.minutes - b.minutes) < 1e-6 &&
         std::abs(a.cost - b.cost) < 1e-9 && a.impulses == b.impulses && a.count == b.count;
}

void AppendRows(std::vector<Row>& rows, std::size_t bucket, const TotalsByConnections& totals) {
  for (const PeriodTotals& e : totals.Items()) {
    // Keeps the bucket's own order, which is the order of each name's first piece.
    rows.push_back({bucket, std::string(e.NameView()), e.Time * 1440, e.Cost, e.Impulses, e.Count});
  }
}

// Walks the buckets in index order. Empty buckets add no rows, so only buckets with pieces show.
std::vector<Row> RowsOf(const BucketStatistics& statistics) {
  std::vector<Row> rows;
  for (std::size_t i = 0; i < statistics.BucketCount(); ++i) {
    AppendRows(rows, i, statistics.Bucket(i));
  }
  return rows;
}

// The name list the test connections are counted with, as a container's.
std::vector<ConnectionName>& TestNames() {
  // The list lives for the whole test binary and only grows, so a name keeps the same id across
  // cases and tests.
  static std::vector<ConnectionName> names;
  return names;
}

std::uint32_t NameIdOf(const char* name) {
  std::vector<ConnectionName>& names = TestNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The id is the name's position, reused when the name is already listed.
    if (names[i].NameView() == name) return static_cast<std::uint32_t>(i);
  }
  // Appends a new entry and copies the name into its fixed-size Name field.
  CopyName(names.emplace_back().Name, sizeof(ConnectionName::Name), name);
  return static_cast<std::uint32_t>(names.size() - 1);
}

ConnectionRecord Connection(DateTime start, DateTime end, double cost, int impulses,
                       const char* name = "T") {
  // Transfer fields keep the ConnectionRecord defaults.
  ConnectionRecord c;
  c.Start = start;
  c.End = end;
  c.Cost = cost;
  c.Impulses = impulses;
  c.NameId = NameIdOf(name);
  return c;
}

// The four kinds fed the same connections over one period.
struct AllKinds {
  AllKinds(DateTime from, DateTime to, const std::vector<ConnectionRecord>& connections) {
    byConnections.SetPeriod(from, to);
    byDays.SetPeriod(from, to);
    byDaysPeriod.SetPeriod(from, to);
    byHours.SetPeriod(from, to);
    // The connections have registered their names before the kinds are built, so the list handed
    // over already covers them all.
    for (StatisticsBase* kind : std::initializer_list<StatisticsBase*>{&byConnections, &byDays, &byDaysPeriod, &byHours}) {
      kind->SetNames(TestNames());
    }
    for (const ConnectionRecord& c : connections) {
      byConnections.Add(&c);
      byDays.Add(&c);
      byDaysPeriod.Add(&c);
      byHours.Add(&c);
    }
  }
  StatisticsByConnections byConnections;
  StatisticsByDays byDays;
  StatisticsByDaysPeriod byDaysPeriod;
  StatisticsByHours byHours;
};

struct Case {
  const char* what;
  DateTime from;
  DateTime to;
  std::vector<ConnectionRecord> connections;
  // A nullopt skips checking that kind for the case.
  std::optional<std::vector<Row>> byConnections;  // bucket 0
  std::optional<std::vector<Row>> byDays;
  std::optional<std::vector<Row>> byDaysPeriod;
  std::optional<std::vector<Row>> byHours;
};

const DateTime kMarch1 = At(2001, 3, 1, 0, 0);  // a Thursday
const DateTime kApril30 = At(2001, 4, 30, 0, 0);

// Weekday buckets run from 1 for Sunday to 7 for Saturday, so 5 March is bucket 2. Counted from 1
// March it is bucket 4 of the period. Split pieces share cost by time and truncate impulses: 10
// impulses over 90 and 75 minutes give 5 and 4.
std::vector<Case> Cases() {
  return {
      {"10:15 to 10:45 on one day",
       kMarch1, kApril30,
       {Connection(At(2001, 3, 5, 10, 15), At(2001, 3, 5, 10, 45), 1.5, 4)},
       {{{0, "T", 30, 1.5, 4, 1}}},
       {{{2, "T", 30, 1.5, 4, 1}}},
       {{{4, "T", 30, 1.5, 4, 1}}},
       {{{10, "T", 30, 1.5, 4, 1}}}},
      {"23:40 on a Saturday to 00:20 on Sunday",
       kMarch1, kApril30,
       {Connection(At(2001, 3, 10, 23, 40), At(2001, 3, 11, 0, 20), 4, 9)},
       {{{0, "T", 40, 4, 9, 1}}},
       {{{1, "T", 20, 2, 4, 1}, {7, "T", 20, 2, 4, 1}}},
       {{{9, "T", 20, 2, 4, 1}, {10, "T", 20, 2, 4, 1}}},
       {{{0, "T", 20, 2, 4, 1}, {23, "T", 20, 2, 4, 1}}}},
      {"09:00 to 12:00 exactly: a zero-length piece in hour 12",
       kMarch1, kApril30,
       {Connection(At(2001, 3, 5, 9, 0), At(2001, 3, 5, 12, 0), 3, 10)},
       std::nullopt, std::nullopt, std::nullopt,
       {{{9, "T", 60, 1, 3, 1}, {10, "T", 60, 1, 3, 1}, {11, "T", 60, 1, 3, 1},
         {12, "T", 0, 0, 0, 1}}}},
      {"22:30 to 01:15 with 10 impulses",
       kMarch1, kApril30,
       {Connection(At(2001, 3, 5, 22, 30), At(2001, 3, 6, 1, 15), 16.5, 10)},
       std::nullopt,
       {{{2, "T", 90, 9, 5, 1}, {3, "T", 75, 7.5, 4, 1}}},
       {{{4, "T", 90, 9, 5, 1}, {5, "T", 75, 7.5, 4, 1}}},
       {{{0, "T", 60, 6, 3, 1}, {1, "T", 15, 1.5, 0, 1}, {22, "T", 30, 3, 1, 1},
         {23, "T", 60, 6, 3, 1}}}},
      {"begun before the period: its time before is cut, its amounts count whole",
       At(2001, 3, 5, 0, 0), kApril30,
       {Connection(At(2001, 3, 4, 21, 0), At(2001, 3, 5, 3, 0), 6, 7)},
       {{{0, "T", 180, 6, 7, 1}}},
       {{{2, "T", 180, 6, 7, 1}}},
       {{{0, "T", 180, 6, 7, 1}}},
       {{{0, "T", 60, 2, 2, 1}, {1, "T", 60, 2, 2, 1}, {2, "T", 60, 2, 2, 1},
         {3, "T", 0, 0, 0, 1}}}},
      {"ended before the period, or exactly at its start",
       At(2001, 3, 5, 12, 0), kApril30,
       {Connection(At(2001, 3, 5, 9, 0), At(2001, 3, 5, 11, 0), 1, 1, "Before"),
        Connection(At(2001, 3, 5, 9, 0), At(2001, 3, 5, 12, 0), 2, 2, "AtStart")},
       {{{0, "AtStart", 0, 2, 2, 1}}},
       {{{2, "AtStart", 0, 2, 2, 1}}},
       {{{0, "AtStart", 0, 2, 2, 1}}},
       {{{12, "AtStart", 0, 2, 2, 1}}}},
      {"ended after the period: cut at its end",
       kMarch1, At(2001, 3, 5, 12, 0),
       {Connection(At(2001, 3, 5, 11, 30), At(2001, 3, 5, 13, 0), 3, 3)},
       {{{0, "T", 30, 3, 3, 1}}},
       std::nullopt, std::nullopt,
       {{{11, "T", 30, 3, 3, 1}, {12, "T", 0, 0, 0, 1}}}},
      {"more than 31 days into the period: only the day statistics ignore it",
       kMarch1, kApril30,
       {Connection(At(2001, 4, 1, 23, 0), At(2001, 4, 2, 1, 0), 2, 3, "Day31"),
        Connection(At(2001, 4, 2, 10, 0), At(2001, 4, 2, 10, 30), 1, 1, "Day32")},
       {{{0, "Day31", 120, 2, 3, 1}, {0, "Day32", 30, 1, 1, 1}}},
       {{{1, "Day31", 60, 1, 1, 1}, {2, "Day31", 60, 1, 1, 1}, {2, "Day32", 30, 1, 1, 1}}},
       {{{31, "Day31", 60, 1, 1, 1}, {32, "Day31", 60, 1, 1, 1}}},
       std::nullopt},
      {"two types in one hour, in the order of their first pieces",
       kMarch1, kApril30,
       {Connection(At(2001, 3, 5, 9, 30), At(2001, 3, 5, 10, 20), 5, 7, "Later"),
        Connection(At(2001, 3, 5, 10, 30), At(2001, 3, 5, 10, 40), 1, 1, "Second"),
        Connection(At(2001, 3, 5, 10, 41), At(2001, 3, 5, 10, 50), 1, 1, "Later")},
       {{{0, "Later", 59, 6, 8, 2}, {0, "Second", 10, 1, 1, 1}}},
       std::nullopt, std::nullopt,
       {{{9, "Later", 30, 3, 4, 1}, {10, "Later", 29, 3, 3, 2}, {10, "Second", 10, 1, 1, 1}}}},
      // 04:00 stored a hair below the full hour belongs to hour 3, and so
      // does the piece up to 04:00; the rest goes to hour 4, not a whole
      // hour more to hour 3.
      {"from a start a hair below 04:00 to 04:05 on 4 July",
       kMarch1, At(2001, 12, 31, 0, 0),
       {Connection(37075.166666666664, 37075.166666666664 + 5.0 / 1440, 6, 10)},
       {{{0, "T", 5, 6, 10, 1}}},
       std::nullopt, std::nullopt,
       {{{3, "T", 0, 0, 0, 1}, {4, "T", 5, 6, 10, 1}}}},
      // Longer than 22 hours and ending in the clock hour it began in: cut
      // into every hour it touches, hour 10 getting both ends.
      {"10:30 to 10:15 the next day",
       kMarch1, kApril30,
       {Connection(At(2001, 3, 5, 10, 30), At(2001, 3, 6, 10, 15), 0, 0)},
       std::nullopt,
       {{{2, "T", 810, 0, 0, 1}, {3, "T", 615, 0, 0, 1}}},
       std::nullopt,
       [] {
         std::vector<Row> rows;
         for (std::size_t hour = 0; hour < 24; ++hour) {
           // Hour 10 gets the first 30 minutes and the last 15, in two pieces.
           rows.push_back({hour, "T", hour == 10 ? 45.0 : 60.0, 0, 0, hour == 10 ? 2U : 1U});
         }
         return rows;
       }()},
  };
}

TEST(Statistics, ClipAndSplitConnections) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    AllKinds kinds(c.from, c.to, c.connections);
    // The by-connection kind is checked only through its single bucket.
    if (c.byConnections) {
      std::vector<Row> rows;
      AppendRows(rows, 0, kinds.byConnections.Bucket());
      EXPECT_EQ(rows, *c.byConnections);
    }
    if (c.byDays) {
      EXPECT_EQ(RowsOf(kinds.byDays), *c.byDays);
    }
    if (c.byDaysPeriod) {
      EXPECT_EQ(RowsOf(kinds.byDaysPeriod), *c.byDaysPeriod);
    }
    if (c.byHours) {
      EXPECT_EQ(RowsOf(kinds.byHours), *c.byHours);
    }
  }
}

TEST(Statistics, EndingAnHourBeforeItsStartHourCoversEveryHour) {
  StatisticsByHours hours;
  hours.SetPeriod(kMarch1, kApril30);
  // It lasts 23 hours 15 minutes and ends in hour 9. No hour gets two pieces: hour 10 has 30
  // minutes, hour 9 has 45, and each other hour has 60.
  const ConnectionRecord c = Connection(At(2001, 3, 5, 10, 30), At(2001, 3, 6, 9, 45), 0, 0);
  hours.SetNames(TestNames());
  hours.Add(&c);
  std::vector<Row> expected;
  for (std::size_t hour = 0; hour < 24; ++hour) {
    expected.push_back({hour, "T", hour == 10 ? 30.0 : hour == 9 ? 45.0 : 60.0, 0, 0, 1});
  }
  EXPECT_EQ(RowsOf(hours), expected);
}

TEST(Statistics, GetAnswersByNameBucketAndTotal) {
  AllKinds kinds(kMarch1, kApril30,
                 {Connection(At(2001, 3, 5, 10, 0), At(2001, 3, 5, 10, 30), 1, 1, "A"),
                  Connection(At(2001, 3, 5, 10, 30), At(2001, 3, 5, 10, 45), 2, 2, "B")});
  // Get returns null when the name has no piece in that bucket, when the name differs in case, and
  // for bucket 25.
  ASSERT_NE(kinds.byHours.Get("A", 10), nullptr);
  EXPECT_EQ(kinds.byHours.Get("A", 11), nullptr);
  EXPECT_EQ(kinds.byHours.Get("a", 10), nullptr);
  EXPECT_EQ(kinds.byHours.Get("A", 25), nullptr);
  EXPECT_EQ(kinds.byDaysPeriod.Get("A", 32), nullptr);
  // A null name gives the total over all names, with an empty name.
  const PeriodTotals* total = kinds.byConnections.Get(nullptr);
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->NameView(), "");
  EXPECT_EQ(total->Cost, 3);
  EXPECT_EQ(total->Count, 2U);
  EXPECT_NEAR(total->Time * 1440, 45, 1e-6);
}

TEST(Statistics, ByteSumsPassThe32BitLimit) {
  ConnectionRecord big = Connection(At(2001, 3, 5, 10, 0), At(2001, 3, 5, 10, 30), 0, 2147483647);
  big.Received = 4294967295U;
  big.Sent = 4294967295U;
  StatisticsByConnections totals;
  totals.SetPeriod(kMarch1, kApril30);
  totals.SetNames(TestNames());
  totals.Add(&big);
  totals.Add(&big);
  // Two additions of 4294967295 give 8589934590, which needs wider than 32 bits.
  EXPECT_EQ(totals.Get("T")->Received, 8589934590.0);
  EXPECT_EQ(totals.Get("T")->Sent, 8589934590.0);
  // Impulses are a 32-bit counter that wraps; the chart reads it unsigned.
  EXPECT_EQ(static_cast<std::uint32_t>(totals.Get("T")->Impulses), 4294967294U);
}

TEST(Statistics, HourOfAndDayOfWeek) {
  const DateTime nine = At(2001, 3, 5, 9, 0);
  EXPECT_EQ(HourOf(nine, TimeRounding::Truncate), 9);
  EXPECT_EQ(HourOf(nine - 1e-11, TimeRounding::Truncate), 8);  // a hair below counts to the hour before
  EXPECT_EQ(HourOf(At(2001, 3, 5, 23, 59, 59), TimeRounding::Truncate), 23);
  struct Day {
    DateTime date;
    int weekday;
  };
  // Negative dates truncate toward zero: -0.5 falls on day 0 with 0 (7, Saturday), and -1.25 falls
  // on the day before (6). Dates far from the epoch in either direction are covered too.
  for (const Day& d : {Day{0, 7}, Day{1.5, 1}, Day{-0.5, 7}, Day{-1.25, 6},
                       Day{At(2001, 3, 10, 12, 0), 7}, Day{At(2001, 3, 11, 0, 0), 1},
                       Day{At(1600, 1, 1, 0, 0), 7}, Day{1e12, 1}}) {
    EXPECT_EQ(DayOfWeek(d.date, TimeRounding::Truncate), d.weekday) << d.date;
  }
}

}  // namespace
}  // namespace tarimetar
