#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/domain/counting_fixture.h"

namespace tarimetar {
namespace {

struct AlarmStep {
  const char* cost;  // the whole connection's cost at this tick
  bool alarmOn;
};

struct AlarmCase {
  const char* name;
  int amount;
  std::vector<AlarmStep> steps;
  std::vector<std::string> messages;
};

// One impulse of an hour covers the whole connection, so the cost at each
// tick is exactly the price set for it.
class SpendingAlarmTest : public CountingFixture,
                          public ::testing::WithParamInterface<AlarmCase> {
 protected:
  void SetUp() override {
    UseFlatTariff("3600", "0");
    settings.AlarmSound = true;
    settings.AlarmSoundDat = "alarm.wav";
  }
};

TEST_P(SpendingAlarmTest, FiresAtMultiplesOfTheAmount) {
  const AlarmCase& c = GetParam();
  settings.AlarmAmount = c.amount;
  engine.BeginCount();
  for (const AlarmStep& step : c.steps) {
    settings.Alarm = step.alarmOn;
    SetFlatPrice(step.cost);
    Tick();
  }
  EXPECT_EQ(messages.informations, c.messages);
  const int alarms = static_cast<int>(c.messages.size());
  EXPECT_EQ(messages.beeps, alarms);
  EXPECT_EQ(observer.bringToFrontCount, alarms);
  EXPECT_EQ(static_cast<int>(sound.played.size()), alarms);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpendingAlarmTest,
    ::testing::Values(
        AlarmCase{"OnceAtFiveThenAtTen",
                  5,
                  {{"4.99", true},
                   {"5.01", true},
                   {"5.5", true},
                   {"9.99", true},
                   {"10.01", true},
                   {"10.02", true}},
                  {"Potrošili ste 5 kuna", "Potrošili ste 10 kuna"}},
        // The threshold stayed at 5 while the alarm was off: 10 is divisible
        // by 5 and, on the next tick, by the raised threshold 10.
        AlarmCase{"SwitchedOnMidConnection",
                  5,
                  {{"6", false},
                   {"9.5", false},
                   {"10.01", true},
                   {"10.5", true},
                   {"12", true},
                   {"15.2", true},
                   {"16", true}},
                  {"Potrošili ste 10 kuna", "Potrošili ste 10 kuna", "Potrošili ste 15 kuna"}},
        AlarmCase{"Off", 5, {{"5", false}, {"10", false}}, {}},
        AlarmCase{"BelowOneKuna", 1, {{"0.5", true}, {"0.99", true}}, {}},
        AlarmCase{"ZeroAmountNever", 0, {{"0.5", true}, {"5", true}, {"10", true}}, {}},
        AlarmCase{"NegativeAmountNever", -5, {{"5", true}, {"10", true}}, {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

using SpendingAlarmBoxTest = CountingFixture;

TEST_F(SpendingAlarmBoxTest, TicksWhileTheBoxIsOpenDoNotRepeatTheAlarm) {
  UseFlatTariff("3600", "5");
  settings.Alarm = true;
  engine.BeginCount();
  int nestedTicks = 0;
  messages.whileInformationOpen = [&] {
    for (; nestedTicks < 3; ++nestedTicks) Tick();
  };
  Tick();
  EXPECT_EQ(messages.informations.size(), 1U);
  EXPECT_EQ(engine.NextAlarmAt(), 10);
}

// The tick that opened the box must not carry on with a count that ended
// while the box was open, nor with the next one that began meanwhile.
TEST_F(SpendingAlarmBoxTest, ConnectionEndingWhileTheBoxIsOpenLeavesTheTrayIdle) {
  for (const bool nextBegins : {false, true}) {
    SCOPED_TRACE(nextBegins ? "a new connection began" : "the connection ended");
    UseFlatTariff("3600", "5");
    settings.Alarm = true;
    engine.BeginCount();
    messages.whileInformationOpen = [&] {
      engine.EndCount();
      if (nextBegins) engine.BeginCount();
    };
    const int journalUpdates = logger.journalUpdates;
    Tick();
    EXPECT_EQ(view.State().trayIcon, "GLAVNA");
    EXPECT_EQ(view.State().trayTip, "Tarimetar 3.6, Test");
    EXPECT_EQ(logger.journalUpdates, journalUpdates);
    messages.whileInformationOpen = nullptr;
    if (flags.counting) engine.EndCount();
  }
}

TEST_F(SpendingAlarmBoxTest, MessageUsesLanguageTexts) {
  texts.Set("IDS_YOU_SPENT", "You spent");
  texts.Set("IDS_LONG_VALUTE", "kuna (HRK)");
  UseFlatTariff("3600", "5");
  settings.Alarm = true;
  engine.BeginCount();
  Tick();
  EXPECT_EQ(messages.informations, std::vector<std::string>{"You spent 5 kuna (HRK)"});
}

}  // namespace
}  // namespace tarimetar
