/*
 * Tests the counter's main window over fake services. A fixture builds one CounterProgram lazily
 * with a tray reported as available, and finds actions, timers and display lines by object name.
 * Time moves forward by advancing the fake clock and then firing the counting timer's timeout by
 * hand, so every second is deterministic. The tests cover the initial controls, the layout of the
 * menus and the tray, how the view state is drawn, starting and stopping a count, the exit
 * question answered through QtMessages' queued answers, shell launches, and the window's
 * visibility with and without a notification area. One standalone test covers how WebPageTarget
 * picks between an address and the README files.
 */
#include "gui/counter/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

#include "common/datetime.h"
#include "common/version.h"
#include "domain/counting.h"
#include "domain/settings.h"
#include "domain/tariff.h"
#include "gui/counter/counter_program.h"
#include "gui/counter/qt_ports.h"
#include "gui/counter/display_lines.h"
#include "gui/widgets/tr_status_bar.h"
#include "gui/counter/web_page.h"
#include "platform/fakes/fakes.h"
#include "qt_test_app.h"

namespace tarimetar {
namespace {

// The main window over fake services, on a Monday morning (day tariff).
class MainWindowTest : public ::testing::Test {
 protected:
  // Each test starts with no queued message-box answers, so earlier tests cannot decide this one's
  // questions.
  void SetUp() override {
    test::TestApplication();
    QtMessages::ClearNextAnswers();
  }

  // The first call creates the program, and later calls return the same window; this is why a loop
  // inside one test keeps working with the same, possibly still counting, program.
  TfrmTarimetar& Window() {
    if (!program_) {
      program_ = std::make_unique<CounterProgram>(CounterServices{
          {clock_, settings_, logger_, statistics_, dialup_, sound_, texts_}, shell_});
      program_->window().setTrayAvailableForTest(true);
    }
    return program_->window();
  }

  QAction* Action(const char* name) {
    auto* action = Window().findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
  }

  QTimer* Timer(const char* name) { return Window().findChild<QTimer*>(QString::fromLatin1(name)); }

  QWidget* Bar(const char* name) { return Window().findChild<QWidget*>(QString::fromLatin1(name)); }

  // Returns the text of the given panel index on the named display line, as a std::string for
  // comparison.
  std::string Panel(const char* line, int panel) {
    return DisplayLineText(Window(), line, panel).toStdString();
  }

  // One second passes and the counting timer fires.
  void Tick(int seconds = 1) {
    // The clock is advanced by 1000 ms before each timeout, so every firing sees exactly one more
    // second. invokeMethod emits the timeout signal directly, without waiting for the real timer.
    // An ASSERT failure here ends only Tick, not the calling test.
    for (int second = 0; second < seconds; ++second) {
      clock_.Advance(1000);
      ASSERT_TRUE(QMetaObject::invokeMethod(Timer("tarimetarTimer"), "timeout"));
    }
  }

  FakeClock clock_{EncodeDateTime(2026, 12, 14, 10, 0, 0, 0), 5'000'000};
  MemorySettingsStore settings_;
  RecordingConnectionLogger logger_;
  FakeStatisticsLibrary statistics_;
  FakeDialupControl dialup_;
  RecordingSoundPlayer sound_;
  FakeShell shell_;
  BuiltinTexts texts_;

