// The transfer figures of the running counter from the real statistics
// library, bound from the program directory and reading the kernel's byte
// counters of a fake system, down to the records of the connection log.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "common/datetime.h"
#include "domain/counting.h"
#include "domain/dialup/link_control.h"
#include "domain/ports/autostart.h"
#include "gui/counter/counter_program.h"
#include "gui/counter/main_window.h"
#include "gui/counter/qt_ports.h"
#include "gui/counter/display_lines.h"
#include "gui/widgets/tr_status_bar.h"
#include "gui/widgets/vertical_gauge.h"
#include "platform/fakes/fakes.h"
#include "platform/linux/dunstat_binding.h"
#include "platform/linux/pppd_dialup.h"
#include "platform/linux/pppd_line.h"
#include "qt_test_app.h"
#include "storage/connection_log.h"
#include "tests/platform/linux/fake_system.h"

namespace tarimetar {
namespace {

// One pid shared by the fake pppd process and the ppp0 interface, which ties the interface to that
// pppd call.
constexpr int kPid = 4711;

// Does nothing when asked to enable autostart, so the counter's wiring gets a port without
// effects.
class NoAutostart final : public Autostart {
 public:
  void SetEnabled(bool) override {}
};

class TransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TestApplication();
    ASSERT_TRUE(logDir_.isValid());
    // The library reads the root once, when it is loaded.
    ASSERT_EQ(::setenv("TARIMETAR_SYSROOT", system_.Root().c_str(), 1), 0);
    // A provider peer with its chat line, device and 115200 speed, plus the chatscript and a chat
    // report reading CONNECT 115200, make up the dial-up the program detects; 115200 is the speed
    // later expected in the info bar and the transfer record.
    system_.Peer("provider",
                 "connect \"/usr/sbin/chat -r /var/log/chat.report -f /etc/chatscripts/provider "
                 "-T 0,77100000\"\n/dev/ttyS0\n115200\n");
    system_.Write("/etc/chatscripts/provider", "'' ATZ OK ATDT\\T CONNECT ''\n");
    system_.Write("/var/log/chat.report", "chat:  Dec 14 10:00:00 CONNECT 115200/V42\n");
  }
  // Unsets the root so later tests in the same process do not inherit the fake system.
  void TearDown() override { ::unsetenv("TARIMETAR_SYSROOT"); }

  // Writes the cumulative kernel byte counters of ppp0; the counter records only their growth
  // since counting began, not these totals.
  void Counters(std::uint64_t received, std::uint64_t sent) const {
    system_.Write("/sys/class/net/ppp0/statistics/rx_bytes", std::to_string(received) + "\n");
    system_.Write("/sys/class/net/ppp0/statistics/tx_bytes", std::to_string(sent) + "\n");
  }

  FakeSystem system_;
  QTemporaryDir logDir_;
};

std::string Panel(QWidget& window, const char* line, int panel) {
  return DisplayLineText(window, line, panel).toStdString();
}

TEST_F(TransferTest, TheCounterShowsAndLogsWhatTheLibraryMeasures) {
  FakeClock clock(EncodeDateTime(2026, 12, 14, 10, 0, 0, 0), 1'000'000);
  MemorySettingsStore settings;
  FakeMessages messages;
  RecordingConnectionLogger logger;
  RecordingSoundPlayer sound;
  FakeShell shell;
  BuiltinTexts texts;
  NoAutostart autostart;
  // Binds the real statistics library found in the test binary's directory.
  StatisticsLibraryBinding statistics(messages, QCoreApplication::applicationDirPath().toStdString());
  PppdDialupConnections connections(system_.Sysroot());
  PppdDialupEntries entries(system_.Sysroot());
  PppdConnectPress press;
  PppdTelephonyLine line(system_.Sysroot());
  DialupLinkControl control(connections);
  DialupSystem dialup{connections, entries, press, line};
  CounterServices services{{clock, settings, logger, statistics, control, sound, texts}, shell};
  // The binding, the dial-up system, the log directory, the tariff file and autostart go in beside
  // the base services, so the logs land in logDir_.
  services.statisticsBinding = &statistics;
  services.session.dialupSystem = &dialup;
  services.session.logDirectory = logDir_.path().toStdString() + "/";
  services.session.tariffFile = services.session.logDirectory + "default35.trf";
  services.session.autostart = &autostart;
  auto program = std::make_unique<CounterProgram>(services);
  TfrmTarimetar* window = &program->window();
  ASSERT_TRUE(statistics.IsBound());
  // Invokes a timer's timeout slot directly, so each simulated second runs without waiting on real
  // time.
  const auto fire = [&](const char* timer) {
    ASSERT_TRUE(QMetaObject::invokeMethod(window->findChild<QTimer*>(timer), "timeout"));
  };
  // One simulated second: the counting tick runs only once counting has begun, while the dial-up
  // timer runs every time.
  const auto second = [&] {
    clock.Advance(1000);
    if (window->session().flags().counting) fire("tarimetarTimer");
    fire("TimerDialUP");
  };

  system_.Pppd(kPid, {"call", "provider"});
  system_.Interface("ppp0", kPid, true);
  system_.Write("/run/ppp0.ip", "10.64.64.64\n");
  Counters(100000, 20000);
  window->loadSettingsAtStart();
  second();
  // Only the dial-up timer ran in that first second, so it is the one that found the pppd link and
  // started counting.
  ASSERT_TRUE(window->session().flags().counting);

  // 6144 bytes in and 2048 out every second from now on.
  for (int tick = 1; tick <= 5; ++tick) {
    // The counters keep growing from the baseline: after five ticks 5 × 6144 = 30720 bytes in,
    // shown as 30 KB, and 5 × 2048 = 10240 bytes out, shown as 10 KB.
    Counters(100000 + tick * 6144, 20000 + tick * 2048);
    second();
  }
  EXPECT_EQ(Panel(*window, "StatusBarTransfer", 0), "DL: 30 KB");
  EXPECT_EQ(Panel(*window, "StatusBarTransfer", 1), "UL: 10 KB");
  EXPECT_EQ(Panel(*window, "StatusBarInfo", 0), "10.64.64.64");
  EXPECT_EQ(Panel(*window, "StatusBarInfo", 1), "115200");
  // The library's rates need seconds of real time; the gauges' scale is
  // the link's speed in bytes.
  const auto* download = window->findChild<VerticalGauge*>("grfDL");
  // 115200 bits per second at 8 bits a byte gives 14400 bytes.
  EXPECT_EQ(download->maximum(), 14400);

  // Ending the count writes the transfer record and the log record that are read back below.
  window->session().engine().EndCount();  // as the watcher does when the link goes
  const auto transfers = ReadTransferFile(TransferFilePath(logDir_.path().toStdString() + "/")).value_or({});
  const auto log = ReadLogFile(LogFilePath(logDir_.path().toStdString() + "/")).value_or({});
  ASSERT_EQ(transfers.records.size(), 1U);
  ASSERT_EQ(log.records.size(), 1U);
  EXPECT_EQ(transfers.records[0].start, log.records[0].start);
  EXPECT_EQ(transfers.records[0].received, 5U * 6144U);
  EXPECT_EQ(transfers.records[0].sent, 5U * 2048U);
  EXPECT_EQ(transfers.records[0].speed, 115200U);

  program.reset();
  // Destroying the program releases the library binding; zero beeps means nothing beeped through
  // messages during the run.
  EXPECT_FALSE(statistics.IsBound());  // released with the program
  EXPECT_EQ(messages.beeps, 0);
}

