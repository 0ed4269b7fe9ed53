#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <csignal>

#include "gui/counter/qt_ports.h"
#include "gui/counter/session_end.h"
#include "gui/counter/tray_icons.h"
#include "gui/counter/two_panel_bar.h"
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

TEST_F(QtPortsTest, ControlsApplyToActionsMenusAndWidgetsByName) {
  QWidget root;
  auto* action = new QAction(QStringLiteral("Start"), &root);
  action->setObjectName(QStringLiteral("menStart"));
  action->setCheckable(true);
  auto* menu = new QMenu(QStringLiteral("&Info"), &root);
  menu->setObjectName(QStringLiteral("menInfo"));
  auto* box = new QCheckBox(&root);
  box->setObjectName(QStringLiteral("chkAlarm"));

  QtControls controls;
  controls.AddRoot(&root);
  controls.SetCaption("menStart", "Stop");
  controls.SetEnabled("menStart", false);
  controls.SetChecked("menStart", true);
  controls.SetCaption("menInfo", "I&nfo");
  controls.SetEnabled("menInfo", false);
  controls.SetCaption("chkAlarm", "Alarm");
  controls.SetChecked("chkAlarm", true);

  EXPECT_EQ(action->text(), "Stop");
  EXPECT_FALSE(action->isEnabled());
  EXPECT_TRUE(action->isChecked());
  EXPECT_EQ(menu->title(), "I&nfo");
  EXPECT_FALSE(menu->menuAction()->isEnabled());
  EXPECT_EQ(box->text(), "Alarm");
  EXPECT_TRUE(box->isChecked());

  QWidget otherWindow;  // a form nobody registered
  auto* other = new QCheckBox(&otherWindow);
  other->setObjectName(QStringLiteral("chkSplash"));
  controls.SetChecked("chkSplash", true);
  EXPECT_TRUE(other->isChecked());
}

// The options dialog is created after the core has already set its check
// boxes; those states must not be lost.
TEST_F(QtPortsTest, ControlsKeepStatesOfMissingNamesUntilTheirFormIsRegistered) {
  QtControls controls;
  QWidget window;
  controls.AddRoot(&window);
  controls.SetChecked("chkDetect", false);
  controls.SetEnabled("chkDetect", false);
  controls.SetCaption("chkDetect", "TAPI");
  controls.SetEnabled("tabAuto", false);
  EXPECT_TRUE(controls.HasPending("chkDetect"));

  QWidget dialog;
  auto* box = new QCheckBox(&dialog);
  box->setObjectName(QStringLiteral("chkDetect"));
  box->setChecked(true);
  controls.AddRoot(&dialog);

  EXPECT_FALSE(box->isChecked());
  EXPECT_FALSE(box->isEnabled());
  EXPECT_EQ(box->text(), "TAPI");
  EXPECT_FALSE(controls.HasPending("chkDetect"));
  EXPECT_TRUE(controls.HasPending("tabAuto"));

  controls.SetChecked("chkDetect", true);  // now found at once
  EXPECT_TRUE(box->isChecked());
}

TEST_F(QtPortsTest, TimersStartAndStopByName) {
  QObject owner;
  auto* timer = new QTimer(&owner);
  timer->setObjectName(QStringLiteral("tarimetarTimer"));
  timer->setInterval(1000);
  QtTimers timers(&owner);

  timers.SetTimerEnabled("tarimetarTimer", true);
  EXPECT_TRUE(timer->isActive());
  timers.SetTimerEnabled("TimerDialUP", true);  // not there: ignored
  timers.SetTimerEnabled("tarimetarTimer", false);
  EXPECT_FALSE(timer->isActive());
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

TEST_F(QtPortsTest, DisplayWritesStatusLinePanelsCaptionAndTray) {
  QWidget window;
  auto* status = new QLineEdit(&window);
  status->setObjectName(QStringLiteral("edtStatus"));
  auto* bar = new TwoPanelBar(QStringLiteral("StatusBar2"), &window);
  QSystemTrayIcon tray;
  int opened = 0;
  QtDisplay display(&window, &tray, [&opened] { ++opened; });

  display.SetStatusLine("Na vezi... (\"Stop\" za kraj)");
  display.SetPanelText("StatusBar2", 1, "Cijena:  0.18");
  display.SetPanelText("StatusBar2", 2, "no such panel");
  display.SetPanelText("NoSuchBar", 0, "ignored");
  display.SetWindowCaption("00:00:16");
  display.SetTray("TIMER05", "HiNet, 0.18 Kn");
  display.ShowMainWindow();

  EXPECT_EQ(status->text(), "Na vezi... (\"Stop\" za kraj)");
  EXPECT_EQ(bar->text(1), "Cijena:  0.18");
  EXPECT_EQ(window.windowTitle(), "00:00:16");
  EXPECT_EQ(display.TrayIconName(), "TIMER05");
  EXPECT_EQ(tray.toolTip(), "HiNet, 0.18 Kn");
  EXPECT_FALSE(tray.icon().isNull());
  EXPECT_EQ(opened, 1);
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
class SoundPlayerTest : public QtPortsTest {
 protected:
  void SetUp() override {
    QtPortsTest::SetUp();
    ASSERT_TRUE(directory.isValid());
    savedPath = qgetenv("PATH");
    savedDirectory = QDir::currentPath();
    qputenv("PATH", directory.path().toLocal8Bit());
  }
  void TearDown() override {
    qputenv("PATH", savedPath);
    QDir::setCurrent(savedDirectory);
  }

  void InstallPlayer() const {
    QFile script(directory.filePath(QStringLiteral("paplay")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$0.played\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  QString Played() const {
    QFile played(directory.filePath(QStringLiteral("paplay.played")));
    const QDeadlineTimer deadline(5000);
    while (!played.exists() && !deadline.hasExpired()) QThread::msleep(10);
    return played.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(played.readAll()) : QString();
  }
  std::string Sound() const {
    QFile(directory.filePath(QStringLiteral("-spojeno.wav"))).open(QIODevice::WriteOnly);
    return directory.filePath(QStringLiteral("-spojeno.wav")).toStdString();
  }

  QTemporaryDir directory;
  QByteArray savedPath;
  QString savedDirectory;
  QtSoundPlayer player;
};

TEST_F(SoundPlayerTest, FailsWithoutAFileToPlayOrAPlayer) {
  const std::string sound = Sound();
  EXPECT_FALSE(player.Play(sound));  // no player installed
  InstallPlayer();
  EXPECT_FALSE(player.Play(""));
  EXPECT_FALSE(player.Play(sound + ".missing"));
  EXPECT_FALSE(player.Play(directory.path().toStdString()));
  EXPECT_FALSE(QFileInfo::exists(directory.filePath(QStringLiteral("paplay.played"))));
}

TEST_F(SoundPlayerTest, StartsThePlayerWithTheFilesAbsolutePath) {
  InstallPlayer();
  const QString sound = QString::fromStdString(Sound());
  ASSERT_TRUE(QDir::setCurrent(directory.path()));
  EXPECT_TRUE(player.Play("-spojeno.wav"));
  EXPECT_EQ(Played(), QFileInfo(sound).absoluteFilePath());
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
