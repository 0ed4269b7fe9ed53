// The running counter over a fake system: the settings loaders switching
// the real dial-up watcher and the telephony line monitor over the pppd
// adapter, with a fake clock, counting a pppd connection by itself and
// hanging it up.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "common/datetime.h"
#include "domain/counting.h"
#include "domain/dialup/link_control.h"
#include "domain/ports/autostart.h"
#include "domain/settings.h"
#include "domain/tariff.h"
#include "gui/counter/counter_program.h"
#include "gui/counter/main_window.h"
#include "gui/counter/qt_ports.h"
#include "gui/counter/display_lines.h"
#include "platform/fakes/fakes.h"
#include "platform/linux/pppd_dialup.h"
#include "platform/linux/pppd_line.h"
#include "qt_test_app.h"
#include "storage/connection_log.h"
#include "tests/platform/linux/fake_system.h"

namespace tarimetar {
namespace {

// The fake pppd's process id: Pppd, Interface and EndProcess use it in the fake system,
// PppdRunning looks for its /proc entry, and the hang-up command removes that entry.
constexpr int kPid = 321;
// The two evenings the first test counts on. Sunday is expected to select type 12, "HiNet
// (vikend)", and Saturday type 5, "HiNet".
const DateTime kSunday = EncodeDateTime(2026, 12, 13, 21, 0, 0, 0);
const DateTime kSaturday = EncodeDateTime(2026, 12, 12, 21, 0, 0, 0);

// An autostart that ignores every request, so loading or saving the settings touches nothing
// outside the test.
class NoAutostart final : public Autostart {
 public:
  void SetEnabled(bool) override {}
};

// Services over the fake system, with the connection log, the tariff file
// and the settings loaders in a temporary directory.
CounterServices ServicesWith(CounterServices services, DialupSystem& dialup,
                             const QTemporaryDir& dir, Autostart& autostart) {
  // Takes the services by value and returns the filled copy, so each caller can pass a freshly
  // built CounterServices.
  services.session.dialupSystem = &dialup;
  // The trailing slash matters because the tariff path is appended directly. For example,
  // "/tmp/abc/" gives "/tmp/abc/default35.trf"; Log and Transfers add the same slash.
  services.session.logDirectory = dir.path().toStdString() + "/";
  services.session.tariffFile = services.session.logDirectory + "default35.trf";
  services.session.autostart = &autostart;
  return services;
}

// Builds the counter lazily in Window(), so a test can write settings_ or set the hang-up command
// before the first call, and the first settings load sees them.
class DetectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TestApplication();
    // Drops answers queued by an earlier test, so no stale answer closes a box here.
    QtMessages::ClearNextAnswers();
    ASSERT_TRUE(logDir_.isValid());
    // A peer dialing a HiNet access number through its chat script.
    system_.Peer("hinet", "connect \"/usr/sbin/chat -v -f /etc/chatscripts/pap -T 0,77100000\"\n"
                          "/dev/modem\n");
    system_.Write("/etc/chatscripts/pap", "'' ATZ OK ATDT\\T CONNECT ''\n");
  }

  // Ends the program while control_, connections_ and system_services_, which it refers to, still
  // exist. Unsetting the hang-up command keeps it from reaching later tests.
  void TearDown() override {
    program_.reset();
    ::unsetenv("TARIMETAR_HANGUP_CMD");
  }

  // Hang-up removes the fake pppd process, as poff ends the real one.
  void HangUpEndsThePppd() {
    // For example, with root R this runs sh -c 'rm -rf "$0/proc/321"' R. $0 is the first word
    // after the script, so the removal stays inside the fake root.
    const std::string command =
        "/bin/sh -c 'rm -rf \"$0/proc/" + std::to_string(kPid) + "\"' " + system_.Root();
    ASSERT_EQ(::setenv("TARIMETAR_HANGUP_CMD", command.c_str(), 1), 0);
  }