 private:
  std::unique_ptr<CounterProgram> program_;
};

TEST_F(MainWindowTest, CreatesTheNamedControlsInTheirInitialState) {
  TfrmTarimetar& window = Window();
  EXPECT_EQ(window.objectName(), "frmTarimetar");
  EXPECT_EQ(window.windowTitle(), "Tarimetar");

  auto* status = window.findChild<QLineEdit*>("edtStatus");
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->isReadOnly());
  EXPECT_EQ(status->focusPolicy(), Qt::NoFocus);
  for (const char* line :
       {"StatusBar2", "StatusBar1", "TRStatusBarAverage", "StatusBarTransfer", "StatusBarInfo"}) {
    EXPECT_NE(Bar(line), nullptr) << line;
  }
  // Both timers run at one-second steps, and neither is active before a count or the DialUp wait
  // begins.
  for (const char* name : {"tarimetarTimer", "TimerDialUP"}) {
    ASSERT_NE(Timer(name), nullptr) << name;
    EXPECT_EQ(Timer(name)->interval(), 1000) << name;
    EXPECT_FALSE(Timer(name)->isActive()) << name;
  }
  // Nothing to disconnect while idle; Start is offered in manual mode.
  for (const char* name : {"menDisconnect", "menDisconnectImpulse"}) {
    EXPECT_FALSE(Action(name)->isEnabled()) << name;
  }
  EXPECT_TRUE(Action("menStart")->isEnabled());
  // GLAVNA is the idle tray icon, and the idle tooltip carries the short version.
  EXPECT_EQ(window.trayIconName(), "GLAVNA");
  EXPECT_EQ(window.trayIcon()->toolTip(),
            QStringLiteral("Tarimetar %1, HiNet").arg(QString::fromLatin1(kShortVersion)));
}

// The window shows what the view state holds: status line, panels, caption,
// tray; the tray's connection-type entry carries the command's caption.
TEST_F(MainWindowTest, RendersTheViewState) {
  // The view setters update the widgets at once; no timer tick is needed before reading them back.
  CounterView& view = Window().session().view();
  view.SetStatusLine("Na vezi... (\"Stop\" za kraj)");
  view.SetPanelText(DisplayLine::Cost, 1, "Cijena:  0.18");
  view.SetWindowCaption("00:00:16");
  view.SetTray("TIMER05", "HiNet, 0.18 Kn");
  view.SetCaption(Command::ConnectionType, "Vrsta veze (HiNet)");

  EXPECT_EQ(Window().findChild<QLineEdit*>("edtStatus")->text(), "Na vezi... (\"Stop\" za kraj)");
  EXPECT_EQ(Panel("StatusBar2", 1), "Cijena:  0.18");
  EXPECT_EQ(Window().windowTitle(), "00:00:16");
  EXPECT_EQ(Window().trayIconName(), "TIMER05");
  EXPECT_EQ(Window().trayIcon()->toolTip(), "HiNet, 0.18 Kn");
  EXPECT_EQ(Action("popVrstaVeze")->text(), "Vrsta veze (HiNet)");
  // The menu-bar item keeps its own caption; only the tray entry takes the caption of the
  // ConnectionType command.
  EXPECT_EQ(Action("menVeza")->text(), "&Veza");
}

TEST_F(MainWindowTest, MainMenuHasItsItemsCaptionsAndShortcuts) {
  struct Item {
    const char* name;
    const char* caption;
    const char* shortcut;
  };
  // An empty shortcut string means the action has no shortcut.
  const Item items[] = {
      {"menPokreniOpcije", "&Opcije...", ""},
      {"menSpojiSe", "&Spoji se na Internet...", ""},
      {"menDisconnect", "Prekini vezu", ""},
      {"menDisconnectImpulse", "Prekini vezu na kraju impulsa", ""},
      {"menIzlaz", "&Izlaz iz programa", ""},
      {"menVeza", "&Veza", ""},
      {"menInfoCost", "&Informacije o potrošnji...", ""},
      {"menStatistika", "&Statistika...", ""},
      {"menStatusCost", "Potrošnja", "Ctrl+F1"},
      {"menStatusConnection", "Vrsta veze", "Ctrl+F2"},
      {"menStatusAverage", "Brzina prijenosa", "Ctrl+F3"},
      {"menStatusTotal", "Ukupan prijenos", "Ctrl+F4"},
      {"menIP", "IP i brzina veze", "Ctrl+F5"},
      {"menGrafTransfer", "Grafički prikaz prijenosa", ""},
      {"menStart", "Start", ""},
      {"menHelp", "Pomoć", "F1"},
      {"menWebPage", "Web stranica Tarimetar", ""},
      {"menAbout", "&O programu...", ""},
  };
  for (const Item& item : items) {
    QAction* action = Action(item.name);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text().toStdString(), item.caption) << item.name;
    EXPECT_EQ(action->shortcut().toString().toStdString(), item.shortcut) << item.name;
  }

  QStringList barEntries;
  for (QAction* entry : Window().menuBar()->actions()) {
    // A bar entry with a submenu is named by the submenu's object name, and other entries by the
    // action's name; menStart therefore sits on the bar as a plain action.
    barEntries << (entry->menu() ? entry->menu()->objectName() : entry->objectName());
  }
  EXPECT_EQ(barEntries, QStringList({"menOpcije", "menVeza", "menInfo", "menStart", "menUpitnik"}));
  EXPECT_EQ(Window().menuBar()->objectName(), "MainMenu1");
}

