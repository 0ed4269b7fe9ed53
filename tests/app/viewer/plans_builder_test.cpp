// The plans view priced off the window's thread: the session over a work
// queue the test runs by hand, so every order of requests and finished
// builds can be set up exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "app/viewer/plans_view.h"
#include "app/viewer/viewer_session.h"
#include "domain/tariff_file_tables.h"
#include "platform/fakes/fakes.h"
#include "tests/app/viewer/viewer_fakes.h"
#include "tests/support/consumption_log.h"

namespace tarimetar {
namespace {

using testing::FakeViewerLanguage;
using testing::FakeViewerSurface;

// Work that runs when the test says so: Finish runs the oldest job's work
// and then its completion, as the window's thread would receive it.
class QueuedWork final : public BackgroundWork {
 public:
  void Run(std::function<void()> work, std::function<void()> done) override {
    jobs.emplace_back(std::move(work), std::move(done));
  }
  void Finish() {
    ASSERT_FALSE(jobs.empty());
    auto [work, done] = std::move(jobs.front());
    jobs.pop_front();
    work();
    done();
  }
  void FinishAll() {
    while (!jobs.empty()) Finish();
  }
  std::deque<std::pair<std::function<void()>, std::function<void()>>> jobs;
};

// A call of type "A".
LogRecord Call(DateTime start, int seconds, double cost) {
  return testing::MakeLogRecord(start, start + seconds / kSecondsPerDay, cost, 0, "A");
}

const DateTime kMonday = EncodeDateTime(2016, 3, 7, 10, 0, 0, 0);
const DateTime kTuesday = EncodeDateTime(2016, 3, 8, 10, 0, 0, 0);
const DateTime kSunday = EncodeDateTime(2016, 3, 13, 10, 0, 0, 0);

class PlansBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteCalls(dir_, {Call(kMonday, 150, 5), Call(kTuesday, 60, 2), Call(kSunday, 90, 1)});
    ASSERT_TRUE(session_->OpenLogFile(LogFilePath(dir_.Path())));
  }

  static void WriteCalls(const testing::TempDir& dir, std::vector<LogRecord> calls) {
    testing::GeneratedLog log;
    log.records = std::move(calls);
    log.transfers = {{log.records[0].start, 1000, 100, 0}};
    testing::WriteLog(dir.Path(), log);
  }

  // The pickers to whole days [first, last], then the period change.
  void SelectDays(DateTime first, DateTime last) {
    surface_.start = surface_.pickerStart.emplace(std::trunc(first));
    surface_.end = surface_.pickerEnd.emplace(std::trunc(last) + 1);
    session_->PeriodChanged();
  }
  void SelectAll() {
    surface_.pickerStart.reset();
    surface_.pickerEnd.reset();
    surface_.start = std::trunc(kMonday);
    surface_.end = std::trunc(kSunday) + 1;
    session_->PeriodChanged();
  }
  const PlansView& Plans() const { return session_->Plans(); }
  std::size_t Builds() const { return session_->PlansBuilds().BuildsStarted(); }

  testing::TempDir dir_;
  FakeViewerLanguage language_;
  MemorySettingsStore store_;
  FakeViewerSurface surface_;
  QueuedWork work_;
  std::unique_ptr<ViewerSession> session_ =
      std::make_unique<ViewerSession>(language_, store_, surface_, &work_);
};

TEST_F(PlansBuilderTest, KeepsTheRowsShownUntilTheBuildFinishesThenAppliesIt) {
  session_->ShowPlans();
  EXPECT_TRUE(surface_.last.plansShown);
  EXPECT_TRUE(surface_.last.plansCalculating);
  EXPECT_FALSE(Plans().Priced());
  EXPECT_TRUE(Plans().Chart().series[0]->points.empty());  // no paid bar of 0 yet
  EXPECT_EQ(Plans().Chart().title.back(), "Računam…");
  ASSERT_EQ(work_.jobs.size(), 1u);

  const int renders = surface_.renders;
  const int chartBuilds = surface_.last.chartBuilds;
  work_.Finish();
  EXPECT_GT(surface_.renders, renders);
  EXPECT_GT(surface_.last.chartBuilds, chartBuilds);
  EXPECT_FALSE(surface_.last.plansCalculating);
  EXPECT_DOUBLE_EQ(Plans().Paid(), 8);
  EXPECT_EQ(Plans().Counted(), 3u);
  EXPECT_FALSE(Plans().Rows().empty());
  EXPECT_EQ(std::count(Plans().Chart().title.begin(), Plans().Chart().title.end(), "Računam…"), 0);

  // The next period: the whole log's rows stay while it is priced.
  SelectDays(kSunday, kSunday);
  EXPECT_TRUE(surface_.last.plansCalculating);
  EXPECT_DOUBLE_EQ(Plans().Paid(), 8);
  work_.Finish();
  EXPECT_DOUBLE_EQ(Plans().Paid(), 1);
}

