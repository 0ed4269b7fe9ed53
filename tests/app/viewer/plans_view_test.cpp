/*
 * Tests the plans view over a log of two type "A" calls, priced under a small three-type tariff
 * file written next to the log. SetUp writes the tariff file and the log before the session opens
 * the log, so the plans use that tariff and not the presets. After ShowPlans the tests check the
 * paid total, the count of calls, one row per plan with its difference to what was paid, and the
 * chart built from those rows. They also check that a period change reprices, that kind, quantity
 * or style commands leave the plans, that texts follow the language, and that an unreadable tariff
 * file falls back to the presets.
 */
#include "app/viewer/plans_view.h"

#include <gtest/gtest.h>

#include "app/viewer/viewer_session.h"
#include "domain/charge.h"
#include "domain/tariff_file_tables.h"
#include "platform/fakes/fakes.h"
#include "tests/app/viewer/viewer_fakes.h"
#include "tests/support/consumption_log.h"

namespace tarimetar {
namespace {

using testing::FakeViewerLanguage;
using testing::FakeViewerSurface;

// A call of type "A".
LogRecord Call(DateTime start, int seconds, double cost) {
  // DateTime counts in days (a whole day is +1 elsewhere), so the call's length is turned into a
  // fraction of a day before it is added to the start.
  return testing::MakeLogRecord(start, start + seconds / kSecondsPerDay, cost, 0, "A");
}

// Three types, one of them with a weekend partner: four plans.
Tariff SmallTariff() {
  Tariff tariff;
  tariff.ConnectionTypes = {"A", "A (vikend)", "B"};
  // Each hour slot gets three entries in the order of ConnectionTypes, all with impulse length 60,
  // at prices 2, 1 and 3.
  for (int slot = 0; slot < kHourSlots; ++slot) {
    for (const char* price : {"2", "1", "3"}) {
      tariff.ImpulseLengths.Append(slot, "60");
      tariff.ImpulsePrices.Append(slot, price);
    }
  }
  return tariff;
}

const DateTime kMonday = EncodeDateTime(2016, 3, 7, 10, 0, 0, 0);
const DateTime kSunday = EncodeDateTime(2016, 3, 13, 10, 0, 0, 0);

double ChargeOf(const Tariff& tariff, int type, DateTime start, int seconds) {
  // The tariff is copied so that setting CurrentType does not change the caller's tariff; the
  // result is the cost of one call under that type alone.
  Tariff pricing = tariff;
  pricing.CurrentType = type;
  return ComputeCharge(pricing, start, start + seconds / kSecondsPerDay).cost;
}

class PlansViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const Tariff tariff = SmallTariff();
    ASSERT_TRUE(WriteTariffFile(dir_.File("default35.trf"),
                                {"0.2", tariff.ConnectionTypes, tariff.ImpulseLengths,
                                 tariff.ImpulsePrices, {}}));
    testing::GeneratedLog log;
    // The logged costs, 5 on Monday and 1 on Sunday, are what the plans call paid: 6 in all over 2
    // calls.
    log.records = {Call(kMonday, 150, 5), Call(kSunday, 90, 1)};
    log.transfers = {{kMonday, 1000, 100, 0}};
    testing::WriteLog(dir_.Path(), log);
    ASSERT_TRUE(session_.OpenLogFile(LogFilePath(dir_.Path())));
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const PlanRow& row : session_.Plans().Rows()) names.push_back(row.name);
    return names;
  }

  testing::TempDir dir_;
  FakeViewerLanguage language_;
  MemorySettingsStore store_;
  FakeViewerSurface surface_;
  // No work queue is passed, and the tests read prices right after ShowPlans, so pricing here
  // finishes inside that call.
  ViewerSession session_{language_, store_, surface_};
};

