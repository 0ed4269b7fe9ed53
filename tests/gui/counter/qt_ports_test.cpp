#include "gui/counter/qt_ports.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <csignal>

#include "gui/counter/session_end.h"
#include "gui/counter/tray_icons.h"
#include "gui/counter/window_placement.h"
#include "qt_test_app.h"

namespace tarimetar {
namespace {

class QtPortsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TestApplication();
    QtMessages::ClearNextAnswers();
  }
};

TEST_F(QtPortsTest, SchedulerRunsItsNamedTimersHandlers) {
  QObject owner;
  QtScheduler scheduler;
  scheduler.MoveTimersTo(&owner);
  auto* tick = owner.findChild<QTimer*>(QStringLiteral("tarimetarTimer"));
  auto* dialup = owner.findChild<QTimer*>(QStringLiteral("TimerDialUP"));
  ASSERT_NE(tick, nullptr);
  ASSERT_NE(dialup, nullptr);
  int ticks = 0;
  scheduler.SetHandler(TimerId::CountingTick, [&ticks] { ++ticks; });

  scheduler.SetTimerEnabled(TimerId::CountingTick, true);
  EXPECT_TRUE(tick->isActive());
  EXPECT_FALSE(dialup->isActive());
  ASSERT_TRUE(QMetaObject::invokeMethod(tick, "timeout"));
  EXPECT_EQ(ticks, 1);
  scheduler.SetTimerEnabled(TimerId::CountingTick, false);
  EXPECT_FALSE(tick->isActive());
}

TEST_F(QtPortsTest, MessagesTakeQueuedAnswersInOrder) {
  QtMessages messages(nullptr);
  QtMessages::SetNextAnswer(true);
  QtMessages::SetNextAnswer(false);
  EXPECT_TRUE(messages.Confirm("Prvo?"));
  EXPECT_FALSE(messages.Confirm("Drugo?"));
  EXPECT_EQ(QtMessages::LastText(), "Drugo?");

  QtMessages::SetNextAnswer(true);
  messages.Information("Potrošili ste 5 kuna");  // consumed, never shown
  EXPECT_EQ(QtMessages::LastText(), "Potrošili ste 5 kuna");
}

// The program made to end while a question is open: a question whose Yes
// would delete something is answered No, one whose Yes keeps a connection
// is answered Yes; later questions are not shown and get the same answers.
TEST_F(QtPortsTest, EndingAnswersNoUnlessYesKeepsData) {
  QtMessages messages(nullptr);
  for (const bool keepsData : {false, true}) {
    QtMessages::ClearNextAnswers();
    QTimer::singleShot(200, [] { QtMessages::EndAllBoxes(); });
    const bool answer = keepsData ? messages.ConfirmKeepingData("Snimiti vezu?")
                                  : messages.Confirm("Obrisati podatke o vezama?");
    EXPECT_EQ(answer, keepsData);
    EXPECT_FALSE(messages.Confirm("Obrisati vrstu veze?"));
    EXPECT_TRUE(messages.ConfirmKeepingData("Snimiti vezu?"));
  }
  QtMessages::ClearNextAnswers();
}

TEST_F(QtPortsTest, EveryTrayIconIsInTheResources) {
  const QStringList names = TrayIconNames();
  ASSERT_EQ(names.size(), 13);
  for (const QString& name : names) {
    const QIcon icon = TrayIcon(name);
    EXPECT_FALSE(icon.pixmap(16, 16).isNull()) << name.toStdString();
  }
  const QImage fallback = TrayIcon(QStringLiteral("TIMER99")).pixmap(32, 32).toImage();
  EXPECT_EQ(fallback, TrayIcon(QStringLiteral("GLAVNA")).pixmap(32, 32).toImage());
  EXPECT_NE(TrayIcon(QStringLiteral("TIMER00")).pixmap(32, 32).toImage(),
            TrayIcon(QStringLiteral("TIMER55")).pixmap(32, 32).toImage());
}

TEST_F(QtPortsTest, ShellFileExistsOnlyForFiles) {
  QtShell shell;
  const std::string program = QCoreApplication::applicationFilePath().toStdString();
  EXPECT_TRUE(shell.FileExists(program));
  EXPECT_FALSE(shell.FileExists(QCoreApplication::applicationDirPath().toStdString()));
  EXPECT_FALSE(shell.FileExists(program + ".missing"));
}

// A "paplay" on PATH that writes the path it is given into a file.
// Transparency goes through its port; always-on-top stays with the window
// while it is hidden to the tray and shown again, and a shown window stays
// shown when the flag changes.
TEST_F(QtPortsTest, WindowPlacementKeepsAlwaysOnTopAcrossHideAndShow) {
  struct RecordingTransparency final : Transparency {
    bool IsAvailable() const override { return true; }
    void SetTransparency(int percent) override { percents.push_back(percent); }
    std::vector<int> percents;
  } transparency;
  QWidget window;
  QtWindowPlacement placement(&window, transparency, {});
  EXPECT_TRUE(placement.TransparencyAvailable());
  placement.SetTransparency(40);
  EXPECT_EQ(transparency.percents, std::vector<int>{40});

  window.show();
  placement.SetAlwaysOnTop(true);
  EXPECT_TRUE(window.isVisible());
  window.hide();
  window.show();
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  placement.SetAlwaysOnTop(false);
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(QtPortsTest, TerminationSignalArrivesOnTheEventLoop) {
  TerminationWatcher watcher;
  ASSERT_TRUE(watcher.isActive());
  QSignalSpy spy(&watcher, &TerminationWatcher::terminationRequested);
  std::raise(SIGTERM);
  ASSERT_TRUE(spy.wait(5000));
  EXPECT_EQ(spy.at(0).at(0).toInt(), SIGTERM);
}

}  // namespace
}  // namespace tarimetar