  // Built in order: connections_ first, because control_ and system_services_ hold references to
  // it. The hang-up wait is given WaitWithEventsRunning, which the disconnect tests rely on.
  TfrmTarimetar& Window() {
    if (!program_) {
      connections_ = std::make_unique<PppdDialupConnections>(system_.Sysroot());
      control_ = std::make_unique<DialupLinkControl>(*connections_, WaitWithEventsRunning);
      system_services_ = std::make_unique<DialupSystem>(
          DialupSystem{*connections_, entries_, press_, line_});
      program_ = std::make_unique<CounterProgram>(ServicesWith(
          CounterServices{{clock_, settings_, logger_, statistics_, *control_, sound_, texts_},
                          shell_},
          *system_services_, logDir_, autostart_));
      // The test drives every tick itself.
      for (const char* name : {"tarimetarTimer", "TimerDialUP", "timerTapiPoll"}) {
        // An hour-long interval keeps the timers from firing on their own during a test; ticks
        // come only through Fire.
        Timer(name)->setInterval(3600 * 1000);
      }
      // Runs after the intervals are set, so the load starts its timers with the long interval.
      program_->window().loadSettingsAtStart();
    }
    return program_->window();
  }

  // Calling Window() here means the first Timer or Action call also builds the program, as the
  // first test's opening line does.
  QTimer* Timer(const char* name) {
    return Window().findChild<QTimer*>(QString::fromLatin1(name));
  }
  QAction* Action(const char* name) {
    return Window().findChild<QAction*>(QString::fromLatin1(name));
  }
  std::string Panel(const char* line, int panel) {
    return DisplayLineText(Window(), line, panel).toStdString();
  }
  std::string Status() {
    return Window().findChild<QLineEdit*>("edtStatus")->text().toStdString();
  }
  // Emits the timeout signal at once, running the timer's slots without waiting for its interval;
  // the assertion fails if the name finds no timer.
  void Fire(const char* timer) { ASSERT_TRUE(QMetaObject::invokeMethod(Timer(timer), "timeout")); }

  // One second of the watcher, and of the count while counting.
  void Second() {
    // The clock moves first, so both ticks see the new time. The count ticks before the watcher,
    // and only while counting.
    clock_.Advance(1000);
    if (Window().session().flags().counting) Fire("tarimetarTimer");
    Fire("TimerDialUP");
  }

  bool PppdRunning() const {
    return std::filesystem::exists(system_.Root() + "/proc/" + std::to_string(kPid));
  }

  RecordFile<LogRecord> Log() const {
    // A missing log reads as an empty file, so a size check gives 0 instead of failing to read.
    return ReadLogFile(LogFilePath(logDir_.path().toStdString() + "/")).value_or({});
  }
  RecordFile<TransferRecord> Transfers() const {
    return ReadTransferFile(TransferFilePath(logDir_.path().toStdString() + "/")).value_or({});
  }

  FakeSystem system_;
  QTemporaryDir logDir_;
  FakeClock clock_{kSunday, 7'000'000};
  MemorySettingsStore settings_;
  RecordingConnectionLogger logger_;  // unused: the log files are written
  FakeStatisticsLibrary statistics_;
  RecordingSoundPlayer sound_;
  FakeShell shell_;
  BuiltinTexts texts_;
  NoAutostart autostart_;
  // Entries and line read the fake sysroot from construction on, while connections_ is created
  // only in Window().
  PppdDialupEntries entries_{system_.Sysroot()};
  PppdConnectPress press_;
  PppdTelephonyLine line_{system_.Sysroot()};
  std::unique_ptr<PppdDialupConnections> connections_;
  std::unique_ptr<DialupLinkControl> control_;
  std::unique_ptr<DialupSystem> system_services_;

 private:
  // Reached only through Window(), so every test gets a program built the same way.
  std::unique_ptr<CounterProgram> program_;
};