TEST_F(MainWindowTest, TrayMenuListsItsItemsInOrder) {
  auto* tray = Window().findChild<QMenu*>("popSystemTray");
  ASSERT_NE(tray, nullptr);
  EXPECT_EQ(Window().trayIcon()->contextMenu(), tray);
  QStringList entries;
  for (QAction* entry : tray->actions()) {
    // Separators are written as "-" so the expected list also shows where the groups break.
    entries << (entry->isSeparator() ? QStringLiteral("-") : entry->objectName());
  }
  // Commands the menu bar offers too are its very actions.
  EXPECT_EQ(entries,
            QStringList({"popOtvori", "-", "menSpojiSe", "menDisconnect", "menDisconnectImpulse",
                         "-", "popOpcije", "popVrstaVeze", "menInfoCost", "menStatistika",
                         "menStart", "menHelp", "-", "menAbout", "-", "menIzlaz"}));
}

TEST_F(MainWindowTest, StartCountsAndStopReturnsToIdle) {
  Window().show();
  Action("menStart")->trigger();
  EXPECT_TRUE(Timer("tarimetarTimer")->isActive());
  EXPECT_EQ(Action("menStart")->text(), "Stop");
  EXPECT_TRUE(Action("menDisconnect")->isEnabled());

  // Two seconds into the count, one impulse is already shown, at the day price of HiNet.
  Tick(2);
  EXPECT_EQ(Panel("StatusBar2", 0), "Impulsi: 1");
  EXPECT_EQ(Panel("StatusBar2", 1), "Cijena:  0.18");  // HiNet, day tariff
  EXPECT_EQ(Window().trayIconName().left(5), "TIMER");
  EXPECT_NE(Window().trayIcon()->toolTip().indexOf("0.18 Kn"), -1);

  Action("menStart")->trigger();
  EXPECT_FALSE(Timer("tarimetarTimer")->isActive());
  // Stopping resets the panels, the caption and the tray icon, and logs the connection exactly
  // once.
  EXPECT_EQ(Panel("StatusBar2", 0), "Impulsi: 0");
  EXPECT_EQ(Panel("StatusBar2", 1), "Cijena: 0.00");
  EXPECT_EQ(Action("menStart")->text(), "Start");
  EXPECT_EQ(Window().windowTitle(), "Tarimetar");
  EXPECT_EQ(Window().trayIconName(), "GLAVNA");
  ASSERT_EQ(logger_.logged.size(), 1U);
  EXPECT_EQ(logger_.logged[0].typeName, "HiNet");
}

// Qt appends the application display name to every window title it shows, so
// the live figures must not go there.
TEST_F(MainWindowTest, LiveFiguresStayInTheCaptionAndTheTaskbarEntry) {
  // The display name is read fresh on each call, so both checks see its state at that moment.
  const auto displayName = [] { return QGuiApplication::applicationDisplayName().toStdString(); };
  Window().show();
  Action("menStart")->trigger();
  Tick(2);
  EXPECT_EQ(Window().windowTitle(), "00:00:17");
  EXPECT_EQ(Window().windowIconText(), "1 imp  0.18 Kn  28%  00:00:17");
  EXPECT_EQ(displayName().find("imp"), std::string::npos) << displayName();

  Action("menStart")->trigger();
  EXPECT_EQ(Window().windowTitle(), "Tarimetar");
  EXPECT_EQ(Window().windowIconText(), "Tarimetar");
  EXPECT_EQ(displayName().find("imp"), std::string::npos) << displayName();
}

// A real question box: titled with the product name, and Enter answers Yes.
TEST_F(MainWindowTest, EnterOnTheExitQuestionAnswersYes) {
  QSignalSpy exits(&Window(), &TfrmTarimetar::exitConfirmed);
  Action("menStart")->trigger();
  Tick(3);
  QString title;
  bool yesIsDefault = false;
  // The exit question runs a modal loop inside trigger, so this timer polls every 10 ms for the
  // box. Once it finds the box, it stops polling, records the title and whether Yes is the default
  // button, and presses Return.
  QTimer answer;
  answer.setInterval(10);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    answer.stop();
    title = box->windowTitle();
    yesIsDefault = box->defaultButton() == box->button(QMessageBox::Yes);
    QTest::keyClick(box, Qt::Key_Return);
  });
  answer.start();
  Action("menIzlaz")->trigger();

  EXPECT_EQ(title.toStdString(), "Tarimetar");
  EXPECT_TRUE(yesIsDefault);
  EXPECT_EQ(exits.count(), 1);
  // Exiting while counting ends the count, which logs the connection once.
  EXPECT_EQ(logger_.logged.size(), 1U);
}