TEST_F(PlansViewTest, PricesThePeriodUnderEveryPlanOfTheDataDirectorysTariff) {
  session_.ShowPlans();
  const PlansView& plans = session_.Plans();
  EXPECT_TRUE(surface_.last.plansShown);
  EXPECT_TRUE(surface_.last.mainChartShown);
  EXPECT_FALSE(surface_.last.pieChartShown);
  EXPECT_DOUBLE_EQ(plans.Paid(), 6);
  EXPECT_EQ(plans.Counted(), 2u);

  // The Sunday call is charged with the weekend type only in the pair.
  const Tariff tariff = SmallTariff();
  const double pair = ChargeOf(tariff, 1, kMonday, 150) + ChargeOf(tariff, 2, kSunday, 90);
  // Four plans: the three single types and the pair of A with its weekend partner, at index 1.
  EXPECT_EQ(Names(), (std::vector<std::string>{"A (vikend)", "A + A (vikend)", "A", "B"}));
  ASSERT_EQ(plans.Rows().size(), 4u);
  const PlanRow& paired = plans.Rows()[1];
  EXPECT_DOUBLE_EQ(paired.cost, pair);
  // The paid total of 6 is the base each row's difference is taken from.
  for (const PlanRow& row : plans.Rows()) EXPECT_DOUBLE_EQ(row.difference, row.cost - 6);

  // The chart: the paid cost first in its own colour, then the plans.
  const ChartView& chart = plans.Chart();
  ASSERT_EQ(chart.series.size(), 1u);
  const auto& points = chart.series[0]->points;
  // Five points: the paid bar at index 0 and then the four plan rows, which shift by one, so the
  // pair is at index 2.
  ASSERT_EQ(points.size(), 5u);
  EXPECT_EQ(points[0].label, "Plaćeno");
  EXPECT_DOUBLE_EQ(points[0].value, 6);
  EXPECT_NE(points[0].colour, points[1].colour);
  EXPECT_EQ(points[2].label, "A + A (vikend)");
  EXPECT_DOUBLE_EQ(points[2].value, pair);
}

TEST_F(PlansViewTest, FollowsThePeriodAndLeavesForAKindOrQuantity) {
  session_.ShowPlans();
  const int builds = surface_.last.plansBuilds;
  // The period runs from Monday up to the start of the next day, so it holds only the Monday call:
  // paid 5, one call counted.
  surface_.start = surface_.pickerStart.emplace(EncodeDate(2016, 3, 7));
  surface_.end = surface_.pickerEnd.emplace(EncodeDate(2016, 3, 8));
  session_.PeriodChanged();
  EXPECT_GT(surface_.last.plansBuilds, builds);
  EXPECT_DOUBLE_EQ(session_.Plans().Paid(), 5);
  EXPECT_EQ(session_.Plans().Counted(), 1u);
  // Only the Monday call: the pair costs what its workday type costs.
  EXPECT_DOUBLE_EQ(session_.Plans().Rows()[0].cost, ChargeOf(SmallTariff(), 2, kMonday, 150));

  // ShowPlans is called again before each command, so each of quantity, kind and style is seen to
  // leave the plans from a shown state.
  session_.SelectQuantity(2);
  EXPECT_FALSE(surface_.last.plansShown);
  session_.ShowPlans();
  session_.SelectKind(1);
  EXPECT_FALSE(surface_.last.plansShown);
  session_.ShowPlans();
  session_.ChooseStyle(ChartStyle::Line);
  EXPECT_FALSE(surface_.last.plansShown);
}

TEST_F(PlansViewTest, TextsFollowTheLanguage) {
  session_.ShowPlans();
  EXPECT_EQ(session_.Plans().PaidLabel(), "Plaćeno");
  // Two keys are translated. RefreshChart reads the texts again, so the paid label, the header and
  // the chart's first point all change.
  language_.languages = {{"English", "", "english.lng",
                          {{"IDS_PLANS_PAID", "Paid"}, {"IDS_PLANS_COST", "Cost"}}}};
  language_.SetLanguage(0);
  session_.RefreshChart();
  EXPECT_EQ(session_.Plans().PaidLabel(), "Paid");
  EXPECT_EQ(session_.Plans().Header(2), "Cost");
  EXPECT_EQ(session_.Plans().Chart().series[0]->points[0].label, "Paid");
}

TEST(PlansTariff, FallsBackToThePresetsWithoutAReadableTariffFile) {
  testing::TempDir dir;
  MemorySettingsStore store;
  // The file holds no tariff. A log path in the same directory and one in a subdirectory with no
  // tariff file both give the preset types.
  testing::WriteBytes(dir.File("default35.trf"), "not a tariff");
  Tariff presets;
  LoadDefaultTariff(presets);
  EXPECT_EQ(LoadPlansTariff(store, dir.File("veze.dat")).ConnectionTypes, presets.ConnectionTypes);
  EXPECT_EQ(LoadPlansTariff(store, dir.File("sub/veze.dat")).ConnectionTypes,
            presets.ConnectionTypes);
}

}  // namespace
}  // namespace tarimetar