TEST_F(DetectionTest, CountsAPppdConnectionFromAuthenticationUntilPppdIsGone) {
  struct Case {
    DateTime day;
    int type;
    const char* name;
  };
  // The first start adds the system's dial-up entry to the associations.
  EXPECT_TRUE(Timer("TimerDialUP")->isActive());
  // The default settings start in automatic dial-up detection, so Start stays disabled.
  EXPECT_FALSE(Window().session().flags().manualMode);
  EXPECT_FALSE(Action("menStart")->isEnabled());
  EXPECT_EQ(Status(), "Automatski čekam poziv (DialUp)");
  for (const Case& c : {Case{kSunday, 12, "HiNet (vikend)"}, Case{kSaturday, 5, "HiNet"}}) {
    SCOPED_TRACE(c.name);
    clock_.SetNow(c.day);
    // Reset on each pass, so the type checked below comes from detection and not from the previous
    // case.
    Window().session().tariff().CurrentType = 1;

    // A pppd with no ppp0 interface counts as dialing: the type is chosen, but nothing is counted
    // yet.
    system_.Pppd(kPid, {"call", "hinet"});  // dialing: the type is chosen
    Second();
    EXPECT_FALSE(Window().session().flags().counting);
    EXPECT_EQ(Window().session().tariff().CurrentType, c.type);
    EXPECT_EQ(Panel("StatusBar1", 0), c.name);
    EXPECT_EQ(Action("popVrstaVeze")->text().toStdString(), std::string("Vrsta veze (") + c.name + ")");

    // The interface appears but is still down; counting already starts, as the line's comment
    // says.
    system_.Interface("ppp0", kPid, false);  // authentication: the call is charged
    Second();
    ASSERT_TRUE(Window().session().flags().counting);
    EXPECT_TRUE(Timer("tarimetarTimer")->isActive());
    EXPECT_EQ(Status(), "Veza uspostavljena(DialUp)");
    EXPECT_TRUE(Action("menDisconnect")->isEnabled());

    system_.InterfaceUp("ppp0", true);
    statistics_.totalReceived = 40960;
    statistics_.totalSent = 2048;
    statistics_.speed = 49333;
    // Five seconds of traffic figures; the speed panel shows statistics_.speed as plain text.
    for (int second = 0; second < 5; ++second) Second();
    EXPECT_TRUE(Window().session().flags().counting);
    EXPECT_EQ(Panel("StatusBarInfo", 1), "49333");

    system_.EndProcess(kPid);
    Second();
    EXPECT_FALSE(Window().session().flags().counting);
    EXPECT_FALSE(Timer("tarimetarTimer")->isActive());
    EXPECT_EQ(Status(), "Automatski čekam poziv (DialUp)");
    // Clears what the interface left behind, so the next case starts with no ppp0.
    system_.Remove("/run/ppp0.pid");
    system_.Remove("/sys/class/net/ppp0");
  }

  const auto log = Log();
  const auto transfers = Transfers();
  ASSERT_EQ(log.records.size(), 2U);
  ASSERT_EQ(transfers.records.size(), 2U);
  EXPECT_EQ(log.records[0].NameUtf8(), "HiNet (vikend)");
  EXPECT_EQ(log.records[1].NameUtf8(), "HiNet");
  for (std::size_t i = 0; i < 2; ++i) {
    // Each connection ended inside its first impulse, so one impulse is logged. Its transfer
    // record shares the log record's start, which ties the two files together.
    EXPECT_EQ(log.records[i].impulses, 1);
    EXPECT_EQ(transfers.records[i].start, log.records[i].start);
    EXPECT_EQ(transfers.records[i].received, 40960U);
    EXPECT_EQ(transfers.records[i].sent, 2048U);
    EXPECT_EQ(transfers.records[i].speed, 49333U);
  }
}

TEST_F(DetectionTest, DisconnectHangsUpWithoutStoppingTheEventLoop) {
  HangUpEndsThePppd();
  Window();
  system_.Pppd(kPid, {"call", "hinet"});
  system_.Interface("ppp0", kPid, true);
  Second();
  ASSERT_TRUE(Window().session().flags().counting);

  bool eventsRan = false;
  // Fires only if the event loop runs during the hang-up wait.
  QTimer::singleShot(100, &Window(), [&] { eventsRan = true; });
  QElapsedTimer elapsed;
  elapsed.start();
  Action("menDisconnect")->trigger();
  // The trigger returns only after the full wait, allowing 50 ms of slack.
  EXPECT_GE(elapsed.elapsed(), DialupLinkControl::kHangUpWaitMs - 50);
  EXPECT_TRUE(eventsRan);
  EXPECT_FALSE(PppdRunning());

  Second();  // the watcher sees pppd gone
  EXPECT_FALSE(Window().session().flags().counting);
  EXPECT_EQ(Log().records.size(), 1U);
}