TEST_F(MainWindowTest, NextConnectionTypeWrapsFromTheLastToTheFirst) {
  Window().show();
  // Type 35 is the last one, so the next step wraps around to type 1; the tray entry popVrstaVeze
  // steps forward the same way.
  Window().session().tariff().CurrentType = 35;
  Action("menVeza")->trigger();
  EXPECT_EQ(Window().session().tariff().CurrentType, 1);
  EXPECT_EQ(Panel("StatusBar1", 0), "Gradska veza");
  EXPECT_EQ(Action("popVrstaVeze")->text(), "Vrsta veze (Gradska veza)");
  EXPECT_NE(Window().trayIcon()->toolTip().indexOf("Gradska veza"), -1);

  Action("popVrstaVeze")->trigger();
  EXPECT_EQ(Window().session().tariff().CurrentType, 2);
}

TEST_F(MainWindowTest, ClosingHidesTheWindowWhileCountingGoesOn) {
  Window().show();
  Action("menStart")->trigger();
  Tick();
  // While counting, close returns false: the window is hidden instead of closed, and the timer
  // keeps running.
  EXPECT_FALSE(Window().close());  // the close is refused
  EXPECT_FALSE(Window().isVisible());
  EXPECT_FALSE(Window().isMarkedVisible());
  EXPECT_TRUE(Window().session().flags().counting);
  EXPECT_TRUE(Timer("tarimetarTimer")->isActive());

  // Seventy more seconds pass the 60-second boundary, so a second impulse is charged.
  Tick(70);  // a HiNet day impulse is 60 s long
  EXPECT_EQ(Panel("StatusBar2", 0), "Impulsi: 2");

  Action("popOtvori")->trigger();
  EXPECT_TRUE(Window().isVisible());
  EXPECT_TRUE(Window().isMarkedVisible());
}

TEST_F(MainWindowTest, ExitWhileCountingAsksFirst) {
  struct Case {
    bool answer;
    bool exits;
  };
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.answer ? "answered Yes" : "answered No");
    // Clearing the log lets each case count only its own logged connection.
    logger_.logged.clear();
    Window();
    QSignalSpy exits(&Window(), &TfrmTarimetar::exitConfirmed);
    // After the No case the same program is still counting, so Start is triggered only when idle;
    // triggering it again would stop the count.
    if (!Window().session().flags().counting) Action("menStart")->trigger();
    Tick(3);
    // Queues the answer that the next question box receives instead of being shown to a user.
    QtMessages::SetNextAnswer(c.answer);
    Action("menIzlaz")->trigger();
    EXPECT_EQ(QtMessages::LastText().toStdString(),
              "Još uvijek ste na vezi. Da li ste sigurni da želite izaći iz programa?");
    EXPECT_EQ(exits.count(), c.exits ? 1 : 0);
    EXPECT_EQ(Window().session().flags().counting, !c.exits);
    EXPECT_EQ(logger_.logged.size(), c.exits ? 1U : 0U);
  }
}

TEST_F(MainWindowTest, ExitWhileIdleEndsWithoutAQuestionAndStoresTheViewFlags) {
  QSignalSpy exits(&Window(), &TfrmTarimetar::exitConfirmed);
  Action("menIP")->trigger();  // hides StatusBarInfo
  Action("menIzlaz")->trigger();
  EXPECT_EQ(exits.count(), 1);
  // Exiting while idle must show no message, and it stores the current view flags, ShowIP off
  // among them.
  EXPECT_TRUE(QtMessages::LastText().isEmpty());
  EXPECT_FALSE(ReadBoolSetting(settings_, "ShowIP", true));
  EXPECT_TRUE(ReadBoolSetting(settings_, "ShowCost", false));
  EXPECT_TRUE(logger_.logged.empty());
}

TEST_F(MainWindowTest, SessionEndLogsTheCountedConnection) {
  Action("menStart")->trigger();
  Tick(5);
  // Ending the session stops a running count and logs it; a second call finds the program idle and
  // adds nothing.
  Window().sessionEnding();
  EXPECT_FALSE(Window().session().flags().counting);
  ASSERT_EQ(logger_.logged.size(), 1U);
  EXPECT_EQ(logger_.logged[0].impulses, 1);

  Window().sessionEnding();  // idle: nothing more is logged
  EXPECT_EQ(logger_.logged.size(), 1U);
}

