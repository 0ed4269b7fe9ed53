// The main window with the settings loaders: the first start, and what
// closing and exiting store.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "app/options_view_model.h"
#include "common/datetime.h"
#include "domain/counting.h"
#include "domain/settings.h"
#include "domain/tariff.h"
#include "gui/counter/counter_program.h"
#include "gui/counter/main_window.h"
#include "gui/counter/qt_ports.h"
#include "platform/fakes/fakes.h"
#include "platform/fakes/settings_fakes.h"
#include "qt_test_app.h"

namespace tarimetar {
namespace {

// The program is built lazily, once per test, with its tariff file in a temporary directory and
// with a fake autostart that records each call.
class MainWindowSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TestApplication();
    QtMessages::ClearNextAnswers();
    // The temporary directory must exist, because the first start writes the tariff file into it.
    ASSERT_TRUE(dir_.isValid());
  }

  CounterServices Services() {
    CounterServices services{{clock_, settings_, logger_, statistics_, dialup_, sound_, texts_},
                             shell_};
    // Pointing the session at a file that does not exist yet makes loadSettingsAtStart create the
    // tariff there.
    services.session.tariffFile = TariffFile().toStdString();
    services.session.autostart = &autostart_;
    return services;
  }

  TfrmTarimetar& Window() {
    if (!program_) {
      program_ = std::make_unique<CounterProgram>(Services());
      // The tray is reported as available, so closing the window hides it into the tray instead of
      // minimising it.
      program_->window().setTrayAvailableForTest(true);
    }
    return program_->window();
  }

  QString TariffFile() const { return dir_.filePath(QStringLiteral("default35.trf")); }

  QAction* Action(const char* name) {
    auto* action = Window().findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
  }

  // The default of -100 makes a missing setting show up as an obviously wrong number.
  int StoredInt(const char* name) { return ReadIntSetting(settings_, name, -100); }

  QTemporaryDir dir_;
  FakeClock clock_{EncodeDateTime(2026, 12, 14, 10, 0, 0, 0), 5'000'000};
  MemorySettingsStore settings_;
  RecordingConnectionLogger logger_;
  FakeStatisticsLibrary statistics_;
  FakeDialupControl dialup_;
  RecordingSoundPlayer sound_;
  FakeShell shell_;
  BuiltinTexts texts_;
  FakeAutostart autostart_;

 private:
  std::unique_ptr<CounterProgram> program_;
};

// A first start creates a tariff of 35 types, stores SystemTray as true, turns autostart on, and
// starts the DialUp timer with Start disabled.
TEST_F(MainWindowSettingsTest, FirstStartCreatesTheTariffShowsTheWindowAndWaitsForDialUp) {
  TfrmTarimetar& window = Window();
  window.loadSettingsAtStart();

  EXPECT_TRUE(QFile::exists(TariffFile()));
  EXPECT_TRUE(window.isMarkedVisible());
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.session().options().typeNames.size(), 35U);
  EXPECT_TRUE(ReadBoolSetting(settings_, "SystemTray", false));
  ASSERT_FALSE(autostart_.calls.empty());
  EXPECT_TRUE(autostart_.calls.back());
  EXPECT_TRUE(window.findChild<QTimer*>(QStringLiteral("TimerDialUP"))->isActive());
  EXPECT_FALSE(Action("menStart")->isEnabled());
  EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("edtStatus"))->text(),
            QStringLiteral("Automatski čekam poziv (DialUp)"));
}

// A later start kept in the tray by the settings, on a desktop without a
// notification area: the window is minimised, never hidden out of reach.
TEST_F(MainWindowSettingsTest, AStartInTheTrayWithoutANotificationAreaMinimisesTheWindow) {
  // A stored SystemTray marks this as a later start, which keeps the window in the tray; with no
  // tray available, the window must be minimised instead.
  WriteBoolSetting(settings_, "SystemTray", true);
  TfrmTarimetar& window = Window();
  window.setTrayAvailableForTest(false);
  window.loadSettingsAtStart();
  // The window is minimised only once it has been placed, so pending events are processed before
  // its state is checked.
  QCoreApplication::processEvents();
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.isMinimized());
}

TEST_F(MainWindowSettingsTest, ClosingAndExitingStoreThePlacementTypeAndViewLines) {
  TfrmTarimetar& window = Window();
  window.loadSettingsAtStart();
  // The first start selects type 5; one menVeza step makes it 6, and closing the window stores
  // that as LastConnection.
  ASSERT_EQ(window.session().tariff().CurrentType, 5);

  window.move(150, 120);
  Action("menVeza")->trigger();
  window.close();
  EXPECT_FALSE(window.isMarkedVisible());
  EXPECT_EQ(StoredInt("WindowPosX"), 150);
  EXPECT_EQ(StoredInt("WindowPosY"), 120);
  EXPECT_EQ(StoredInt("LastConnection"), 6);

  // A second step gives 7, and menIP turns ShowIP off; the exit item stores the new position, the
  // type and the view flags again.
  Action("menVeza")->trigger();
  Action("menIP")->trigger();
  window.move(160, 130);
  Action("menIzlaz")->trigger();
  EXPECT_EQ(StoredInt("WindowPosX"), 160);
  EXPECT_EQ(StoredInt("LastConnection"), 7);
  EXPECT_FALSE(ReadBoolSetting(settings_, "ShowIP", true));
}

// After a manual Start, accepting the options stores detection off.
TEST_F(MainWindowSettingsTest, ManualStartUnticksTheDetectionBoxesOfTheOptions) {
  TfrmTarimetar& window = Window();
  window.loadSettingsAtStart();
  OptionsViewModel& options = window.session().options();
  options.detectTapi = options.detectDialUp = options.detectConnectionType = true;
  // The first start disables Start while it waits for DialUp, so the test enables it by hand
  // before triggering it.
  window.session().view().SetEnabled(Command::Start, true);
  Action("menStart")->trigger();
  ASSERT_TRUE(window.session().flags().counting);
  EXPECT_FALSE(options.detectTapi);
  EXPECT_FALSE(options.detectDialUp);
  EXPECT_FALSE(options.detectConnectionType);
  // Stops the count, so the test ends idle.
  Action("menStart")->trigger();
}

// The first start stored SystemTray, so the second program stays in the tray; the stored
// LastConnection of 40, past the 35 types, comes back as 35.
TEST_F(MainWindowSettingsTest, ASecondStartStaysInTheTrayAtTheStoredPlace) {
  Window().loadSettingsAtStart();
  WriteIntSetting(settings_, "LastConnection", 40);
  WriteIntSetting(settings_, "WindowPosX", 210);
  WriteIntSetting(settings_, "WindowPosY", 110);

  CounterProgram secondProgram(Services());
  TfrmTarimetar& second = secondProgram.window();
  second.setTrayAvailableForTest(true);
  second.loadSettingsAtStart();
  EXPECT_FALSE(second.isMarkedVisible());
  EXPECT_EQ(second.session().tariff().CurrentType, 35);
  EXPECT_EQ(second.pos(), QPoint(210, 110));
}

}  // namespace
}  // namespace tarimetar