TEST_F(DetectionTest, HangUpAtImpulseEndLetsTheWatcherEndTheCount) {
  HangUpEndsThePppd();
  Window();
  system_.Pppd(kPid, {"call", "hinet"});
  system_.Interface("ppp0", kPid, true);
  Second();
  ASSERT_TRUE(Window().session().flags().counting);
  Action("menDisconnectImpulse")->trigger();
  ASSERT_TRUE(Window().session().engine().DisconnectAtImpulseEnd());

  // The watcher runs while the hang-up waits, sees pppd gone and ends the
  // count; the tick that hung up must leave the idle display alone.
  int ticks = 0;
  // Each pass queues a watcher tick 100 ms ahead, which can run only while the hang-up waits with
  // events running, then ticks the count. The loop ends when pppd is gone, or after 70 passes as a
  // bound.
  while (PppdRunning() && ticks < 70) {
    clock_.Advance(1000);
    QTimer::singleShot(100, &Window(), [this] { Fire("TimerDialUP"); });
    Fire("tarimetarTimer");
    ++ticks;
  }
  // Hang-up at impulse end happens late in the first 60-second impulse, so between 30 and 60
  // ticks.
  EXPECT_GT(ticks, 30);  // near the end of the first 60-second impulse
  EXPECT_LT(ticks, 60);
  EXPECT_FALSE(Window().session().flags().counting);
  // The idle display: the impulse panel reads zero and the tray shows its idle icon, so the tick
  // that hung up did not redraw the count.
  EXPECT_EQ(Panel("StatusBar2", 0), "Impulsi: 0");
  EXPECT_EQ(Window().trayIconName(), "GLAVNA");
  ASSERT_EQ(Log().records.size(), 1U);
  EXPECT_EQ(Log().records[0].impulses, 1);
}

// The exit question lets the watcher run: the link drops while it is open and
// the watcher logs the connection; the Yes that follows must not log it again.
TEST_F(DetectionTest, LinkDroppingWhileTheExitQuestionIsOpenIsLoggedOnce) {
  Window();
  system_.Pppd(kPid, {"call", "hinet"});
  system_.Interface("ppp0", kPid, true);
  Second();
  for (int second = 0; second < 3; ++second) Second();
  ASSERT_TRUE(Window().session().flags().counting);

  QTimer answer;
  // Polls every 10 ms for the exit box. The box's own event loop keeps this timer running while it
  // is open.
  answer.setInterval(10);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    // Stopped first, so the box is answered only once.
    answer.stop();
    system_.EndProcess(kPid);
    Second();  // the watcher sees pppd gone and ends the count
    // Return accepts the box's default button, the Yes of the exit question.
    QTest::keyClick(box, Qt::Key_Return);
  });
  answer.start();
  QSignalSpy exits(&Window(), &TfrmTarimetar::exitConfirmed);
  Action("menIzlaz")->trigger();

  EXPECT_EQ(exits.count(), 1);
  EXPECT_FALSE(Window().session().flags().counting);
  EXPECT_EQ(Log().records.size(), 1U);
  EXPECT_EQ(Transfers().records.size(), 1U);
}