// Panels sit side by side: the connection line's first panel is 170 pixels
// wide, the rate line's 123, and each second panel starts after the first.
TEST_F(MainWindowTest, DisplayLinePanelsDoNotOverlap) {
  Window().show();
  const auto* connection = Bar("StatusBar1");
  const auto* type = connection->findChild<QWidget*>("StatusBar1_panel0");
  const auto* progress = connection->findChild<QWidget*>("StatusBar1_panel1");
  EXPECT_EQ(type->geometry().left(), 0);
  EXPECT_EQ(type->width(), 170);
  EXPECT_GT(progress->geometry().left(), type->geometry().right());
  // The second panel stretches to the line's last pixel.
  EXPECT_EQ(progress->geometry().right(), connection->width() - 1);
  const auto* rates = Window().findChild<TRStatusBar*>("TRStatusBarAverage");
  EXPECT_EQ(rates->panelRight(0), 123);
  EXPECT_EQ(rates->panelRight(1), rates->width());
}

TEST_F(MainWindowTest, ViewItemsShowAndHideTheirLinesAndFitTheHeight) {
  // This is written before Window() first builds the program, so the setting is read when the
  // window is constructed.
  WriteBoolSetting(settings_, "ShowAverage", false);
  Window().show();
  EXPECT_FALSE(Action("menStatusAverage")->isChecked());
  EXPECT_TRUE(Bar("TRStatusBarAverage")->isHidden());
  EXPECT_TRUE(Action("menStatusCost")->isChecked());
  EXPECT_TRUE(Action("menGrafTransfer")->isChecked());

  // Every shown line lies whole inside the window, below the status line.
  for (const char* line : {"StatusBar2", "StatusBar1", "StatusBarTransfer", "StatusBarInfo"}) {
    const QRect area(Bar(line)->mapTo(&Window(), QPoint(0, 0)), Bar(line)->size());
    EXPECT_TRUE(Window().rect().contains(area)) << line;
    EXPECT_GE(area.top(), Window().findChild<QLineEdit*>("edtStatus")->geometry().bottom()) << line;
  }

  // Hiding one line shrinks the window by one line height. Showing the average line and the
  // transfer line afterwards leaves one more line than the first four.
  const int fourLines = Window().height();
  Action("menStatusTotal")->trigger();
  EXPECT_TRUE(Bar("StatusBarTransfer")->isHidden());
  EXPECT_EQ(Window().height(), fourLines - TRStatusBar::kHeight);

  Action("menStatusAverage")->trigger();
  Action("menStatusTotal")->trigger();
  EXPECT_FALSE(Bar("TRStatusBarAverage")->isHidden());
  EXPECT_FALSE(Bar("StatusBarTransfer")->isHidden());
  EXPECT_EQ(Window().height(), fourLines + TRStatusBar::kHeight);
  EXPECT_GE(Window().width(), 250);
}

TEST_F(MainWindowTest, DisconnectAtImpulseEndIsArmedOnlyWhileCounting) {
  // Arming the disconnect at impulse end is ignored while idle; while counting, the item toggles
  // the engine's flag.
  Action("menDisconnectImpulse")->trigger();  // idle: stays unarmed
  EXPECT_FALSE(Action("menDisconnectImpulse")->isChecked());

  Action("menStart")->trigger();
  Action("menDisconnectImpulse")->trigger();
  EXPECT_TRUE(Window().session().engine().DisconnectAtImpulseEnd());
  EXPECT_TRUE(Action("menDisconnectImpulse")->isChecked());

  Action("menDisconnectImpulse")->trigger();
  EXPECT_FALSE(Window().session().engine().DisconnectAtImpulseEnd());
  EXPECT_FALSE(Action("menDisconnectImpulse")->isChecked());

  // Disconnecting goes through the dial-up control, which counts one hang-up.
  Action("menDisconnect")->trigger();
  EXPECT_EQ(dialup_.hangUps, 1);
}

