// The monthly budget: its thresholds, its stored mark, the month's logged
// cost, and the counter telling each threshold once a month.
#include "app/monthly_budget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/counter_session.h"
#include "common/datetime.h"
#include "domain/settings.h"
#include "platform/fakes/fakes.h"
#include "platform/fakes/settings_fakes.h"
#include "tests/app/counter_session_fakes.h"
#include "tests/storage/log_files.h"

namespace tarimetar {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(MonthlyBudgetTest, ReachedThresholdIsTheHighestPassed) {
  struct Case {
    double spent;
    double budget;
    int reached;
  } const cases[] = {
      {49.99, 100, 0}, {50, 100, 50},     {79.9, 100, 50}, {80, 100, 80},
      {99.99, 100, 80}, {100, 100, 100},  {250, 100, 100}, {0, 100, 0},
      // A budget of 0 (or one that is not a usable number) is off.
      {1000, 0, 0},    {1000, -5, 0},     {1000, kNaN, 0}, {kNaN, 100, 0},
      {1000, std::numeric_limits<double>::infinity(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.spent) + " of " + std::to_string(c.budget));
    EXPECT_EQ(ReachedBudgetThreshold(c.spent, c.budget), c.reached);
  }
}

TEST(MonthlyBudgetTest, MarkReadsBackAndRefusesWhatIsNotOne) {
  const auto mark = ParseBudgetMark(FormatBudgetMark({"2026-12", 80}));
  ASSERT_TRUE(mark.has_value());
  EXPECT_EQ(mark->month, "2026-12");
  EXPECT_EQ(mark->percent, 80);
  for (const char* bad : {"", "2026-12", "2026-12:", "2026-1:50", "2026/12:50", "2026-12:-5",
                          "2026-12:5000", "x026-12:50", "2026-12:50x"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseBudgetMark(bad).has_value());
  }
  EXPECT_EQ(MonthKey(EncodeDateTime(2027, 1, 31, 23, 59, 59)), "2027-01");
}

// Only connections that start in the month count, whatever their end; a
// damaged cost adds nothing; a missing log is nothing spent.
TEST(MonthlyBudgetTest, LoggedCostOfMonthCountsTheMonthsConnections) {
  testing::TempDir dir;
  const std::string log = LogFilePath(dir.Path());
  const auto append = [&](DateTime start, double cost) {
    LogRecord record;
    record.start = start;
    record.end = start + 0.01;
    record.cost = cost;
    const LogRecordBytes bytes = EncodeLogRecord(record);
    testing::AppendBytes(log, std::string(bytes.begin(), bytes.end()));
  };
  EXPECT_EQ(LoggedCostOfMonth(log, EncodeDate(2026, 12, 10)), 0);
  append(EncodeDateTime(2026, 11, 30, 23, 50, 0), 100);  // into December, counted in November
  append(EncodeDateTime(2026, 12, 1, 0, 0, 0), 2.5);
  append(EncodeDateTime(2026, 12, 15, 12, 0, 0), kNaN);
  append(EncodeDateTime(2026, 12, 31, 23, 59, 59), 4);
  append(EncodeDateTime(2027, 1, 1, 0, 0, 0), 1000);
  EXPECT_DOUBLE_EQ(LoggedCostOfMonth(log, EncodeDate(2026, 12, 10)), 6.5);
  EXPECT_DOUBLE_EQ(LoggedCostOfMonth(log, EncodeDate(2026, 11, 2)), 100);
  EXPECT_DOUBLE_EQ(LoggedCostOfMonth(log, EncodeDate(2027, 1, 2)), 1000);
}

// A counter over fakes logging to real files; restarting it keeps the
// store and the log, as a new run of the program does.
class MonthlyBudgetSessionTest : public ::testing::Test, protected testing::CounterSessionFakes {
 protected:
  void SetUp() override { Restart(); }
  void TearDown() override { session_->view().SetObserver(nullptr); }

  CounterSession& Restart() {
    if (session_) session_->view().SetObserver(nullptr);
    session_.reset();
    SessionServices services = Services();
    services.logDirectory = dir.Path();
    session_ = std::make_unique<CounterSession>(services, messages, scheduler);
    session_->Initialize();
    session_->view().SetObserver(&window);
    session_->settings().MonthlyBudget = budget;
    return *session_;
  }
  CounterSession& Session() { return *session_; }
  void SetBudget(double value) {
    budget = value;
    session_->settings().MonthlyBudget = value;
  }

  // Ticks until the tray has told `count` messages in all, or an hour passed.
  void TickUntilTold(std::size_t count) {
    for (int i = 0; i < 3600 && window.trayMessages.size() < count; ++i) Tick();
  }
  void TickFor(int seconds) {
    for (int i = 0; i < seconds; ++i) Tick();
  }
  // The percents the tray told, in order.
  std::vector<std::string> Told() const {
    std::vector<std::string> told;
    for (const std::string& text : window.trayMessages) {
      const std::string head = "Potrošeno od mjesečnog budžeta: ";
      told.push_back(text.rfind(head, 0) == 0 ? text.substr(head.size(), text.find(" %") - head.size())
                                              : text);
    }
    return told;
  }
  std::string Mark() const { return ReadTextSetting(store, "MonthlyBudgetWarned", ""); }

  testing::TempDir dir;
  RecordingViewObserver window;
  double budget = 0;

 private:
  std::unique_ptr<CounterSession> session_;
};

TEST_F(MonthlyBudgetSessionTest, EachThresholdIsToldOnceAMonth) {
  // A first connection of one impulse, logged: the budget is twenty of them.
  Session().StartStop();
  Tick();
  const double impulse = Session().engine().RunningCost();
  ASSERT_GT(impulse, 0);
  Session().StartStop();
  SetBudget(20 * impulse);

  // The logged impulse counts: 50 % and 80 % each once, the status line too.
  Session().StartStop();
  TickUntilTold(2);
  EXPECT_EQ(Told(), (std::vector<std::string>{"50", "80"}));
  EXPECT_EQ(Session().view().State().statusLine, "Potrošeno od mjesečnog budžeta: 80 %");
  EXPECT_EQ(Mark(), "2026-12:80");
  Session().StartStop();

  // A restart in the same month: 50 % and 80 % stay told, 100 % comes once.
  Restart();
  Session().StartStop();
  Tick();
  EXPECT_EQ(window.trayMessages.size(), 2U);
  TickUntilTold(3);
  TickFor(300);
  EXPECT_EQ(Told(), (std::vector<std::string>{"50", "80", "100"}));
  EXPECT_EQ(Mark(), "2026-12:100");
  Session().StartStop();

  // A new month starts over with nothing logged in it.
  clock.SetNow(EncodeDateTime(2027, 1, 4, 10, 0, 0, 0));
  Session().StartStop();
  Tick();
  EXPECT_EQ(window.trayMessages.size(), 3U);
  TickUntilTold(4);
  EXPECT_EQ(Told(), (std::vector<std::string>{"50", "80", "100", "50"}));
  EXPECT_EQ(Mark(), "2027-01:50");
  Session().StartStop();
}

TEST_F(MonthlyBudgetSessionTest, ABudgetOfZeroIsOff) {
  Session().StartStop();
  TickFor(300);
  Session().StartStop();
  EXPECT_TRUE(window.trayMessages.empty());
  EXPECT_FALSE(SettingExists(store, "MonthlyBudgetWarned"));
}

}  // namespace
}  // namespace tarimetar
