/*
 * Tests DialupWatcher, which is polled by OnTick and turns the fake dial-up connections into
 * counting actions, type selections, status lines, speed polls, connect presses and connect
 * sounds. The watcher and RecordingActions share one CounterSettings and one CounterFlags, and the
 * actions set the flags as the counting lifecycle would, so each tick sees the effects of the one
 * before. The clock starts on Monday. The type chosen depends on the day and on an association row
 * for the connected entry's name.
 */
#include "domain/dialup/dialup_watcher.h"

#include <gtest/gtest.h>

#include "platform/fakes/dialup_fakes.h"
#include "platform/fakes/fakes.h"
#include "tests/domain/dialup/watcher_fixture.h"

namespace tarimetar {
namespace {

// Three consecutive days, so Saturday and Sunday can each be compared against a weekday.
const DateTime kSaturday = EncodeDateTime(2026, 12, 12, 10, 0, 0);
const DateTime kSunday = EncodeDateTime(2026, 12, 13, 10, 0, 0);
const DateTime kMonday = EncodeDateTime(2026, 12, 14, 10, 0, 0);

class DialupWatcherTest : public ::testing::Test {
 protected:
  DialupWatcherTest() {
    settings.ConnectSoundDat = "/zvuk/spojeno.wav";
    entries.AddLocal("HiNet", "0-77100000");  // workday 4, weekend 11
  }

  void Tick(int times = 1) {
    for (int i = 0; i < times; ++i) watcher.OnTick();
  }