TEST_F(MainWindowTest, HelpAndWebPageGoThroughTheShell) {
  const std::string directory = QCoreApplication::applicationDirPath().toStdString() + "/";
  // Only a help file registered as existing is launched, with the program directory as its working
  // directory.
  shell_.existingFiles.insert(directory + "Help/tarimetar.html");
  Action("menHelp")->trigger();
  Action("menHelp")->trigger();
  Action("menWebPage")->trigger();

  ASSERT_EQ(shell_.launched.size(), 3U);
  for (int index : {0, 1}) {
    EXPECT_EQ(shell_.launched[index].file, directory + "Help/tarimetar.html");
    EXPECT_EQ(shell_.launched[index].directory, directory);
  }
  // The web page target is computed with the same functions the window uses, so this checks the
  // routing, not the chosen target.
  EXPECT_EQ(shell_.launched[2].file, WebPageTarget(BuiltWebPageChoice(directory), shell_));
}

TEST_F(MainWindowTest, HelpWithoutAHelpFileSaysSo) {
  for (const char* item : {"menHelp", "menHelp"}) {
    QtMessages::ClearNextAnswers();
    // The queued answer closes the information box that reports the help as missing.
    QtMessages::SetNextAnswer(true);  // answers the information box
    Action(item)->trigger();
    EXPECT_EQ(QtMessages::LastText().toStdString(), "Pomoć nije instalirana.") << item;
  }
  EXPECT_TRUE(shell_.launched.empty());
}

// Until the project has a web page the item opens the README: the installed
// one when there is one, else the source tree's.
TEST(WebPageTest, AddressFirstThenTheInstalledReadmeThenTheSourceTreesOne) {
  FakeShell shell;
  const WebPageChoice choice{"", "/usr/share/doc/tarimetar/README.md", "/src/README.md"};
  // With no address, and no installed README the fake shell knows of, the source tree's README is
  // chosen without checking that it exists.
  EXPECT_EQ(WebPageTarget(choice, shell), "/src/README.md");
  shell.existingFiles.insert(choice.installedReadme);
  EXPECT_EQ(WebPageTarget(choice, shell), choice.installedReadme);
  WebPageChoice withAddress = choice;
  withAddress.address = "https://www.example.net/tarimetar";
  EXPECT_EQ(WebPageTarget(withAddress, shell), withAddress.address);

  // From "/opt/x/lib/tarimetar/" the installed README is found by going up to "/opt/x" and then
  // into share/doc/tarimetar.
  const WebPageChoice built = BuiltWebPageChoice("/opt/x/lib/tarimetar/");
  EXPECT_EQ(built.installedReadme, "/opt/x/share/doc/tarimetar/README.md");
  // The source tree's README is checked on the real file system, not through the fake shell.
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(built.sourceReadme))) << built.sourceReadme;
}

TEST_F(MainWindowTest, CopyPutsTheIpAddressOnTheClipboard) {
  Window().show();
  Action("popIPCopyIP")->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "0.0.0.0");
  EXPECT_EQ(Window().findChild<QMenu*>("PopupMenuCopyIP")->actions().size(), 1);
  EXPECT_EQ(Bar("StatusBarInfo")->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(MainWindowTest, ShownAtFirstStartThenKeptInTheTray) {
  // Once the first start has stored SystemTray, a later showAtStart keeps the window hidden.
  Window().showAtStart();  // no SystemTray value yet: shown, and stored
  EXPECT_TRUE(Window().isVisible());
  EXPECT_TRUE(ReadBoolSetting(settings_, "SystemTray", false));

  Window().close();
  Window().showAtStart();
  EXPECT_FALSE(Window().isVisible());
}

// A desktop without a notification area: hiding the window would leave no
// way back to it, so it is minimised instead, at start and when closed.
TEST_F(MainWindowTest, WithoutANotificationAreaTheWindowIsMinimisedInsteadOfHidden) {
  // With no notification area, both closing the window and a start kept in the tray minimise it,
  // and it is never hidden.
  Window().setTrayAvailableForTest(false);
  Window().showAtStart();
  Window().close();
  EXPECT_TRUE(Window().isVisible());
  EXPECT_TRUE(Window().isMinimized());
  EXPECT_FALSE(Window().isMarkedVisible());

  Window().hide();
  Window().showAtStart();  // kept in the tray by the settings
  // Minimising takes effect only after the window has been placed, so events are processed before
  // checking.
  QCoreApplication::processEvents();  // minimised once placed
  EXPECT_TRUE(Window().isVisible());
  EXPECT_TRUE(Window().isMinimized());

  // The Open entry restores the window from its minimised state.
  Action("popOtvori")->trigger();
  EXPECT_FALSE(Window().isMinimized());
}

}  // namespace
}  // namespace tarimetar