TEST_F(PlansBuilderTest, OnlyTheLastPeriodAskedForIsBuiltAndShown) {
  session_->ShowPlans();  // the whole log: running
  SelectDays(kMonday, kMonday);
  SelectDays(kTuesday, kTuesday);
  SelectDays(kSunday, kSunday);
  ASSERT_EQ(work_.jobs.size(), 1u);  // the others wait behind the running build

  work_.Finish();  // the whole log: stale, not shown; Sunday starts
  EXPECT_TRUE(surface_.last.plansCalculating);
  EXPECT_TRUE(Plans().Rows().empty());
  ASSERT_EQ(work_.jobs.size(), 1u);
  work_.Finish();
  EXPECT_FALSE(surface_.last.plansCalculating);
  EXPECT_DOUBLE_EQ(Plans().Paid(), 1);
  EXPECT_EQ(Builds(), 2u);  // Monday and Tuesday were never priced

  // The stale build's result is kept: back to the whole log costs nothing.
  SelectAll();
  EXPECT_TRUE(work_.jobs.empty());
  EXPECT_FALSE(surface_.last.plansCalculating);
  EXPECT_DOUBLE_EQ(Plans().Paid(), 8);
}

TEST_F(PlansBuilderTest, APeriodPricedOrBeingPricedIsNeverPricedAgain) {
  session_->ShowPlans();
  SelectDays(kMonday, kMonday);
  SelectAll();  // the running build is the one wanted again
  work_.FinishAll();
  EXPECT_EQ(Builds(), 1u);
  EXPECT_DOUBLE_EQ(Plans().Paid(), 8);

  SelectDays(kMonday, kMonday);
  work_.FinishAll();
  EXPECT_EQ(Builds(), 2u);

  // Known periods show at once, also after leaving the plans and coming back.
  SelectAll();
  EXPECT_DOUBLE_EQ(Plans().Paid(), 8);
  session_->SelectQuantity(1);
  SelectDays(kMonday, kMonday);
  session_->ShowPlans();
  EXPECT_FALSE(surface_.last.plansCalculating);
  EXPECT_DOUBLE_EQ(Plans().Paid(), 5);
  EXPECT_TRUE(work_.jobs.empty());
  EXPECT_EQ(Builds(), 2u);

  // A language change translates and prices nothing.
  language_.languages = {{"English", "", "english.lng", {{"IDS_PLANS_PAID", "Paid"}}}};
  language_.SetLanguage(0);
  session_->RefreshChart();
  EXPECT_EQ(Plans().PaidLabel(), "Paid");
  EXPECT_EQ(Builds(), 2u);
}

TEST_F(PlansBuilderTest, LeavingThePlansDropsTheWaitingResult) {
  session_->ShowPlans();
  session_->SelectKind(1);
  work_.FinishAll();
  EXPECT_FALSE(surface_.last.plansShown);
  EXPECT_FALSE(surface_.last.plansCalculating);
  EXPECT_TRUE(Plans().Rows().empty());
}

TEST_F(PlansBuilderTest, ABuildOfTheLogBeforeIsDroppedAfterAnotherLogLoads) {
  session_->ShowPlans();
  work_.Finish();
  SelectDays(kMonday, kMonday);  // running when the other log loads
  testing::TempDir other;
  WriteCalls(other, {Call(kMonday, 60, 3), Call(kTuesday, 60, 4)});
  ASSERT_TRUE(session_->OpenLogFile(LogFilePath(other.Path())));
  work_.FinishAll();
  EXPECT_FALSE(surface_.last.plansShown);
  EXPECT_FALSE(Plans().Priced());

  // The same connection range in the new log is priced anew.
  surface_.start = std::trunc(kMonday);
  surface_.end = std::trunc(kTuesday) + 1;
  session_->ShowPlans();
  ASSERT_EQ(work_.jobs.size(), 1u);
  work_.FinishAll();
  EXPECT_DOUBLE_EQ(Plans().Paid(), 7);
}

TEST_F(PlansBuilderTest, ABuildFinishingAfterTheSessionIsGoneTouchesNothing) {
  session_->ShowPlans();
  SelectDays(kMonday, kMonday);
  session_.reset();
  work_.FinishAll();  // under ASan a use of the session would fail here
  SUCCEED();
}

TEST(PlansBuilder, WithoutWorkPricesOnTheCallersThread) {
  Tariff tariff;
  LoadDefaultTariff(tariff);
  const std::vector<ConnectionRecord> calls = {{kMonday, kMonday + 0.01, 3}, {kSunday, kSunday + 0.02, 4}};
  int readies = 0;
  PlansBuilder builder(nullptr, [&readies](const PlansPricing&) { ++readies; });
  builder.Reset(std::make_shared<const Tariff>(tariff));
  const PlansPricing* pricing = builder.Request(0, 2, calls);
  ASSERT_NE(pricing, nullptr);
  EXPECT_EQ(pricing->counted, 2u);
  EXPECT_DOUBLE_EQ(pricing->paid, 7);
  EXPECT_EQ(pricing->rows.size(), PricePlans(tariff, std::span(calls)).rows.size());
  EXPECT_NE(builder.Request(0, 2, calls), nullptr);
  EXPECT_EQ(builder.BuildsStarted(), 1u);
  EXPECT_EQ(readies, 0);  // the answer came back from Request itself
}

}  // namespace
}  // namespace tarimetar