  CounterSettings settings;
  CounterFlags flags;
  AssociationList associations;
  RecordingActions actions{flags};
  FakeDialupConnections connections;
  FakeDialupEntries entries;
  ScriptedSpeed speed;
  FakeConnectPress press;
  FakeClock clock{kMonday};
  RecordingViewObserver observer;
  CounterView view = ObservedView(observer);
  RecordingSoundPlayer sound;
  BuiltinTexts texts;
  DialupWatcher watcher{settings,
                        flags,
                        associations,
                        actions,
                        {connections, entries, speed, press, clock, view, sound, texts}};
};

// An entry whose devices are all connected does not start a count yet. BeginCount fires once the
// state reaches authentication and is not repeated when the state moves on to connected.
TEST_F(DialupWatcherTest, CountingBeginsAtAuthenticationNotBefore) {
  const DialupHandle link = connections.Add("HiNet", kDialupAllDevicesConnected);
  Tick();
  EXPECT_TRUE(actions.calls.empty());
  EXPECT_EQ(view.State().statusLine, "Automatski čekam poziv (DialUp)");

  connections.Get(link)->state = kDialupAuthenticate;
  Tick();
  EXPECT_EQ(actions.calls, (std::vector<std::string>{"BeginCount"}));
  EXPECT_EQ(view.State().statusLine, "Veza uspostavljena(DialUp)");

  connections.Get(link)->state = kDialupConnected;
  Tick();
  EXPECT_EQ(actions.calls.size(), 1u);
}

TEST_F(DialupWatcherTest, CountingEndsWhenTheConnectionGoesOrCannotBeRead) {
  const DialupHandle link = connections.Add("HiNet", kDialupConnected);
  Tick();
  connections.Remove(link);
  Tick();
  EXPECT_EQ(actions.calls, (std::vector<std::string>{"BeginCount", "EndCount"}));
  EXPECT_EQ(view.State().statusLine, "Automatski čekam poziv (DialUp)");

  // A failed enumeration is handled like the connection vanishing, so the running count is ended
  // rather than left open.
  connections.Add("HiNet", kDialupConnected);
  Tick();
  connections.failEnumerate = true;
  Tick();
  EXPECT_EQ(actions.calls.back(), "EndCount");
  EXPECT_FALSE(flags.counting);
}

// With dial-up detection off, no count begins and the status line stays empty, but the type is
// still chosen: 5, from the entry's workday index 4.
TEST_F(DialupWatcherTest, WithoutDialUpDetectionItOnlyChoosesTypes) {
  settings.DetectDialUp = false;
  connections.Add("HiNet", kDialupConnected);
  Tick();
  EXPECT_TRUE(actions.calls.empty());
  EXPECT_EQ(view.State().statusLine, "");
  EXPECT_EQ(actions.currentType, 5);
  EXPECT_EQ(actions.selections, (std::vector<std::optional<int>>{5}));
}

struct TypeCase {
  const char* name;
  DateTime day;
  std::vector<std::string> row;  // entry, workday, weekend; empty: no row
  std::optional<int> expected;
};

class TypeChoiceTest : public DialupWatcherTest, public ::testing::WithParamInterface<TypeCase> {};

// The selected type is the stored index plus one. The entry's rule gives 4 and 11, that is 5 and
// 12. A matching row overrides it, so 2 or 3 becomes 3 or 4 and -1 becomes 0. A non-numeric row
// selects nothing, and a row for another name leaves the rule's value. Only Sunday uses the
// weekend column; Saturday takes the workday value.
TEST_P(TypeChoiceTest, ChoosesTheEntrysTypeForTheDay) {
  const TypeCase& c = GetParam();
  if (!c.row.empty()) associations.Append(c.row[0], c.row[1], c.row[2]);
  clock.SetNow(c.day);
  connections.Add("HiNet", kDialupConnectDevice);
  Tick();
  EXPECT_EQ(watcher.Sunday(), c.day == kSunday);
  EXPECT_EQ(actions.selections, (std::vector<std::optional<int>>{c.expected}));
}

INSTANTIATE_TEST_SUITE_P(
    Days, TypeChoiceTest,
    ::testing::Values(
        TypeCase{"TableOnSunday", kSunday, {}, 12},
        TypeCase{"TableOnSaturday", kSaturday, {}, 5},
        TypeCase{"RowOnSunday", kSunday, {"HiNet", "2", "3"}, 4},
        TypeCase{"RowOnMonday", kMonday, {"HiNet", "2", "3"}, 3},
        TypeCase{"RowWithoutType", kMonday, {"HiNet", "-1", "1"}, 0},
        TypeCase{"RowNotANumber", kMonday, {"HiNet", "dva", "1"}, std::nullopt},
        TypeCase{"OtherRowFallsBackToTable", kMonday, {"Posao", "2", "3"}, 5}),
    [](const auto& param) { return std::string(param.param.name); });

// An unknown entry still records one empty selection. A running count, or type detection switched
// off, records no selection at all.
TEST_F(DialupWatcherTest, NoTypeIsChosenForUnknownNumbersOrWhileCounting) {
  connections.Add("Nepoznato", kDialupConnectDevice);
  Tick();
  EXPECT_EQ(actions.selections, (std::vector<std::optional<int>>{std::nullopt}));

  flags.counting = true;
  Tick();
  settings.DetectConnectionType = false;
  flags.counting = false;
  Tick();
  EXPECT_EQ(actions.selections.size(), 1u);
}

// For a 115200 link the speed is read exactly kIsdnSpeedPolls times, 15, across 21 ticks, and the
// link is never marked ISDN.
TEST_F(DialupWatcherTest, AnAnalogueLinkIsPolledFifteenTimesThenNoMore) {
  speed.speed = 115200;
  connections.Add("HiNet", kDialupConnected, 115200);
  Tick();  // begins the count
  Tick(20);
  EXPECT_EQ(speed.reads, DialupWatcher::kIsdnSpeedPolls);
  EXPECT_EQ(flags.speedPollCounter, 15);
  EXPECT_FALSE(flags.isdn);
}

// Sixty-one ticks at 64000 mark the link ISDN without any channel change. A total of 128000 starts
// the second channel once, no matter how many ticks follow, and falling back to 64000 stops it.
// isdnSpeed follows each reading.
TEST_F(DialupWatcherTest, TheSecondIsdnChannelIsCountedWhileItIsThere) {
  speed.speed = 64000;
  connections.Add("HiNet ISDN", kDialupConnected);
  Tick(61);
  EXPECT_TRUE(flags.isdn);
  EXPECT_EQ(flags.isdnSpeed, 64000);
  EXPECT_EQ(actions.calls, (std::vector<std::string>{"BeginCount"}));

  speed.speed = 128000;
  Tick();
  EXPECT_EQ(actions.calls.back(), "StartSecondChannel");
  EXPECT_EQ(flags.isdnSpeed, 128000);
  Tick(5);
  EXPECT_EQ(actions.calls.size(), 2u);

  speed.speed = 64000;
  Tick();
  EXPECT_EQ(actions.calls, (std::vector<std::string>{"BeginCount", "StartSecondChannel",
                                                     "StopSecondChannel"}));
  EXPECT_EQ(flags.isdnSpeed, 64000);
}

// Without a connection, each tick tries the press and the request stays pending. Once counting
// starts, only one more attempt is made over three ticks, and EndCount clears the pending flag.
// When the window is shown, a single tick presses and clears it.
TEST_F(DialupWatcherTest, TheConnectPressStaysPendingUntilPressedOrCountingEnds) {
  flags.pendingConnectPress = true;
  Tick(3);
  EXPECT_EQ(press.attempts, 3);
  EXPECT_TRUE(flags.pendingConnectPress);

  const DialupHandle link = connections.Add("HiNet", kDialupAuthenticate);
  Tick(3);  // counting: no more attempts
  EXPECT_EQ(press.attempts, 4);
  EXPECT_TRUE(flags.pendingConnectPress);
  connections.Remove(link);
  Tick();
  EXPECT_FALSE(flags.pendingConnectPress);

  flags.pendingConnectPress = true;
  press.windowShown = true;
  Tick();
  EXPECT_EQ(press.presses, 1);
  EXPECT_FALSE(flags.pendingConnectPress);
}

// The sound plays on reaching connected, not while authenticating, and only once however many
// ticks follow. A new connection plays it again. With the setting off, a reconnect after a failed
// enumeration plays nothing.
TEST_F(DialupWatcherTest, TheConnectSoundPlaysOncePerConnection) {
  const DialupHandle link = connections.Add("HiNet", kDialupAuthenticate);
  Tick();
  EXPECT_TRUE(sound.played.empty());
  connections.Get(link)->state = kDialupConnected;
  Tick(3);
  EXPECT_EQ(sound.played, (std::vector<std::string>{"/zvuk/spojeno.wav"}));
  connections.Remove(link);
  Tick();
  connections.Add("HiNet", kDialupConnected);
  Tick();
  EXPECT_EQ(sound.played.size(), 2u);

  settings.ConnectSound = false;
  connections.failEnumerate = true;
  Tick();
  connections.failEnumerate = false;
  Tick();
  EXPECT_EQ(sound.played.size(), 2u);
}

// Playback that does not start leaves the sound unplayed, so every tick retries: two failed ticks
// make two attempts, then one successful start stops the retries.
TEST_F(DialupWatcherTest, AConnectSoundThatCouldNotStartIsTriedAgainNextSecond) {
  sound.startsPlayback = false;
  connections.Add("HiNet", kDialupConnected);
  Tick(2);
  EXPECT_EQ(sound.played.size(), 2u);
  EXPECT_FALSE(watcher.ConnectSoundPlayed());

  sound.startsPlayback = true;
  Tick(2);
  EXPECT_EQ(sound.played.size(), 3u);
  EXPECT_TRUE(watcher.ConnectSoundPlayed());
}

// An empty sound path marks the sound as played without calling the player.
TEST_F(DialupWatcherTest, NoConnectSoundFileCountsAsPlayed) {
  settings.ConnectSoundDat.clear();
  connections.Add("HiNet", kDialupConnected);
  Tick();
  EXPECT_TRUE(sound.played.empty());
  EXPECT_TRUE(watcher.ConnectSoundPlayed());
}

}  // namespace
}  // namespace tarimetar
