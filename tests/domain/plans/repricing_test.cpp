/*
 * Checks the plan list built from a tariff's connection types, and the Repricer that charges a
 * call log under every plan. Calls go in through Add, which rejects what it cannot measure. Totals
 * then returns one row per plan that can charge, cheapest first, while Paid, Counted and Skipped
 * describe the log itself. ThreeTypes supplies the types A, A (vikend) and B that the expectations
 * are written against.
 */
#include "domain/plans/repricing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/three_types.h"

namespace tarimetar {
namespace {

using testing::ThreeTypes;

// Every call in these tests falls in March 2001, so only the day and the time vary.
DateTime At(int day, int hour, int minute, int second = 0) {
  return EncodeDateTime(2001, 3, day, hour, minute, second);
}

// March 2001: the 10th is a Saturday, the 11th a Sunday, the 12th a Monday.
// Monday 9.5 minutes (10 impulses), Sunday 4.5 minutes (5 impulses), and
// Saturday 23:58 to Sunday 00:02:30 (5 impulses, a workday connection by
// its start).
void AddSmallLog(Repricer& repricer) {
  // The third argument is what the call was paid; Paid sums it, so 3 + 2 + 1 gives 6 here.
  EXPECT_TRUE(repricer.Add(At(12, 10, 0), At(12, 10, 9, 30), 3));
  EXPECT_TRUE(repricer.Add(At(11, 10, 0), At(11, 10, 4, 30), 2));
  EXPECT_TRUE(repricer.Add(At(10, 23, 58), At(11, 0, 2, 30), 1));
}

TEST(PlansOf, EveryTypeAloneAndPairedWithItsWeekendType) {
  const std::vector<Plan> plans = PlansOf(ThreeTypes());
  ASSERT_EQ(plans.size(), 4u);
  // Each type appears alone, and type 1 also appears paired with type 2 as its weekend type; types
  // 2 and 3 get no pair.
  const Plan expected[] = {{1, 1}, {1, 2}, {2, 2}, {3, 3}};
  for (std::size_t i = 0; i < plans.size(); ++i) {
    EXPECT_EQ(plans[i].workday, expected[i].workday) << i;
    EXPECT_EQ(plans[i].weekend, expected[i].weekend) << i;
  }
  EXPECT_EQ(PlanName(ThreeTypes(), {1, 2}), "A + A (vikend)");
  EXPECT_EQ(PlanName(ThreeTypes(), {3, 3}), "B");
}

TEST(Repricer, ChargesSundayStartsWithTheWeekendTypeCheapestFirst) {
  Repricer repricer(ThreeTypes());
  AddSmallLog(repricer);
  struct Row {
    const char* name;
    double impulses;
    double cost;
  };
  // 15 workday impulses and 5 Sunday impulses.
  const Row expected[] = {
      {"A (vikend)", 20, 2.5},
      {"B", 20, 10},
      {"A + A (vikend)", 20, 15 + 0.625},
      {"A", 20, 20},
  };
  const std::vector<PlanTotals> totals = repricer.Totals();
  ASSERT_EQ(totals.size(), std::size(expected));
  for (std::size_t i = 0; i < totals.size(); ++i) {
    EXPECT_EQ(PlanName(ThreeTypes(), totals[i].plan), expected[i].name) << i;
    EXPECT_DOUBLE_EQ(totals[i].impulses, expected[i].impulses) << expected[i].name;
    EXPECT_DOUBLE_EQ(totals[i].cost, expected[i].cost) << expected[i].name;
  }
  EXPECT_EQ(repricer.Paid(), 6);
  EXPECT_EQ(repricer.Counted(), 3u);
  EXPECT_EQ(repricer.Skipped(), 0u);
}

// With B as dear as A, both plans total 20, and the tie puts workday index 1 before index 3 at
// positions 2 and 3.
TEST(Repricer, EqualCostsOrderedByWorkdayThenWeekendIndex) {
  Repricer repricer(ThreeTypes("1"));  // B costs what A costs
  AddSmallLog(repricer);
  const std::vector<PlanTotals> totals = repricer.Totals();
  ASSERT_EQ(totals.size(), 4u);
  EXPECT_EQ(totals[2].plan.workday, 1);
  EXPECT_EQ(totals[2].plan.weekend, 1);
  EXPECT_EQ(totals[3].plan.workday, 3);
}

// Each rejected call adds one to Skipped and nothing to Paid, so the 100 passed with it never
// shows up.
TEST(Repricer, SkipsWhatTheChargeCannotMeasureAndLeavesItOutOfPaid) {
  Repricer repricer(ThreeTypes());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    DateTime start;
    DateTime end;
  };
  const Case cases[] = {
      {"end before start", At(12, 10, 0), At(12, 9, 0)},
      {"longer than the tick count measures", At(1, 0, 0), At(30, 0, 0)},
      {"start not a number", nan, At(12, 9, 0)},
      {"end not a number", At(12, 9, 0), nan},
      {"not a valid date", -1e9, -1e9 + 0.01},
  };
  for (const Case& c : cases) EXPECT_FALSE(repricer.Add(c.start, c.end, 100)) << c.what;
  // A call whose end equals its start is still accepted and counted, with 0 paid.
  EXPECT_TRUE(repricer.Add(At(12, 10, 0), At(12, 10, 0), 0)) << "a zero-length call is charged";
  EXPECT_EQ(repricer.Skipped(), std::size(cases));
  EXPECT_EQ(repricer.Counted(), 1u);
  EXPECT_EQ(repricer.Paid(), 0);
}

// A type whose tariff entry does not convert cannot charge the log: its
// plans are left out rather than shown as free.
TEST(Repricer, LeavesOutPlansOfATypeThatCannotCharge) {
  // ThreeTypes("x") gives type 3 an entry that does not convert, so of the four plans only the
  // three built from types 1 and 2 remain.
  Repricer repricer(ThreeTypes("x"));
  AddSmallLog(repricer);
  const std::vector<PlanTotals> totals = repricer.Totals();
  ASSERT_EQ(totals.size(), 3u);
  for (const PlanTotals& t : totals) EXPECT_NE(t.plan.workday, 3);
}

}  // namespace
}  // namespace tarimetar
