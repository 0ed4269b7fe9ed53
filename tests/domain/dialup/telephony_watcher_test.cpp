/*
 * Tests TelephonyWatcher, which opens a telephony line and turns its call-state callbacks into
 * counting actions, command states and status lines. FakeTelephonyLine queues call-handle and
 * state pairs and delivers them when polled, so each test opens the line first and then steps a
 * call through its states, or calls TapiLineCallback directly.
 */
#include "domain/dialup/telephony_watcher.h"

#include <gtest/gtest.h>

#include "platform/fakes/dialup_fakes.h"
#include "platform/fakes/fakes.h"
#include "tests/domain/dialup/watcher_fixture.h"

namespace tarimetar {
namespace {

class TelephonyWatcherTest : public ::testing::Test {
 protected:
  CounterFlags flags;
  RecordingActions actions{flags};
  FakeTelephonyLine line;
  RecordingViewObserver observer;
  CounterView view = ObservedView(observer);
  FakeMessages messages;
  BuiltinTexts texts;
  TelephonyWatcher watcher{flags, actions, {line, view, messages, texts}};
};

// A failed open leaves the watcher closed, switches to manual mode, enables Start and shows
// exactly one information message.
TEST_F(TelephonyWatcherTest, AFailedOpenSwitchesToManualModeWithOneMessage) {
  flags.manualMode = false;
  line.openSucceeds = false;
  watcher.OpenTapi();
  EXPECT_FALSE(watcher.TapiOpen());
  EXPECT_TRUE(flags.manualMode);
  EXPECT_EQ(view.State().Of(Command::Start).enabled, true);
  EXPECT_EQ(view.State().statusLine, "Pritisnite Start za početak");
  EXPECT_EQ(messages.informations,
            (std::vector<std::string>{
                "Greška sa TAPI-em! Ne mogu automatski detektirati poziv. Prelazim u ručni mod"}));
}

TEST_F(TelephonyWatcherTest, ACallCountsFromConnectedToIdle) {
  watcher.OpenTapi();
  ASSERT_TRUE(watcher.TapiOpen());
  EXPECT_EQ(view.State().statusLine, "Automatski čekam poziv (TAPI)");

  line.Queue(7, CallState::Dialing);
  line.Poll();
  EXPECT_TRUE(watcher.CallInProgress());
  EXPECT_EQ(view.State().Of(Command::Start).enabled, false);
  EXPECT_EQ(view.State().statusLine, "Biranje broja");

  line.Queue(0, CallState::Connected);  // no call handle: ignored
  line.Queue(7, CallState::Connected);
  line.Poll();
  EXPECT_EQ(view.State().statusLine, "Veza uspostavljena(TAPI)");

  line.Queue(7, CallState::Disconnected);
  line.Queue(7, CallState::Idle);
  line.Poll();
  // The options dialog is cancelled before the count begins. Idle then ends the count, releases
  // call 7, clears the call in progress and enables Options again.
  EXPECT_EQ(actions.calls,
            (std::vector<std::string>{"CancelOptionsDialog", "BeginCount", "EndCount"}));
  EXPECT_EQ(line.released, (std::vector<CallHandle>{7}));
  EXPECT_FALSE(watcher.CallInProgress());
  EXPECT_EQ(view.State().Of(Command::Options).enabled, true);
  EXPECT_EQ(view.State().statusLine, "Automatski čekam poziv (TAPI)");
}

// A call that was busy and then went idle never began a count, so Idle calls no action. CloseTapi
// then closes the line.
TEST_F(TelephonyWatcherTest, IdleEndsOnlyACountThatRuns) {
  watcher.OpenTapi();
  watcher.TapiLineCallback(3, CallState::Busy);
  EXPECT_EQ(view.State().statusLine, "Linija zauzeta");
  watcher.TapiLineCallback(3, CallState::Idle);
  EXPECT_TRUE(actions.calls.empty());
  watcher.CloseTapi();
  EXPECT_FALSE(line.IsOpen());
  EXPECT_FALSE(watcher.TapiOpen());
}

}  // namespace
}  // namespace tarimetar