TEST(TransferGaugesTest, GaugesShowTheRatesUpToTheLinkSpeed) {
  test::TestApplication();
  QtMessages::ClearNextAnswers();
  FakeClock clock(EncodeDateTime(2026, 12, 14, 10, 0, 0, 0), 1'000'000);
  MemorySettingsStore settings;
  RecordingConnectionLogger logger;
  FakeStatisticsLibrary statistics;
  FakeDialupControl dialup;
  RecordingSoundPlayer sound;
  FakeShell shell;
  BuiltinTexts texts;
  CounterProgram windowProgram(
      CounterServices{{clock, settings, logger, statistics, dialup, sound, texts}, shell});
  TfrmTarimetar& window = windowProgram.window();
  window.show();
  auto* download = window.findChild<VerticalGauge*>("grfDL");
  auto* upload = window.findChild<VerticalGauge*>("grfUL");
  ASSERT_NE(download, nullptr);
  ASSERT_NE(upload, nullptr);
  // Each gauge sits at the right end of its own rate panel.
  const auto* rates = window.findChild<TRStatusBar*>("TRStatusBarAverage");
  ASSERT_NE(rates, nullptr);
  EXPECT_FALSE(rates->isSizeGripEnabled());
  EXPECT_EQ(download->parentWidget(), rates);
  EXPECT_EQ(download->geometry().right() + 1, rates->panelRight(0) - 1);
  EXPECT_EQ(upload->geometry().right() + 1, rates->panelRight(1) - 2);
  EXPECT_EQ(download->barColor(), QColor(Qt::darkCyan));
  EXPECT_EQ(download->progress(), 0);

  // A 20000 B/s download rate is above the 14400 maximum, so the download gauge stops at 14400
  // while upload shows 1000; the panel shows 20000 / 1024 = 19.53 KB/s.
  statistics.speed = 115200;
  statistics.rates = {20000, 1000};
  // Triggering menStart starts counting, and the tick after one simulated second updates the
  // gauges.
  window.findChild<QAction*>("menStart")->trigger();
  clock.Advance(1000);
  ASSERT_TRUE(QMetaObject::invokeMethod(window.findChild<QTimer*>("tarimetarTimer"), "timeout"));
  EXPECT_EQ(download->maximum(), 14400);
  EXPECT_EQ(download->progress(), 14400);
  EXPECT_EQ(upload->progress(), 1000);
  EXPECT_EQ(Panel(window, "TRStatusBarAverage", 0), "DL: 19.53 KB/s");

  window.findChild<QAction*>("menGrafTransfer")->trigger();
  EXPECT_FALSE(download->isVisible());
  EXPECT_FALSE(upload->isVisible());

  // Triggering menStart again stops counting: both gauges fall to zero and the connection is
  // logged exactly once.
  window.findChild<QAction*>("menStart")->trigger();
  EXPECT_EQ(download->progress(), 0);
  EXPECT_EQ(upload->progress(), 0);
  ASSERT_EQ(logger.logged.size(), 1U);
}

}  // namespace
}  // namespace tarimetar
