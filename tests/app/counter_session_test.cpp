#include "app/counter_session.h"

#include <gtest/gtest.h>

#include "common/datetime.h"
#include "platform/fakes/dialup_fakes.h"
#include "platform/fakes/fakes.h"

namespace tarimetar {
namespace {

// A session over fakes, with or without the system's dial-up networking;
// the test runs the scheduler's timers itself.
class CounterSessionTest : public ::testing::Test {
 protected:
  CounterSession& Session(bool withDialup = false) {
    if (!session_) {
      SessionServices services{clock, store, logger, statistics, dialup, sound, texts};
      if (withDialup) services.dialupSystem = &system;
      session_ = std::make_unique<CounterSession>(services, messages, scheduler);
      session_->Initialize();
    }
    return *session_;
  }

  void Tick() {
    clock.Advance(1000);
    scheduler.Fire(TimerId::CountingTick);
  }

  FakeClock clock{EncodeDateTime(2026, 12, 14, 10, 0, 0, 0), 5'000'000};
  MemorySettingsStore store;
  RecordingConnectionLogger logger;
  FakeStatisticsLibrary statistics;
  FakeDialupControl dialup;
  RecordingSoundPlayer sound;
  MapTextSource texts;
  FakeMessages messages;
  RecordingScheduler scheduler;
  FakeDialupConnections connections;
  FakeDialupEntries entries;
  FakeConnectPress press;
  FakeTelephonyLine line;
  DialupSystem system{connections, entries, press, line};

 private:
  std::unique_ptr<CounterSession> session_;
};

// A manual count runs on the scheduler's tick, turns the options' detection
// boxes off and is logged when stopped.
TEST_F(CounterSessionTest, ManualCountRunsOnTheCountingTick) {
  CounterSession& session = Session();
  OptionsViewModel& options = session.options();
  options.detectTapi = options.detectDialUp = options.detectConnectionType = true;
  ASSERT_TRUE(session.view().State().Of(Command::Start).enabled);

  session.StartStop();
  EXPECT_TRUE(scheduler.IsEnabled(TimerId::CountingTick));
  EXPECT_EQ(session.view().State().Of(Command::Start).caption, "Stop");
  EXPECT_FALSE(options.detectTapi || options.detectDialUp || options.detectConnectionType);
  Tick();
  Tick();
  EXPECT_EQ(session.view().State().Panel(DisplayLine::Cost, 0), "Impulsi: 1");

  session.StartStop();
  EXPECT_FALSE(scheduler.IsEnabled(TimerId::CountingTick));
  EXPECT_EQ(logger.logged.size(), 1U);
}

// Detection runs on the scheduler: the dial-up tick starts and ends the
// count, the telephony poll delivers the line's call states while open.
TEST_F(CounterSessionTest, DetectionRunsOnTheSchedulersTimers) {
  CounterSession& session = Session(true);
  session.settings().DetectDialUp = true;
  const DialupHandle link = connections.Add("HiNet", kDialupConnected);
  scheduler.Fire(TimerId::DialUpPoll);
  EXPECT_TRUE(session.flags().counting);
  connections.Remove(link);
  scheduler.Fire(TimerId::DialUpPoll);
  EXPECT_FALSE(session.flags().counting);

  session.telephony().OpenTapi();
  EXPECT_TRUE(scheduler.IsEnabled(TimerId::TelephonyPoll));
  line.Queue(7, CallState::Connected);
  scheduler.Fire(TimerId::TelephonyPoll);
  EXPECT_TRUE(session.flags().counting);
  session.telephony().CloseTapi();
  EXPECT_FALSE(scheduler.IsEnabled(TimerId::TelephonyPoll));
}

}  // namespace
}  // namespace tarimetar
