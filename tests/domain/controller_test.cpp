/*
 * Tests CounterController wired into CountingFixture. Each test calls one controller command, such
 * as initialize, cycling the connection type, start/stop, disconnect, exit, session end or window
 * shown. It then checks what reached the shared flags, the engine, the view state, the logger and
 * the fakes. ControllerTest also counts calls to the close-TAPI callback injected into the
 * controller, so tests can see when telephony detection is shut down.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/domain/counting_fixture.h"

namespace tarimetar {
namespace {

// The question expected when exit is requested during a count; tests compare the recorded
// questions against it.
constexpr const char* kStillConnected =
    "Još uvijek ste na vezi. Da li ste sigurni da želite izaći iz programa?";

class ControllerTest : public CountingFixture {
 protected:
  ControllerTest() {
    // Set in the constructor, so every test counts closes from zero. A manual start and an idle
    // exit each expect exactly one close.
    controller.SetCloseTapi([this] { ++tapiCloses; });
  }
  int tapiCloses = 0;
};

TEST_F(ControllerTest, InitializeDisablesTheDisconnectCommands) {
  // State set before Initialize must be undone: the armed hang-up, the pending connect press and
  // counting all end false, and the current type becomes 1.
  engine.SetDisconnectAtImpulseEnd(true);
  flags.pendingConnectPress = true;
  controller.Initialize();
  EXPECT_FALSE(engine.DisconnectAtImpulseEnd());
  EXPECT_FALSE(flags.pendingConnectPress);
  EXPECT_FALSE(flags.counting);
  for (const Command command : {Command::DisconnectAtImpulseEnd, Command::Disconnect}) {
    EXPECT_FALSE(view.State().Of(command).enabled);
  }
  EXPECT_EQ(view.State().Of(Command::DisconnectAtImpulseEnd).checked, false);
  EXPECT_EQ(tariff.CurrentType, 1);
}

TEST_F(ControllerTest, NextConnectionTypeWrapsAndShowsTheName) {
  struct Case {
    bool noTypes;
    int from;
    int to;
    const char* panel;
    const char* caption;
    const char* tip;
  };
  // Each case reloads the default tariff. The 1-based type index steps forward and wraps, so 35
  // and 0 both land on 1. With no types at all the index becomes 0, and the panel, caption and
  // tray tip drop the type name.
  for (const Case& c :
       {Case{false, 1, 2, "Gradska (vikend)", "Vrsta veze (Gradska (vikend))",
             "Tarimetar 3.6, Gradska (vikend)"},
        Case{false, 35, 1, "Gradska veza", "Vrsta veze (Gradska veza)",
             "Tarimetar 3.6, Gradska veza"},
        Case{false, 0, 1, "Gradska veza", "Vrsta veze (Gradska veza)",
             "Tarimetar 3.6, Gradska veza"},
        Case{true, 3, 0, "", "Vrsta veze", "Tarimetar 3.6"}}) {
    LoadDefaultTariff(tariff);
    if (c.noTypes) tariff.ConnectionTypes.clear();
    tariff.CurrentType = c.from;
    controller.NextConnectionType();
    EXPECT_EQ(tariff.CurrentType, c.to) << c.from;
    EXPECT_EQ(view.State().Panel(DisplayLine::Connection, 0), c.panel);
    EXPECT_EQ(view.State().Of(Command::ConnectionType).caption, c.caption);
    EXPECT_EQ(view.State().trayTip, c.tip);
  }
}

TEST_F(ControllerTest, NextConnectionTypeLeavesTheCountingTrayAlone) {
  // While counting, the tray shows the running figures, so changing the type must not push a tray
  // update of its own.
  engine.BeginCount();
  const int trayUpdates = observer.trayUpdates;
  controller.NextConnectionType();
  EXPECT_EQ(tariff.CurrentType, 2);
  EXPECT_EQ(observer.trayUpdates, trayUpdates);
}

TEST_F(ControllerTest, ManualStartSwitchesDetectionOffAndCounts) {
  // Detection is on before the manual start. The start turns off the TAPI and dial-up boxes and
  // closes TAPI once, but leaves type detection on.
  flags.manualMode = false;
  settings.DetectTapi = true;
  settings.DetectDialUp = true;
  settings.DetectConnectionType = true;
  controller.StartStop();

  EXPECT_TRUE(flags.counting);
  EXPECT_TRUE(flags.manualMode);
  EXPECT_EQ(view.State().statusLine, "Na vezi... (\"Stop\" za kraj)");
  EXPECT_EQ(view.State().Of(Command::Start).caption, "Stop");
  EXPECT_EQ(tapiCloses, 1);
  EXPECT_FALSE(settings.DetectTapi);
  EXPECT_FALSE(settings.DetectDialUp);
  EXPECT_TRUE(settings.DetectConnectionType);  // only the boxes go off
  EXPECT_TRUE(scheduler.IsEnabled(TimerId::CountingTick));
  // Type detection is still on, so the start is set back by StartLength.
  EXPECT_EQ(view.State().caption, "00:00:15");
}

TEST_F(ControllerTest, ManualStopEndsAndLogsTheCount) {
  controller.StartStop();
  // A count of a few seconds is ended by the second StartStop. It is logged exactly once, the tick
  // timer stops and Start stays enabled for the next manual run.
  TickSeconds(5);
  controller.StartStop();

  EXPECT_FALSE(flags.counting);
  EXPECT_EQ(view.State().statusLine, "Pritisnite Start za početak");
  EXPECT_EQ(view.State().Of(Command::Start).caption, "Start");
  EXPECT_EQ(logger.logged.size(), 1U);
  EXPECT_FALSE(scheduler.IsEnabled(TimerId::CountingTick));
  EXPECT_EQ(view.State().Of(Command::Start).enabled, true);
}

TEST_F(ControllerTest, StartStopCaptionsUseLanguage) {
  // Texts found in the text source replace the built-in caption and status line.
  texts.Set("IDS_MENU_START_STOP", "Zaustavi");
  texts.Set("IDS_MANUAL_STOP", "Online");
  controller.StartStop();
  EXPECT_EQ(view.State().Of(Command::Start).caption, "Zaustavi");
  EXPECT_EQ(view.State().statusLine, "Online");
}

TEST_F(ControllerTest, DisconnectAtImpulseEndTogglesOnlyWhileCounting) {
  // Outside a count the toggle is ignored. During a count it flips both the engine flag and the
  // command's checked mark.
  controller.ToggleDisconnectAtImpulseEnd();
  EXPECT_FALSE(engine.DisconnectAtImpulseEnd());

  engine.BeginCount();
  controller.ToggleDisconnectAtImpulseEnd();
  EXPECT_TRUE(engine.DisconnectAtImpulseEnd());
  EXPECT_EQ(view.State().Of(Command::DisconnectAtImpulseEnd).checked, true);
  controller.ToggleDisconnectAtImpulseEnd();
  EXPECT_FALSE(engine.DisconnectAtImpulseEnd());
  EXPECT_EQ(view.State().Of(Command::DisconnectAtImpulseEnd).checked, false);
}

TEST_F(ControllerTest, DisconnectHangsUpOnlyWhileCounting) {
  controller.Disconnect();
  EXPECT_EQ(dialup.hangUps, 0);

  engine.BeginCount();
  // A failing hang-up must not escape Disconnect, yet it is still attempted exactly once.
  dialup.failHangUp = true;
  EXPECT_NO_THROW(controller.Disconnect());
  EXPECT_EQ(dialup.hangUps, 1);
}

TEST_F(ControllerTest, ExitWhileIdleAsksNothing) {
  // When idle, exit returns true at once, asks nothing and logs nothing, but still closes TAPI.
  EXPECT_TRUE(controller.RequestExit());
  EXPECT_TRUE(messages.questions.empty());
  EXPECT_TRUE(logger.logged.empty());
  EXPECT_EQ(tapiCloses, 1);
}

TEST_F(ControllerTest, ExitWhileCountingAnsweredNoChangesNothing) {
  engine.BeginCount();
  // Answering no returns false, keeps counting, logs nothing and leaves TAPI open.
  messages.QueueAnswer(false);
  EXPECT_FALSE(controller.RequestExit());
  EXPECT_EQ(messages.questions, std::vector<std::string>{kStillConnected});
  EXPECT_TRUE(flags.counting);
  EXPECT_TRUE(logger.logged.empty());
  EXPECT_EQ(tapiCloses, 0);
}

TEST_F(ControllerTest, ExitWhileCountingAnsweredYesLogsTheConnection) {
  engine.BeginCount();
  TickSeconds(3);
  messages.QueueAnswer(true);
  EXPECT_TRUE(controller.RequestExit());
  EXPECT_FALSE(flags.counting);
  EXPECT_EQ(logger.logged.size(), 1U);
}

// The question lets detection run: the link may drop while it is open, and
// a new connection may even begin.
TEST_F(ControllerTest, ExitAnsweredYesAfterTheLinkDroppedLogsEachConnectionOnce) {
  struct Case {
    const char* name;
    bool nextBegins;
    std::size_t logged;
  };
  for (const Case& c : {Case{"link dropped", false, 1}, Case{"a new link came up", true, 2}}) {
    SCOPED_TRACE(c.name);
    logger.logged.clear();
    engine.BeginCount();
    TickSeconds(3);
    // whileQuestionOpen runs while the question is still open. It ends the count and may begin
    // another. The yes answer must then log the dropped connection once, log a newly begun one as
    // well, and leave counting false.
    messages.whileQuestionOpen = [&] {
      engine.EndCount();
      if (c.nextBegins) engine.BeginCount();
    };
    messages.QueueAnswer(true);
    EXPECT_TRUE(controller.RequestExit());
    EXPECT_EQ(logger.logged.size(), c.logged);
    EXPECT_FALSE(flags.counting);
    messages.whileQuestionOpen = nullptr;
  }
}

TEST_F(ControllerTest, SessionEndingLogsOnlyACountedConnection) {
  // The first call finds no count and logs nothing; the second ends the running count and logs it
  // once.
  controller.SessionEnding();
  EXPECT_TRUE(logger.logged.empty());

  engine.BeginCount();
  controller.SessionEnding();
  EXPECT_EQ(logger.logged.size(), 1U);
  EXPECT_FALSE(flags.counting);
}

TEST_F(ControllerTest, WindowShownRefreshesIdleTextsOnlyWhenIdle) {
  // The stale totals text set here must be replaced by the idle text. Once counting, WindowShown
  // shows running figures instead: after one tick, 1 impulse and 26% of the first impulse.
  view.SetPanelText(DisplayLine::Totals, 0, "DL: 120 KB");
  controller.WindowShown();
  EXPECT_EQ(view.State().Panel(DisplayLine::Connection, 0), "Gradska veza");
  EXPECT_EQ(view.State().Panel(DisplayLine::Totals, 0), "DL: 0.00 KB");
  EXPECT_EQ(view.State().Panel(DisplayLine::Address, 0), "0.0.0.0");

  engine.BeginCount();
  Tick();
  controller.WindowShown();
  EXPECT_EQ(view.State().Panel(DisplayLine::Cost, 0), "Impulsi: 1");
  EXPECT_EQ(view.State().Panel(DisplayLine::Connection, 1), "26%");
}

}  // namespace
}  // namespace tarimetar
