// The consumption window, the statistics viewer and the connect dialog
// opened from the real counter's menu, over fake services and a real log in
// a temporary directory.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "common/datetime.h"
#include "gui/connect/connect_window.h"
#include "gui/counter/counter_program.h"
#include "gui/counter/main_window.h"
#include "gui/counter/qt_ports.h"
#include "gui/info/info_window.h"
#include "gui/info/statistics_form.h"
#include "platform/fakes/dialup_fakes.h"
#include "platform/fakes/fakes.h"
#include "platform/fakes/process_fakes.h"
#include "qt_test_app.h"
#include "tests/support/consumption_log.h"

namespace tarimetar {
namespace {

constexpr int kYears = 2;
constexpr int kPerMonth = 4;

class CounterDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TestApplication();
    QtMessages::ClearNextAnswers();
  }
  void TearDown() override {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<QDialog*>(widget)) dialog->reject();
    }
  }

  TfrmTarimetar& Window() {
    if (!program_) {
      CounterServices services{{clock_, settings_, logger_, statistics_, control_, sound_, texts_},
                               shell_};
      services.session.dialupSystem = &system_;
      services.session.logDirectory = dir_.Path();
      services.launcher = &launcher_;
      program_ = std::make_unique<CounterProgram>(services);
    }
    return program_->window();
  }

  void Trigger(const char* name) {
    auto* action = Window().findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
  }

  // The one visible window of the class, or null.
  template <typename Dialog>
  Dialog* Shown() {
    Dialog* shown = nullptr;
    for (Dialog* dialog : Window().findChildren<Dialog*>()) {
      if (!dialog->isVisible()) continue;
      EXPECT_EQ(shown, nullptr) << "shown twice";
      shown = dialog;
    }
    return shown;
  }

  std::string ProgramDir() const {
    return QCoreApplication::applicationDirPath().toStdString() + "/";
  }

  testing::TempDir dir_;
  FakeClock clock_{EncodeDateTime(2026, 12, 14, 10, 0, 0, 0), 5'000'000};
  MemorySettingsStore settings_;
  RecordingConnectionLogger logger_;
  FakeStatisticsLibrary statistics_;
  FakeDialupControl control_;
  RecordingSoundPlayer sound_;
  FakeShell shell_;
  MapTextSource texts_;
  FakeDialupConnections connections_;
  FakeDialupEntries entries_;
  FakeConnectPress press_;
  FakeTelephonyLine line_;
  DialupSystem system_{connections_, entries_, press_, line_};
  FakeProcessLauncher launcher_;

 private:
  std::unique_ptr<CounterProgram> program_;
};

// The consumption item opens the window over the log of the data
// directory; asking again while it is open shows no second one.
TEST_F(CounterDialogsTest, ConsumptionShowsTheLogOnce) {
  testing::WriteLog(dir_.Path(), testing::GenerateLog(2024, kYears, kPerMonth));
  Trigger("menInfoCost");
  Trigger("menInfoCost");
  auto* info = Shown<TfrmInfo>();
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->isModal());
  const auto* list = info->findChild<QTableView*>(QStringLiteral("StringGrid1"));
  // Each month adds its total, a separator and a blank row.
  EXPECT_EQ(list->model()->rowCount(), kYears * 12 * (kPerMonth + 3));
  const auto* totals = info->findChild<QTableView*>(QStringLiteral("StringGrid2"));
  EXPECT_EQ(totals->model()->index(0, 1).data().toString(), QString::number(kYears * 12 * kPerMonth));
}

TEST_F(CounterDialogsTest, StatisticsStartsTheViewerWithTheLog) {
  shell_.existingFiles.insert(ProgramDir() + "trstat");
  Trigger("menStatistika");
  ASSERT_EQ(launcher_.launched.size(), 1U);
  EXPECT_EQ(launcher_.launched[0].program, ProgramDir() + "trstat");
  EXPECT_EQ(launcher_.launched[0].arguments, std::vector<std::string>{dir_.File("veza.dat")});
  EXPECT_EQ(Shown<TfrmStatistika>(), nullptr);
}

// Without the viewer the form says where to get it; it goes when closed.
TEST_F(CounterDialogsTest, WithoutTheViewerStatisticsShowsTheForm) {
  Trigger("menStatistika");
  Trigger("menStatistika");
  EXPECT_TRUE(launcher_.launched.empty());
  QPointer<TfrmStatistika> form = Shown<TfrmStatistika>();
  ASSERT_NE(form, nullptr);
  QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());
}

// The entries come from the association list; Connect dials the chosen one
// through the system's dial-up networking.
TEST_F(CounterDialogsTest, ConnectListsTheEntriesAndDialsTheChosenOne) {
  Window().session().associations().Append("Iskon", "2", "3");
  Window().session().associations().Append("HTnet 0664", "5", "5");
  Trigger("menSpojiSe");
  auto* internet = Shown<TfrmInternet>();
  ASSERT_NE(internet, nullptr);
  auto* entries = internet->findChild<QComboBox*>(QStringLiteral("cbInternetVeze"));
  ASSERT_EQ(entries->count(), 2);
  EXPECT_EQ(entries->itemText(1), QStringLiteral("HTnet 0664"));
  entries->setCurrentIndex(1);
  QTest::mouseClick(internet->findChild<QPushButton*>(QStringLiteral("btnConnect")), Qt::LeftButton);
  EXPECT_EQ(connections_.dials, std::vector<std::string>{"HTnet 0664"});
  EXPECT_FALSE(internet->isVisible());
}

TEST_F(CounterDialogsTest, TheCountersLanguageReachesTheWindows) {
  Window();
  texts_.Set("IDS_INFO_CAPTION", "Consumption");
  texts_.Set("IDS_INTERNET_CAPTION", "Connect to the Internet");
  Window().applyLanguage();
  EXPECT_EQ(Window().findChild<TfrmInfo*>()->windowTitle(), QStringLiteral("Consumption"));
  EXPECT_EQ(Window().findChild<TfrmInternet*>()->windowTitle(),
            QStringLiteral("Connect to the Internet"));
}

}  // namespace
}  // namespace tarimetar
