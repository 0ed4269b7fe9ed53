#include "app/counter_session.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "common/datetime.h"
#include "platform/fakes/dialup_fakes.h"
#include "platform/fakes/fakes.h"
#include "platform/fakes/foreground_fakes.h"
#include "platform/fakes/settings_fakes.h"
#include "tests/app/counter_session_fakes.h"
#include "tests/storage/log_files.h"

namespace tarimetar {
namespace {

// A session over fakes, with or without the system's dial-up networking;
// the test runs the scheduler's timers itself.
class CounterSessionTest : public ::testing::Test, protected testing::CounterSessionFakes {
 protected:
  CounterSession& Session(bool withDialup = false, const std::string& logDirectory = {}) {
    if (!session_) {
      SessionServices services = Services();
      if (withDialup) services.dialupSystem = &system;
      services.logDirectory = logDirectory;
      session_ = std::make_unique<CounterSession>(services, messages, scheduler);
      session_->Initialize();
    }
    return *session_;
  }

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

// A connection that cannot be logged is told on the status line, where the
// notice outlasts the counter's own status texts, and from the tray; so is
// the moment it is logged after all (on a later tick).
TEST_F(CounterSessionTest, AConnectionThatCannotBeLoggedIsToldAndLoggedLater) {
  testing::TempDir dir;
  ASSERT_EQ(::mkdir(dir.File("veza.dat").c_str(), 0755), 0);
  CounterSession& session = Session(false, dir.Path());
  RecordingViewObserver window;
  session.view().SetObserver(&window);
  session.StartStop();
  Tick();
  session.StartStop();
  EXPECT_EQ(session.view().State().statusLine, "Nezapisanih veza: 1");
  ASSERT_EQ(window.trayMessages.size(), 1u);
  EXPECT_EQ(window.trayMessages[0].rfind("Nezapisanih veza: 1\ncannot open ", 0), 0u)
      << window.trayMessages[0];

  ASSERT_EQ(::rmdir(dir.File("veza.dat").c_str()), 0);
  session.StartStop();
  Tick();
  ASSERT_EQ(window.trayMessages.size(), 2u);
  EXPECT_EQ(window.trayMessages[1], "Sve veze su upisane u datoteku");
  EXPECT_EQ(session.view().State().statusLine, "Na vezi... (\"Stop\" za kraj)");
  EXPECT_EQ(ReadLogFile(dir.File("veza.dat")).value_or({}).records.size(), 1u);
  session.StartStop();
  EXPECT_EQ(window.trayMessages.size(), 2u);
  EXPECT_EQ(ReadLogFile(dir.File("veza.dat")).value_or({}).records.size(), 2u);
  session.view().SetObserver(nullptr);
}

// A connection still waiting when the session ends gets a last try, so a
// user who freed the disk and quits without another call loses nothing.
TEST_F(CounterSessionTest, AWaitingConnectionIsLoggedWhenTheSessionEnds) {
  testing::TempDir dir;
  ASSERT_EQ(::mkdir(dir.File("veza.dat").c_str(), 0755), 0);
  CounterSession& session = Session(false, dir.Path());
  session.StartStop();
  Tick();
  session.StartStop();
  ASSERT_EQ(session.view().State().statusLine, "Nezapisanih veza: 1");
  ASSERT_EQ(::rmdir(dir.File("veza.dat").c_str()), 0);
  session.SessionEnding();
  EXPECT_EQ(ReadLogFile(dir.File("veza.dat")).value_or({}).records.size(), 1u);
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

// A counter killed while a dial-up call is up leaves the call's journal; the
// next start logs it once: resumed and logged at the call's end when the
// first dial-up tick finds the same call up, else logged at once (and a
// different call counted on its own).
TEST_F(CounterSessionTest, ACallUpAcrossARestartIsLoggedOnce) {
  enum class After { SameLinkUp, LinkDown, DifferentLinkUp, DetectionOff, SessionEnds };
  struct Case {
    const char* name;
    After after;
    bool countingAfterFirstPoll;
    std::size_t recordsAfterFirstPoll;
    std::size_t recordsAtEnd;
  };
  const Case cases[] = {
      {"same link up", After::SameLinkUp, true, 0, 1},
      {"link down", After::LinkDown, false, 1, 1},
      {"different link up", After::DifferentLinkUp, true, 1, 2},
      {"detection off", After::DetectionOff, false, 1, 1},
      {"session ends before the first dial-up tick", After::SessionEnds, false, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    const auto startSession = [&] {
      auto session = std::make_unique<CounterSession>(
          SessionServices{clock, store, logger, statistics, dialup, sound, texts, &system, dir.Path()},
          messages, scheduler);
      session->Initialize();
      session->settings().DetectDialUp = true;
      return session;
    };
    auto killed = startSession();
    killed->RecoverJournal();
    statistics.totalReceived = 1000;
    const DialupHandle link = connections.Add("HiNet", kDialupConnected);
    scheduler.Fire(TimerId::DialUpPoll);
    ASSERT_TRUE(killed->flags().counting);
    for (int i = 0; i < 12; ++i) Tick();
    const DateTime callStart = killed->engine().MainChannel().StartInstant;
    killed.reset();  // killed: nothing ends the count, the journal stays
    clock.Advance(3000);

    auto next = startSession();
    if (c.after == After::LinkDown) connections.Remove(link);
    if (c.after == After::DifferentLinkUp) next->tariff().CurrentType = 2;  // another call's type
    next->RecoverJournal();
    EXPECT_TRUE(ReadLogFile(dir.File("veza.dat")).value_or({}).records.empty());
    if (c.after == After::DetectionOff) {
      next->settings().DetectDialUp = false;
      next->LoadSettingsAtStart();
    } else if (c.after == After::SessionEnds) {
      next->SessionEnding();
    } else {
      scheduler.Fire(TimerId::DialUpPoll);
    }
    EXPECT_EQ(next->flags().counting, c.countingAfterFirstPoll);
    EXPECT_EQ(ReadLogFile(dir.File("veza.dat")).value_or({}).records.size(), c.recordsAfterFirstPoll);
    for (int i = 0; i < 5; ++i) Tick();
    connections.Remove(link);
    scheduler.Fire(TimerId::DialUpPoll);  // the call ends
    EXPECT_FALSE(next->flags().counting);

    const auto log = ReadLogFile(dir.File("veza.dat")).value_or({}).records;
    const auto transfers = ReadTransferFile(dir.File("veza.stt")).value_or({}).records;
    ASSERT_EQ(log.size(), c.recordsAtEnd);
    ASSERT_EQ(transfers.size(), c.recordsAtEnd);
    EXPECT_EQ(ConnectionId(log[0].start), ConnectionId(callStart));
    EXPECT_EQ(ConnectionId(transfers[0].start), ConnectionId(callStart));
    const double seconds = (log[0].end - log[0].start) * kSecondsPerDay;
    if (c.after == After::SameLinkUp) {
      // The whole call, charged from its start; its bytes before the restart
      // are kept and those counted after it added.
      EXPECT_NEAR(seconds, 15 + 12 + 3 + 5, 0.01);
      EXPECT_GT(log[0].impulses, 0);
      EXPECT_EQ(transfers[0].received, 2 * statistics.totalReceived);
    } else {
      EXPECT_NEAR(seconds, 15 + 11, 0.01);  // as of the journal's last update
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("veza.jnl")));
    next.reset();
    connections.Remove(link);
  }
}

// The running cost in a foreign window's title: written each tick while the
// option is on, given back when the count ends and when a settings load
// switches the option off mid-count; the counter's own windows are left alone.
class ForegroundTitleSessionTest : public CounterSessionTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_);
    windows.Open(kEditor, "Pismo.txt");
    windows.Open(kOwn, "Tarimetar");
    windows.active = kEditor;
    WriteBoolSetting(store, "SetCaption", true);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  CounterSession& Start() {
    SessionServices services{clock, store, logger, statistics, dialup, sound, texts};
    services.tariffFile = (dir_ / "default35.trf").string();
    services.autostart = &autostart;
    services.foregroundWindows = &windows;
    started_ = std::make_unique<CounterSession>(services, messages, scheduler);
    started_->SetOwnWindows([](WindowId window) { return window == kOwn; });
    started_->AttachWindow(placement);
    started_->Initialize();
    started_->LoadSettingsAtStart();
    return *started_;
  }

