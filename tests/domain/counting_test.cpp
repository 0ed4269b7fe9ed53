/*
 * Tests CountingEngine through the fixture's fake clock and recording ports. Tests call
 * BeginCount, tick (advance the clock, then call OnTick), start and stop the second channel, and
 * call EndCount. They check panels, captions, tray, sounds, hang-ups, the journal and logged
 * connections. Many timing tests begin 300 ms off the whole second with the 15 s start allowance,
 * so elapsed time is 15.3 s plus the tick count. The expected impulse counts and percentages are
 * worked from that. The part-impulse warning is a parameterized suite over WarningCase rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "domain/transfer_panels.h"
#include "tests/domain/counting_fixture.h"

namespace tarimetar {
namespace {

using CountingTest = CountingFixture;

// One second as a fraction of a day, the unit DateTime arithmetic uses.
constexpr double kOneSecond = 1.0 / kSecondsPerDay;

TEST_F(CountingTest, BeginCountLocksOptionsAndShowsFirstFigures) {
  // The first alarm threshold is taken from AlarmAmount when counting begins. The first impulse is
  // counted at once, so the panel shows 1 impulse at 0% progress.
  settings.AlarmAmount = 7;
  engine.BeginCount();

  EXPECT_TRUE(flags.counting);
  EXPECT_TRUE(scheduler.IsEnabled(TimerId::CountingTick));
  EXPECT_EQ(statistics.startCount, 1);
  EXPECT_EQ(engine.NextAlarmAt(), 7);
  EXPECT_FALSE(view.State().Of(Command::Connect).enabled);
  EXPECT_TRUE(view.State().Of(Command::DisconnectAtImpulseEnd).enabled);
  EXPECT_FALSE(view.State().Of(Command::DisconnectAtImpulseEnd).checked);
  EXPECT_EQ(view.State().Of(Command::Disconnect).enabled, true);
  EXPECT_EQ(view.State().Panel(DisplayLine::Cost, 0), "Impulsi: 1");
  EXPECT_EQ(view.State().Panel(DisplayLine::Cost, 1), "Cijena:  0.00");
  EXPECT_EQ(view.State().Panel(DisplayLine::Connection, 1), "0%");
}

TEST_F(CountingTest, UnboundStatisticsLibraryIsNotAskedToMeasure) {
  // With the library unbound, BeginCount must not ask it to start measuring.
  statistics.bound = false;
  engine.BeginCount();
  EXPECT_EQ(statistics.startCount, 0);
}

TEST_F(CountingTest, BeginCountSetsStartBackOnlyForDetectedConnections) {
  struct Case {
    bool detectTapi;
    bool detectType;
    const char* caption;
  };
  // The caption is set back by the start allowance only when TAPI or type detection is on. With
  // neither on, the count starts at 00:00:00. Each case ends its count so the next begins fresh.
  for (const Case& c : {Case{false, false, "00:00:00"}, Case{true, false, "00:00:15"},
                        Case{false, true, "00:00:15"}}) {
    settings.DetectTapi = c.detectTapi;
    settings.DetectConnectionType = c.detectType;
    engine.BeginCount();
    EXPECT_EQ(view.State().caption, c.caption) << c.detectTapi << c.detectType;
    engine.EndCount();
  }
}

TEST_F(CountingTest, BeginCountRecognisesIsdnBySpeed) {
  struct Case {
    std::int64_t speed;
    bool isdn;
    bool secondChannel;
  };
  // 56000 is not ISDN, 64000 is, and 128000 also marks a second active channel. EndCount clears
  // both flags every time.
  for (const Case& c : {Case{56000, false, false}, Case{64000, true, false},
                        Case{128000, true, true}}) {
    dialup.totalConnectSpeed = c.speed;
    engine.BeginCount();
    EXPECT_EQ(flags.isdn, c.isdn) << c.speed;
    EXPECT_EQ(flags.secondChannelActive, c.secondChannel) << c.speed;
    engine.EndCount();
    EXPECT_FALSE(flags.isdn);
    EXPECT_FALSE(flags.secondChannelActive);
  }
}

TEST_F(CountingTest, FirstTickAddsTheSetUpAllowance) {
  settings.StartLength = 15;
  // The first tick adds its second to the 15 s allowance, giving 16 s. StartInstant is then
  // exactly 16 s before the current clock.
  engine.BeginCount();
  Tick();
  EXPECT_EQ(view.State().caption, "00:00:16");
  EXPECT_NEAR(engine.MainChannel().StartInstant, clock.Now() - 16 * kOneSecond, 1e-9);
}

// The count follows the elapsed tick count whatever the wall clock does
// (a daylight-saving change, the user setting the clock): the start keeps
// its bits from BeginCount on, the charge and the alarm follow the real
// duration, and the logged end is the start plus the elapsed time.
TEST_F(CountingTest, AWallClockChangeMovesNeitherStartNorChargeNorEnd) {
  UseFlatTariff("60", "1");
  settings.StartLength = 0;
  settings.Alarm = true;
  settings.AlarmAmount = 2;
  for (const double jump : {1.0 / 24, -1.0 / 24}) {
    SCOPED_TRACE(jump > 0 ? "clock forward an hour" : "clock back an hour");
    logger.logged.clear();
    messages.informations.clear();
    const DateTime begin = clock.Now();
    BeginOffBoundary();
    TickSeconds(60);
    const DateTime start = engine.MainChannel().StartInstant;
    EXPECT_EQ(start, begin);

    // The wall clock jumps by an hour. The caption, the stored start and the journal start must
    // all stay put.
    clock.SetNow(clock.Now() + jump);
    TickSeconds(60);
    EXPECT_EQ(view.State().caption, "00:02:00");
    EXPECT_EQ(engine.MainChannel().StartInstant, start);
    ASSERT_TRUE(logger.journal.has_value());
    EXPECT_EQ(logger.journal->start, start);
    EXPECT_EQ(engine.MainChannel().Impulses, 3);  // 120.3 s of 60 s impulses
    // With price 1 per 60 s impulse, the cost passes the threshold 2 once. The message shows the
    // threshold, not the cost of 3.
    EXPECT_EQ(messages.informations, std::vector<std::string>{"Potrošili ste 2 kuna"});
    engine.EndCount();

    ASSERT_EQ(logger.logged.size(), 1U);
    EXPECT_EQ(logger.logged[0].start, start);
    // The logged end is the start plus the elapsed tick time, 120.3 s with no allowance, whichever
    // way the clock jumped.
    EXPECT_NEAR((logger.logged[0].end - start) * kSecondsPerDay, 120.3, 1e-3);
    EXPECT_DOUBLE_EQ(logger.logged[0].cost, 3);
  }
}

TEST_F(CountingTest, TickCountWrapAroundKeepsElapsedTime) {
  // The tick count starts 1500 ms before the 32-bit wrap and has wrapped after three ticks.
  // Elapsed time is still 15 + 3 = 18 s.
  clock.SetTickCount(0xFFFFFFFFU - 1500U);
  engine.BeginCount();
  TickSeconds(3);
  EXPECT_LT(clock.TickCount(), 2000U);
  EXPECT_EQ(view.State().caption, "00:00:18");
}

TEST_F(CountingTest, TickShowsFiguresInLinesCaptionTitleAndTray) {
  UseFlatTariff("60", "0.25");
  BeginOffBoundary();
  TickSeconds(130);  // 145.3 s with the allowance: third impulse, 42 % into it

  // 145.3 s at 60 s impulses is inside the third impulse, 25.3 of its 60 s gone, which truncates
  // to 42%. The cost is 3 × 0.25 = 0.75.
  EXPECT_EQ(view.State().Panel(DisplayLine::Cost, 0), "Impulsi: 3");
  EXPECT_EQ(view.State().Panel(DisplayLine::Cost, 1), "Cijena:  0.75");
  EXPECT_EQ(view.State().Panel(DisplayLine::Connection, 1), "42%");
  EXPECT_EQ(view.State().caption, "00:02:25");
  EXPECT_EQ(view.State().applicationTitle, "3 imp  0.75 Kn  42%  00:02:25");
  EXPECT_EQ(view.State().trayIcon, "TIMER25");
  EXPECT_EQ(view.State().trayTip, "Test, 0.75 Kn,  3 imp, 42%, 00:02:25, 0");
}

TEST_F(CountingTest, TrayTipSpeedPrefersIsdnSpeedThenLastSpeed) {
  struct Case {
    std::int64_t isdnSpeed;
    std::int32_t lastSpeed;
    const char* tipEnd;
  };
  UseFlatTariff("60", "0.25");
  BeginOffBoundary();
  for (const Case& c : {Case{0, 0, "00:00:15, 0"}, Case{0, 56000, "00:00:15, 56000"},
                        Case{64000, 56000, "00:00:15, 64000"}}) {
    flags.isdnSpeed = c.isdnSpeed;
    flags.lastSpeed = c.lastSpeed;
    // Tick(0) redraws without moving time, so each case changes only the speed at the end of the
    // tray tip. A nonzero ISDN speed wins, otherwise the last speed is shown.
    Tick(0);
    EXPECT_TRUE(view.State().trayTip.ends_with(c.tipEnd)) << view.State().trayTip;
  }
}

TEST_F(CountingTest, NewImpulsePlaysTheImpulseSoundButNotAtTheFirstTick) {
  UseFlatTariff("60", "0.25");
  settings.ImpulseSound = true;
  settings.ImpulseSoundDat = "imp.wav";
  BeginOffBoundary();
  std::vector<int> soundTicks;
  // Tick 45 is the first past 60 s (60.3 s); 105 and 165 pass 120 and 180 s the same way. The
  // impulse counted at BeginCount plays nothing.
  for (int k = 1; k <= 179; ++k) {
    const auto before = sound.played.size();
    Tick();
    if (sound.played.size() > before) soundTicks.push_back(k);
  }
  // Elapsed is 15.3 s + k; impulses begin at 60, 120 and 180 s.
  EXPECT_EQ(soundTicks, (std::vector<int>{45, 105, 165}));
}

// One row of the warning suite. It gives the tariff impulse length, the warning period, whether
// hang-up is armed, the end sound, the type index and whether the warning sound is on. It also
// gives the ticks expected to play and the file each must play.
struct WarningCase {
  const char* name;
  const char* length;
  int period;
  bool armed;
  const char* endSound;
  int type;
  bool soundOn;
  std::vector<int> ticks;  // elapsed is 15.3 s + tick
  const char* file;
};

class PartImpulseWarningTest : public CountingFixture,
                               public ::testing::WithParamInterface<WarningCase> {};

TEST_P(PartImpulseWarningTest, FiresOnceWhenTheImpulseIsAboutToEnd) {
  const WarningCase& c = GetParam();
  UseFlatTariff(c.length, "0.25");
  tariff.CurrentType = c.type;
  settings.PartImpulseSound = c.soundOn;
  settings.PartImpulseSoundPeriod = c.period;
  settings.PartImpulseSoundDat = "warn.wav";
  settings.PartImpulseEndSoundDat = c.endSound;
  BeginOffBoundary();
  engine.SetDisconnectAtImpulseEnd(c.armed);

  std::vector<int> ticks;
  for (int k = 1; k <= 179; ++k) {
    const auto before = sound.played.size();
    Tick();
    if (sound.played.size() > before) {
      ticks.push_back(k);
      // Every played file must be the row's file. The end sound replaces the warning only when
      // hang-up is armed and an end sound is set.
      EXPECT_EQ(sound.played.back(), c.file);
    }
  }
  EXPECT_EQ(ticks, c.ticks);
}

// Period 15 on 60 s impulses: tick 31 leaves 60 − 46.3 = 13.7 s. Period 5: tick 41 leaves 3.7 s,
// rounding to 4. A 17 s impulse warns once in each impulse, at 13.7 s left. A 16 s impulse, type 0
// or the sound switched off never warn.
INSTANTIATE_TEST_SUITE_P(
    Cases, PartImpulseWarningTest,
    ::testing::Values(
        // 13.7 s left of a 60 s impulse rounds to 14 = period - 1.
        WarningCase{"SixtySeconds", "60", 15, false, "", 1, true, {31, 91, 151}, "warn.wav"},
        WarningCase{"PeriodFive", "60", 5, false, "", 1, true, {41, 101, 161}, "warn.wav"},
        WarningCase{"ArmedWithEndSound", "60", 15, true, "end.wav", 1, true, {31, 91, 151},
                    "end.wav"},
        WarningCase{"ArmedWithoutEndSound", "60", 15, true, "", 1, true, {31, 91, 151},
                    "warn.wav"},
        WarningCase{"SeventeenSeconds", "17", 15, false, "", 1, true,
                    {5, 22, 39, 56, 73, 90, 107, 124, 141, 158, 175}, "warn.wav"},
        WarningCase{"SixteenSecondsNever", "16", 15, false, "", 1, true, {}, ""},
        WarningCase{"NoTypeSelected", "60", 15, false, "", 0, true, {}, ""},
        WarningCase{"SoundOff", "60", 15, false, "", 1, false, {}, ""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(CountingTest, ArmedHangUpHappensWhenAtMostFourSecondsRemain) {
  UseFlatTariff("60", "0.25");
  BeginOffBoundary();
  controller.ToggleDisconnectAtImpulseEnd();
  TickSeconds(41);  // 3.7 s left
  EXPECT_EQ(dialup.hangUps, 0);
  Tick();  // 2.7 s left
  // The hang-up comes on tick 42, and the armed flag is still set after it.
  EXPECT_EQ(dialup.hangUps, 1);
  EXPECT_TRUE(engine.DisconnectAtImpulseEnd());
}

TEST_F(CountingTest, FailedHangUpAtImpulseEndIsSwallowed) {
  UseFlatTariff("60", "0.25");
  dialup.failHangUp = true;
  BeginOffBoundary();
  controller.ToggleDisconnectAtImpulseEnd();
  // A failing hang-up does not stop the count. Ticks 42 and 43 each attempt it, so two hang-ups
  // are recorded and counting goes on.
  EXPECT_NO_THROW(TickSeconds(43));
  EXPECT_EQ(dialup.hangUps, 2);
  EXPECT_TRUE(flags.counting);
}

TEST_F(CountingTest, ConnectionEndingDuringTheHangUpWaitEndsTheTick) {
  for (const bool nextBegins : {false, true}) {
    SCOPED_TRACE(nextBegins ? "a new connection began" : "the connection ended");
    UseFlatTariff("60", "0.25");
    BeginOffBoundary();
    controller.ToggleDisconnectAtImpulseEnd();
    TickSeconds(41);
    // whileHangingUp ends the count in the middle of the tick and may begin a new one. The rest of
    // that tick must leave the idle tray, the journal and PreviousProgress untouched.
    dialup.whileHangingUp = [&] {
      engine.EndCount();
      if (nextBegins) engine.BeginCount();
    };
    const int journalUpdates = logger.journalUpdates;
    Tick();
    EXPECT_EQ(view.State().trayIcon, "GLAVNA");
    EXPECT_EQ(logger.journalUpdates, journalUpdates);
    EXPECT_DOUBLE_EQ(engine.PreviousProgress(), 0);
    dialup.whileHangingUp = nullptr;
    // Ends a count begun inside the callback, so the next iteration starts idle.
    if (flags.counting) engine.EndCount();
  }
}

// A logger that asks whether to save keeps its box open while detection or
// the session end tries to end the same connection again.
TEST_F(CountingTest, EndingAgainWhileTheConnectionIsBeingLoggedLogsItOnce) {
  engine.BeginCount();
  TickSeconds(5);
  int boxesOpened = 0;
  // The first logging call re-enters EndCount and SessionEnding while the connection is still
  // being logged. Neither may log it a second time.
  logger.whileLogging = [&] {
    if (boxesOpened++ > 0) return;  // only the first box stays open
    engine.EndCount();
    controller.SessionEnding();
  };
  engine.EndCount();
  EXPECT_EQ(logger.logged.size(), 1U);
  EXPECT_FALSE(flags.counting);

  logger.whileLogging = nullptr;
  engine.BeginCount();  // the next connection is logged as usual
  engine.EndCount();
  EXPECT_EQ(logger.logged.size(), 2U);
}

TEST_F(CountingTest, NoHangUpUnlessArmed) {
  UseFlatTariff("60", "0.25");
  BeginOffBoundary();
  TickSeconds(179);
  EXPECT_EQ(dialup.hangUps, 0);
}

TEST_F(CountingTest, WithoutConnectionTypeOnlyTheTimeRuns) {
  // Type 0 means no impulses, no cost, no warning sound and no armed hang-up. Only the time runs,
  // and the log entry gets an empty type name.
  tariff.CurrentType = 0;
  settings.PartImpulseSound = true;
  settings.PartImpulseSoundDat = "warn.wav";
  BeginOffBoundary();
  controller.ToggleDisconnectAtImpulseEnd();
  TickSeconds(130);

  EXPECT_EQ(view.State().Panel(DisplayLine::Cost, 0), "Impulsi: 0");
  EXPECT_EQ(view.State().Panel(DisplayLine::Cost, 1), "Cijena:  0.00");
  EXPECT_EQ(view.State().caption, "00:02:25");
  EXPECT_TRUE(sound.played.empty());
  EXPECT_EQ(dialup.hangUps, 0);
  EXPECT_EQ(view.State().trayTip, "0.00 Kn,  0 imp, 0%, 00:02:25, 0");

  engine.EndCount();
  ASSERT_EQ(logger.logged.size(), 1U);
  EXPECT_EQ(logger.logged[0].impulses, 0);
  EXPECT_EQ(logger.logged[0].cost, 0);
  EXPECT_EQ(logger.logged[0].typeName, "");
}

TEST_F(CountingTest, SecondChannelStaysInTotalsAndLogAfterItStops) {
  UseFlatTariff("60", "0.5");
  BeginOffBoundary();
  TickSeconds(600);
  engine.StartSecondChannel();
  // The second channel starts after 615.3 s of the main one, and 500 ms pass before the ticks
  // resume.
  clock.Advance(500);
  TickSeconds(599);  // the second channel ran 599.5 s: 10 impulses, 99 %
  EXPECT_EQ(engine.SecondChannel().Impulses, 10);
  // The main channel at 1214.8 s is 14.8 s into its 21st impulse (24%). The second channel is at
  // 59.5 of 60 s (99%). Both percentages are shown.
  EXPECT_EQ(view.State().Panel(DisplayLine::Connection, 1), "24% 99%");
  EXPECT_EQ(logger.journal->impulses, 21 + 10);  // the running channel is journalled too

  engine.StopSecondChannel();
  // The stopped channel keeps its 10 impulses at 0.5 each, cost 5, in the finished totals.
  EXPECT_EQ(engine.FinishedSecondImpulses(), 10);
  EXPECT_DOUBLE_EQ(engine.FinishedSecondCost(), 5.0);
  TickSeconds(300);  // main channel 1514.8 s: 26 impulses
  EXPECT_EQ(view.State().Panel(DisplayLine::Connection, 1), "24%");
  // Totals add the finished second channel to the main one: 26 + 10 = 36 impulses, 18.00 at 0.5.
  // Progress shows only the main channel once the second stops.
  EXPECT_EQ(view.State().Panel(DisplayLine::Cost, 0), "Impulsi: 36");
  EXPECT_EQ(view.State().Panel(DisplayLine::Cost, 1), "Cijena:  18.00");

  ASSERT_TRUE(logger.journal.has_value());
  EXPECT_EQ(logger.journal->impulses, 36);
  EXPECT_DOUBLE_EQ(logger.journal->cost, 18.0);

  engine.EndCount();
  ASSERT_EQ(logger.logged.size(), 1U);
  EXPECT_EQ(logger.logged[0].impulses, 36);
  EXPECT_DOUBLE_EQ(logger.logged[0].cost, 18.0);
}

TEST_F(CountingTest, SecondChannelRunsAddUpAndStartIsIdempotent) {
  UseFlatTariff("60", "0.5");
  BeginOffBoundary();
  for (int run = 0; run < 2; ++run) {
    // A repeated Start while running and a repeated Stop while stopped change nothing. Each 70 s
    // run adds 2 impulses, so two runs give 4 impulses, cost 2.
    engine.StartSecondChannel();
    TickSeconds(30);
    engine.StartSecondChannel();  // already active: keeps running
    TickSeconds(40);
    engine.StopSecondChannel();
    engine.StopSecondChannel();  // not active: nothing
  }
  EXPECT_EQ(engine.FinishedSecondImpulses(), 4);  // 70 s each: 2 impulses per run
  EXPECT_DOUBLE_EQ(engine.FinishedSecondCost(), 2.0);
}

TEST_F(CountingTest, EndCountLogsTheLastTickAndReturnsToIdle) {
  UseFlatTariff("60", "0.25");
  settings.DisconnectSound = true;
  settings.DisconnectSoundDat = "bye.wav";
  BeginOffBoundary();
  controller.ToggleDisconnectAtImpulseEnd();
  TickSeconds(130);
  const DateTime start = engine.MainChannel().StartInstant;
  ASSERT_TRUE(logger.journal.has_value());
  // The journal is rewritten on each of the 130 ticks with the running start, end and impulses.
  EXPECT_EQ(logger.journalUpdates, 130);
  EXPECT_EQ(logger.journal->start, start);
  EXPECT_NEAR(logger.journal->end, clock.Now(), 1e-9);
  EXPECT_EQ(logger.journal->impulses, 3);
  clock.Advance(700);  // not charged: the log holds the last tick's figures
  engine.EndCount();

  ASSERT_EQ(logger.logged.size(), 1U);
  const FinishedConnection& logged = logger.logged[0];
  EXPECT_EQ(logged.start, start);
  EXPECT_NEAR(logged.end, clock.Now(), 1e-9);
  EXPECT_DOUBLE_EQ(logged.cost, 0.75);
  EXPECT_EQ(logged.impulses, 3);
  EXPECT_EQ(logged.typeName, "Test");
  // The disconnect sound plays exactly once when the count ends.
  EXPECT_EQ(sound.played, std::vector<std::string>{"bye.wav"});

  EXPECT_FALSE(flags.counting);
  // EndCount also clears the armed hang-up, so the next connection starts unarmed.
  EXPECT_FALSE(engine.DisconnectAtImpulseEnd());
  EXPECT_FALSE(scheduler.IsEnabled(TimerId::CountingTick));
  EXPECT_EQ(engine.PreviousProgress(), 0);
  EXPECT_EQ(engine.MainChannel().Impulses, 0);
  EXPECT_EQ(engine.MainChannel().Cost, 0);
  EXPECT_TRUE(view.State().Of(Command::Connect).enabled);
  for (const Command command : {Command::DisconnectAtImpulseEnd, Command::Disconnect}) {
    EXPECT_FALSE(view.State().Of(command).enabled);
  }
  EXPECT_EQ(view.State().Of(Command::DisconnectAtImpulseEnd).checked, false);
  EXPECT_EQ(view.State().Panel(DisplayLine::Cost, 0), "Impulsi: 0");
  EXPECT_EQ(view.State().Panel(DisplayLine::Connection, 1), "");
  EXPECT_EQ(view.State().caption, "Tarimetar");
  EXPECT_EQ(view.State().applicationTitle, "Tarimetar");
  EXPECT_EQ(view.State().trayIcon, "GLAVNA");
  EXPECT_EQ(view.State().trayTip, "Tarimetar 3.6, Test");
}

// Manual mode offers Start again; otherwise Start stays as the detection
// left it (the telephony idle state enables it just before EndCount).
TEST_F(CountingTest, EndCountOffersStartAgainOnlyInManualMode) {
  struct Case {
    bool manual;
    bool enabledBefore;
    bool enabledAfter;
  };
  for (const Case c : {Case{true, false, true}, Case{false, false, false},
                       Case{false, true, true}}) {
    flags.manualMode = c.manual;
    engine.BeginCount();
    view.SetEnabled(Command::Start, c.enabledBefore);
    engine.EndCount();
    EXPECT_EQ(view.State().Of(Command::Start).enabled, c.enabledAfter)
        << c.manual << c.enabledBefore;
  }
}

TEST_F(CountingTest, EndCountClearsDetectionState) {
  // Both values are set before the count begins, and EndCount must reset them.
  flags.pendingConnectPress = true;
  flags.speedPollCounter = 3;
  engine.BeginCount();
  engine.EndCount();
  EXPECT_FALSE(flags.pendingConnectPress);
  EXPECT_EQ(flags.speedPollCounter, 0);
}

TEST_F(CountingTest, StrayTickAfterEndCountChangesNothing) {
  engine.BeginCount();
  engine.EndCount();
  // A tick arriving after the count ended must not redraw counting figures over the idle caption
  // and tray.
  Tick();
  EXPECT_EQ(view.State().caption, "Tarimetar");
  EXPECT_EQ(view.State().trayIcon, "GLAVNA");
}

// Every tick changes the panels, the captions and the tray; the window is
// told once per tick, not once per changed text.
TEST_F(CountingTest, EachTickReachesTheWindowInOnePublish) {
  // TransferPanels writes its rate panels into the same view, so those updates must join the
  // tick's single render.
  TransferPanels panels{statistics, flags, view, view, texts};
  engine.SetTransferPanels(&panels);
  BeginOffBoundary();
  for (std::uint32_t second = 1; second <= 3; ++second) {
    // Rates and totals change every second, so each tick always has panel changes to publish.
    statistics.rates = {second * 1000, second * 100};
    statistics.totalReceived = second * 4000;
    const int renders = observer.renders;
    const int trayUpdates = observer.trayUpdates;
    Tick();
    EXPECT_EQ(observer.renders - renders, 1) << second;
    EXPECT_EQ(observer.trayUpdates - trayUpdates, 1) << second;
  }
  EXPECT_NE(view.State().Panel(DisplayLine::Rates, 0), "");
}

}  // namespace
}  // namespace tarimetar