TEST_F(DetectionTest, WithoutPppdTheCounterWaitsAndCountsNothing) {
  // An empty fake system: no pppd, no peers and no modem. The program here is local, apart from
  // the fixture's.
  FakeSystem empty;
  PppdDialupConnections connections(empty.Sysroot());
  PppdDialupEntries entries(empty.Sysroot());
  PppdTelephonyLine line(empty.Sysroot());
  DialupSystem dialup{connections, entries, press_, line};
  DialupLinkControl control(connections);
  CounterProgram windowProgram(ServicesWith(
      CounterServices{{clock_, settings_, logger_, statistics_, control, sound_, texts_}, shell_},
      dialup, logDir_, autostart_));
  TfrmTarimetar& window = windowProgram.window();
  window.loadSettingsAtStart();
  ASSERT_TRUE(QMetaObject::invokeMethod(window.findChild<QTimer*>("TimerDialUP"), "timeout"));
  EXPECT_FALSE(window.session().flags().counting);
  EXPECT_FALSE(window.session().flags().manualMode);
  EXPECT_EQ(window.findChild<QLineEdit*>("edtStatus")->text(), "Automatski čekam poziv (DialUp)");
  // Nothing was shown: an absent pppd is no error for the dial-up watcher.
  EXPECT_TRUE(QtMessages::LastText().isEmpty());
}

TEST_F(DetectionTest, ATelephonyLineThatCannotOpenIsReportedOnceThenManualMode) {
  // Written before the first Window() call, because the settings are read while the window is
  // built.
  WriteBoolSetting(settings_, "DetectTapi", true);
  WriteBoolSetting(settings_, "DetectDialUp", false);
  // Queued before the build, so the error box shown during the first load is answered.
  QtMessages::SetNextAnswer(true);  // answers the error box
  Window();  // no pppd installed: the line cannot open
  EXPECT_EQ(QtMessages::LastText().toStdString(),
            "Greška sa TAPI-em! Ne mogu automatski detektirati poziv. Prelazim u ručni mod");
  EXPECT_FALSE(Window().session().telephony().TapiOpen());
  EXPECT_TRUE(Window().session().flags().manualMode);
  EXPECT_TRUE(Action("menStart")->isEnabled());
  EXPECT_EQ(Status(), "Pritisnite Start za početak");

  // Every settings load tries again, silently.
  QtMessages::ClearNextAnswers();
  QtMessages::SetNextAnswer(true);
  // Reloading opens the line again, which fails again, and no message text is left this time.
  Window().loadSettingsAtStart();
  EXPECT_FALSE(Window().session().telephony().TapiOpen());
  EXPECT_TRUE(QtMessages::LastText().isEmpty());
  QtMessages::ClearNextAnswers();
}

TEST_F(DetectionTest, TheTelephonyLineCountsTheCallOnTheModem) {
  // With pppd and the modem present, the telephony line can open, unlike in the previous test.
  system_.Write("/usr/sbin/pppd", "");
  system_.Write("/dev/modem", "");
  WriteBoolSetting(settings_, "DetectTapi", true);
  WriteBoolSetting(settings_, "DetectDialUp", false);
  WriteBoolSetting(settings_, "DetectConnectionType", false);
  ASSERT_TRUE(Window().session().telephony().TapiOpen());
  EXPECT_TRUE(Timer("timerTapiPoll")->isActive());
  EXPECT_EQ(Status(), "Automatski čekam poziv (TAPI)");

  system_.Pppd(kPid, {"call", "hinet"});
  // The poll timer drives the line: a pppd without an interface reads as dialing, and the
  // interface as the answered call.
  Fire("timerTapiPoll");
  EXPECT_EQ(Status(), "Biranje broja");
  EXPECT_TRUE(Window().session().telephony().CallInProgress());
  system_.Interface("ppp0", kPid, false);
  Fire("timerTapiPoll");
  EXPECT_TRUE(Window().session().flags().counting);
  EXPECT_EQ(Status(), "Veza uspostavljena(TAPI)");

  system_.EndProcess(kPid);
  Fire("timerTapiPoll");
  EXPECT_FALSE(Window().session().flags().counting);
  EXPECT_FALSE(Window().session().telephony().CallInProgress());
  EXPECT_EQ(Status(), "Automatski čekam poziv (TAPI)");
  EXPECT_EQ(Log().records.size(), 1U);

  // Exit closes the line.
  Action("menIzlaz")->trigger();
  EXPECT_FALSE(Window().session().telephony().TapiOpen());
  EXPECT_FALSE(Timer("timerTapiPoll")->isActive());
}

}  // namespace
}  // namespace tarimetar