  static constexpr WindowId kEditor{7};
  static constexpr WindowId kOwn{9};
  FakeForegroundWindows windows;
  FakeAutostart autostart;
  FakeMainWindowPlacement placement;
  std::filesystem::path dir_ = std::filesystem::temp_directory_path() /
                               ("counter_started_test_" + std::to_string(::getpid()));
  std::unique_ptr<CounterSession> started_;
};

TEST_F(ForegroundTitleSessionTest, TitleCarriesTheCostWhileCountingAndIsRestoredAtTheEnd) {
  CounterSession& session = Start();
  EXPECT_TRUE(session.options().setCaptionsAvailable);
  Tick();  // idle: nothing is written
  EXPECT_TRUE(windows.titlesSet.empty());

  session.StartStop();
  Tick();
  EXPECT_TRUE(windows.TitleOf(kEditor).starts_with("Pismo.txt - TR - ")) << windows.TitleOf(kEditor);
  windows.active = kOwn;  // the counter's own window never carries it
  Tick();
  EXPECT_EQ(windows.TitleOf(kEditor), "Pismo.txt");
  EXPECT_EQ(windows.TitleOf(kOwn), "Tarimetar");

  windows.active = kEditor;
  Tick();
  session.StartStop();
  EXPECT_EQ(windows.TitleOf(kEditor), "Pismo.txt");
}

TEST_F(ForegroundTitleSessionTest, SwitchingTheOptionOffMidCountRestoresTheTitle) {
  CounterSession& session = Start();
  session.StartStop();
  Tick();
  ASSERT_NE(windows.TitleOf(kEditor), "Pismo.txt");

  WriteBoolSetting(store, "SetCaption", false);
  session.settingsLoader()->LoadSettings();
  EXPECT_EQ(windows.TitleOf(kEditor), "Pismo.txt");
  const std::size_t writes = windows.titlesSet.size();
  Tick();
  EXPECT_EQ(windows.titlesSet.size(), writes) << "nothing written while the option is off";
}

TEST_F(ForegroundTitleSessionTest, WithoutForeignWindowsTheOptionDoesNothing) {
  windows.available = false;
  CounterSession& session = Start();
  EXPECT_FALSE(session.options().setCaptionsAvailable);
  session.StartStop();
  Tick();
  EXPECT_TRUE(windows.titlesSet.empty());
}

}  // namespace
}  // namespace tarimetar
