#include "app/counter_session.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "common/datetime.h"
#include "platform/fakes/dialup_fakes.h"
#include "platform/fakes/fakes.h"
#include "platform/fakes/foreground_fakes.h"
#include "platform/fakes/settings_fakes.h"
#include "tests/storage/log_files.h"

namespace tarimetar {
namespace {

// A session over fakes, with or without the system's dial-up networking;
// the test runs the scheduler's timers itself.
class CounterSessionTest : public ::testing::Test {
 protected:
  CounterSession& Session(bool withDialup = false, const std::string& logDirectory = {}) {
    if (!session_) {
      SessionServices services{clock, store, logger, statistics, dialup, sound, texts};
      if (withDialup) services.dialupSystem = &system;
      services.logDirectory = logDirectory;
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
