/*
 * Drives the statistics window through its object names, as a user would, against a generated log
 * in a temporary directory and an in-memory settings store. The fixture builds each window with a
 * fake language source and a file-chooser callback. The callback records the filter it is given
 * and returns whatever path the test put in chosen_. Tests call FormCreate with a log path before
 * checking anything, because the enabled menus, the visible chart and the session state all follow
 * from that load. Modal dialogs are answered by a zero-delay timer queued before the action that
 * opens them, because the action blocks inside the dialog's own event loop until the timer's
 * handler closes it.
 */
#include "gui/viewer/viewer_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <filesystem>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "gui/viewer/viewer_options.h"
#include "gui/widgets/chart/chart_widget.h"
#include "platform/fakes/fakes.h"
#include "tests/app/viewer/viewer_fakes.h"
#include "tests/gui/counter/qt_test_app.h"
#include "tests/support/consumption_log.h"

namespace tarimetar {
namespace {

using testing::FakeViewerLanguage;

class ViewerWindowTest : public ::testing::Test {
 protected:
  // Each test needs the Qt application object before any widget is built. It also needs a log on
  // disk so that Log() names a real file; by write_viewer_log's argument order this one starts in
  // 2015, runs ten years and has eight connections a month.
  void SetUp() override {
    test::TestApplication();
    testing::WriteLog(dir_.Path(), testing::GenerateLog(2015, 10, 8));
  }
  // Path of the log inside the temporary directory, as LogFilePath derives it from the directory;
  // passing it to FormCreate loads real data.
  std::string Log() const { return LogFilePath(dir_.Path()); }

  std::unique_ptr<TVAVavodivavuApp> NewWindow() {
    // language_ and store_ are handed to the window, so a test can switch language or inspect
    // stored settings after construction. The chooser lambda ignores its parent and caption, keeps
    // the filter in lastFilter_ and returns chosen_ as it stands at call time.
    auto window = std::make_unique<TVAVavodivavuApp>(ViewerWindowServices{
        language_, store_, dir_.Path(), true, "https://example.org/", "info@example.org",
        [this](QWidget*, const QString&, const QString& filter) {
          lastFilter_ = filter;
          return chosen_;
        }});
    return window;
  }
  template <typename T = QObject>
  static T* Find(const QObject& window, const char* name) {
    // findChild searches all descendants recursively by default, so actions, menus and widgets
    // nested in tool bars or splitters are all found by name alone.
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    // A miss is a non-fatal failure labelled with the name, and the null pointer is still returned
    // to the caller.
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  static QAction* Act(const QObject& window, const char* name) { return Find<QAction>(window, name); }
  // A QMenu placed in a menu bar is shown or hidden through its menuAction, so visibility is read
  // from the action; the menu widget itself is visible only while popped up.
  static bool MenuShown(const QObject& window, const char* name) {
    return Find<QMenu>(window, name)->menuAction()->isVisible();
  }

  // Owns the temporary directory; File joins a relative name onto it, and Path is concatenated
  // with "Lng/" in the language tests.
  testing::TempDir dir_;
  FakeViewerLanguage language_;
  MemorySettingsStore store_;
  // Path the fake chooser returns on the next open request.
  QString chosen_;
  // Filter text the window passed to the most recent chooser call.
  QString lastFilter_;
};

TEST_F(ViewerWindowTest, EveryControlExistsUnderItsName) {
  auto window = NewWindow();
  // Every name is looked up on its own, so a renamed or missing object is reported under its name
  // and the loop goes on through the rest.
  for (const char* name :
       {"MainMenu", "ToolBar", "toolOpen", "toolBarChart", "toolPieChart", "toolAreaChart",
        "toolLineChart", "tool3D", "toolLabel", "cbStatTypes", "cbData", "toolHelp", "toolExit",
        "Tools", "lblRange", "cbFast", "lblPeriod", "TimePickStart", "lblTo", "TimePickEnd",
        "lblTypes", "CLBConnections", "Chart", "ChartPie", "Splitter1", "Table", "ToolBar1",
        "TRStatusBar1", "PopupBars", "menFile", "menOpen", "menExit", "menEdit", "menCopyEMF",
        "menCopyBMP", "menCopyData", "menOptions", "menType", "menTotalByCon",
        "menTotalByDayOfWeek", "menTotalByDays", "menTotalByHour", "menTime", "menCost",
        "menImpulse", "menNumConn", "menDownload", "menUpload", "menDownloadKBs", "menUploadKBs",
        "menChart", "menBarChart", "menBCBehind", "menBCSide", "menBCStacked", "menBCStacked100",
        "menPieChart", "menAreaChart", "menLineChart", "men3D", "menLabel", "menHelp",
        "menHelpIndex", "menAbout", "popBCBehind", "popBCSide", "popBCStacked",
        "popBCStacked100"}) {
    Find(*window, name);
  }
  // cbStatTypes offers four statistics kinds; the kind values 2 and 3 used in later tests are
  // indices into this list.
  EXPECT_EQ(Find<QComboBox>(*window, "cbStatTypes")->count(), 4);
  // With nothing stored in the settings, item 6 of cbData shows its built-in text.
  EXPECT_EQ(Find<QComboBox>(*window, "cbData")->itemText(6), "Prosječni download KB/s");
  // The copy-as-picture action is bound to the platform's standard Copy key sequence.
  EXPECT_EQ(Act(*window, "menCopyEMF")->shortcut(), QKeySequence::Copy);
}

TEST_F(ViewerWindowTest, WithoutALogOnlyFileAndHelpAreOffered) {
  auto window = NewWindow();
  // The named file is never created, so the load fails and the window stays in its empty state.
  window->FormCreate(dir_.File("none.dat"));
  EXPECT_TRUE(MenuShown(*window, "menFile"));
  EXPECT_TRUE(MenuShown(*window, "menHelp"));
  // Edit, Type and Chart menus are hidden, not just disabled, while no log is loaded.
  for (const char* menu : {"menEdit", "menType", "menChart"}) EXPECT_FALSE(MenuShown(*window, menu)) << menu;
  for (const char* control : {"cbStatTypes", "cbData", "toolBarChart", "cbFast", "TimePickStart"}) {
    EXPECT_FALSE(Find<QWidget>(*window, control)->isEnabled()) << control;
  }
  EXPECT_FALSE(Act(*window, "menPieChart")->isEnabled());
  // isVisibleTo is used because the window is never shown here; it reports whether the chart would
  // be visible once its parent is.
  EXPECT_FALSE(Find<QWidget>(*window, "Chart")->isVisibleTo(window.get()));
  EXPECT_FALSE(Find<QWidget>(*window, "ChartPie")->isVisibleTo(window.get()));
  // The quick-range combo still holds its whole-file entry as its current text, although the combo
  // is disabled.
  EXPECT_EQ(Find<QComboBox>(*window, "cbFast")->currentText(), "Sve u datoteci");
}

TEST_F(ViewerWindowTest, ControlsDriveTheChartByObjectName) {
  auto window = NewWindow();
  window->FormCreate(Log());
  const ViewerSession& session = window->Session();
  // ASSERT ends the test here if loading fails, since every later check needs a loaded session.
  ASSERT_TRUE(session.State().loaded);
  auto* chart = Find<ChartWidget>(*window, "Chart");
  auto* pie = Find<ChartWidget>(*window, "ChartPie");
  EXPECT_TRUE(chart->isVisibleTo(window.get()));
  // One check-list row per connection name in the generated log, four in all.
  EXPECT_EQ(Find<QListWidget>(*window, "CLBConnections")->count(), 4);
  // State right after loading: side-by-side bars are chosen, and the bar tool button is checked in
  // step with the menu.
  EXPECT_TRUE(Act(*window, "menBCSide")->isChecked());
  EXPECT_TRUE(Find<QToolButton>(*window, "toolBarChart")->isChecked());

  // The pie tool sets chart style 5 and swaps the visible widget from Chart to ChartPie.
  // VisibleChart follows the swap, and the popup's bar grouping entries lose their check.
  Find<QToolButton>(*window, "toolPieChart")->click();
  EXPECT_EQ(session.Statistics().GetChartStyle(), 5);
  EXPECT_TRUE(pie->isVisibleTo(window.get()));
  EXPECT_FALSE(chart->isVisibleTo(window.get()));
  EXPECT_EQ(window->VisibleChart(), pie);
  EXPECT_FALSE(Act(*window, "popBCSide")->isChecked());

  // Kind 2 cannot be drawn as a pie, so the window falls back to style 1 and shows Chart again. It
  // also disables and unchecks the pie action and checks menBCBehind, while area charts stay on
  // offer.
  Find<QComboBox>(*window, "cbStatTypes")->setCurrentIndex(2);  // the pie gives way to bars
  EXPECT_EQ(session.Statistics().GetKind(), 2);
  EXPECT_EQ(session.Statistics().GetChartStyle(), 1);
  EXPECT_TRUE(chart->isVisibleTo(window.get()));
  EXPECT_FALSE(Act(*window, "menPieChart")->isEnabled());
  EXPECT_FALSE(Act(*window, "menPieChart")->isChecked());
  EXPECT_TRUE(Act(*window, "menBCBehind")->isChecked());
  EXPECT_TRUE(Act(*window, "menAreaChart")->isEnabled());

  // Line charts are style 7; picking one takes the check off the bar tool button.
  Find<QToolButton>(*window, "toolLineChart")->click();
  EXPECT_EQ(session.Statistics().GetChartStyle(), 7);
  EXPECT_TRUE(Act(*window, "menLineChart")->isChecked());
  EXPECT_FALSE(Find<QToolButton>(*window, "toolBarChart")->isChecked());

  // Popup and menu grouping actions are kept in step: stacked-to-100 % from the popup sets style 4
  // and checks its menu twin.
  Act(*window, "popBCStacked100")->trigger();
  EXPECT_EQ(session.Statistics().GetChartStyle(), 4);
  EXPECT_TRUE(Act(*window, "menBCStacked100")->isChecked());

  // Menu actions and combo boxes mirror each other. Upload KB/s moves cbData to index 7 and sets
  // quantity 7; by-hour moves cbStatTypes to index 3 and sets kind 3.
  Act(*window, "menUploadKBs")->trigger();
  EXPECT_EQ(Find<QComboBox>(*window, "cbData")->currentIndex(), 7);
  EXPECT_EQ(session.Statistics().GetQuantity(), 7);
  Act(*window, "menTotalByHour")->trigger();
  EXPECT_EQ(Find<QComboBox>(*window, "cbStatTypes")->currentIndex(), 3);
  EXPECT_EQ(session.Statistics().GetKind(), 3);

  // One click on tool3D and one trigger of menLabel both leave their settings off, so after
  // loading both were on; in each case the partner control follows.
  Find<QToolButton>(*window, "tool3D")->click();
  EXPECT_FALSE(Act(*window, "men3D")->isChecked());
  EXPECT_FALSE(chart->Is3D());
  Act(*window, "menLabel")->trigger();
  EXPECT_FALSE(Find<QToolButton>(*window, "toolLabel")->isChecked());
  EXPECT_FALSE(session.Statistics().GetShowLabels());

  // A check-state change updates the selection at once: four names minus the unchecked one leaves
  // three.
  Find<QListWidget>(*window, "CLBConnections")->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(session.Statistics().SelectedNames().size(), 3u);
}

TEST_F(ViewerWindowTest, DraggingTheChartTurnsIt) {
  auto window = NewWindow();
  window->FormCreate(Log());
  auto* chart = Find<ChartWidget>(*window, "Chart");
  const int rotation = chart->Rotation();
  // The drag is driven by emitting the chart's own signals in the order a real drag produces them,
  // with no mouse events involved.
  emit chart->rotateBegun(QPoint(100, 100));
  emit chart->rotateMoved(QPoint(80, 100));
  emit chart->rotateEnded();
  // A move 20 pixels to the left turns the chart back 10 degrees, half a degree per pixel, and the
  // result is held in 270..360. For example, a start of 350 ends at 340, while a start of 275
  // would stop at 270.
  EXPECT_EQ(chart->Rotation(), std::clamp(rotation - 10, 270, 360));
}

TEST_F(ViewerWindowTest, CopiesTheVisibleChartAsImageAndSvg) {
  auto window = NewWindow();
  // The window gets a real size and is shown, so the chart is rendered at a definite size before
  // being copied.
  window->resize(800, 600);
  window->FormCreate(Log());
  window->show();
  // The clipboard is cleared first, so any data found afterwards came from the triggered action.
  QApplication::clipboard()->clear();
  Act(*window, "menCopyEMF")->trigger();
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->hasImage());
  // The EMF action places a bitmap and an SVG document together; the SVG bytes begin with an XML
  // declaration.
  EXPECT_TRUE(copied->data(QStringLiteral("image/svg+xml")).startsWith("<?xml"));

  QApplication::clipboard()->clear();
  Act(*window, "menCopyBMP")->trigger();
  EXPECT_FALSE(QApplication::clipboard()->image().isNull());
}

TEST_F(ViewerWindowTest, ClosingStoresThePlacementButExitDoesNot) {
  {
    auto window = NewWindow();
    window->FormCreate(Log());
    window->setGeometry(40, 50, 700, 500);
    window->show();
    window->close();
    // The width from setGeometry is stored on close, and the window state reads 0 for this window,
    // which was shown at a set geometry.
    EXPECT_EQ(ReadRegInteger(store_, "StatWindowWidth", -1), 700);
    EXPECT_EQ(ReadRegInteger(store_, "StatWindowState", -1), 0);
  }
  {
    // A fresh store ensures that any value read below could only come from the second window.
    store_ = MemorySettingsStore();
    auto window = NewWindow();
    window->FormCreate(Log());
    window->show();
    bool exitRequested = false;
    // exitRequested is caught with a local flag; the window only signals and leaves ending the
    // program to whoever listens.
    QObject::connect(window.get(), &TVAVavodivavuApp::exitRequested, [&] { exitRequested = true; });
    Act(*window, "menExit")->trigger();
    EXPECT_TRUE(exitRequested);
    window->close();  // the window goes with the program
    // Neither state nor position was written, so a menu exit stops the later close from saving the
    // placement.
    EXPECT_FALSE(store_.Read("StatWindowState").has_value());
    EXPECT_FALSE(store_.Read("StatWindowPosX").has_value());
  }
}

TEST_F(ViewerWindowTest, AFailedOpenWarnsAndKeepsTheWindow) {
  auto window = NewWindow();
  window->FormCreate(Log());
  // Kind 2 is selected first, so the test can show that a failed open leaves the current session
  // untouched.
  Act(*window, "menTotalByDays")->trigger();
  chosen_ = QString::fromStdString(dir_.File("missing.dat"));
  QString message;
  // Queued before the action because the warning box runs modally inside trigger(). The timer
  // fires from the box's event loop, keeps its text and accepts it. If no message box is up,
  // message keeps its initial value and the comparison below fails.
  QTimer::singleShot(0, [&message] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    message = box->text();
    box->accept();
  });
  Act(*window, "menOpen")->trigger();
  EXPECT_EQ(message, "Otvaranje datoteke nije uspjelo.");
  // The chooser was asked for .dat files only.
  EXPECT_EQ(lastFilter_, "Datoteka veza (*.dat)");
  EXPECT_EQ(window->Session().State().kind, 2);

  // The same chooser now returns the valid log, so this open succeeds.
  chosen_ = QString::fromStdString(Log());
  Act(*window, "menOpen")->trigger();
  EXPECT_EQ(window->Session().State().kind, 0) << "a new log resets the chart";
}

// Languages: English has everything, "Partial" lacks the Open caption.
class ViewerLanguageTest : public ViewerWindowTest {
 protected:
  void SetUp() override {
    ViewerWindowTest::SetUp();
    // English supplies five texts, among them the Open caption with leading spaces, which makes
    // any later leftover of it easy to spot.
    testing::FakeLanguageEntry english{"English", "Tarimetar", dir_.File("Lng/english.lng"), {}};
    english.texts = {{"IDS_PROGRAM_NAME", "2"},
                     {"IDS_STAT_MENU_OPEN", "  &Open"},
                     {"IDS_STAT_MENU_FILE", "&File"},
                     {"IDS_STAT_CHART_DAYS", "Chart by days"},
                     {"IDS_STAT_CONN_TYPES", "Connection types:"}};
    testing::FakeLanguageEntry partial{"Partial", "Someone", dir_.File("Lng/partial.lng"), {}};
    // Partial supplies only the File menu title, so every other key falls back in some way when it
    // is active.
    partial.texts = {{"IDS_STAT_MENU_FILE", "&Dat"}};
    language_.languages = {english, partial};
  }
};

TEST_F(ViewerLanguageTest, TranslationKeepsCaptionsWithoutTextAndTheListSelection) {
  // The stored file name differs from the English entry's only in letter case, yet English is
  // chosen, so the lookup ignores case.
  store_.Write("StatLanguageFile", StoredValue::Text(dir_.File("Lng/ENGLISH.lng")));
  store_.Write("StatLanguageDir", StoredValue::Text(dir_.File("Lng/")));
  auto window = NewWindow();
  window->FormCreate(Log());
  EXPECT_EQ(window->windowTitle(), "Dialwise - Statistics");
  EXPECT_EQ(Act(*window, "menOpen")->text(), "  &Open");
  EXPECT_EQ(Find<QMenu>(*window, "menFile")->title(), "&File");
  EXPECT_EQ(Find<QComboBox>(*window, "cbStatTypes")->itemText(2), "Chart by days");

  // Kind 2 is selected before switching, so the test can show that the selection survives
  // rebuilding the combo items.
  Act(*window, "menTotalByDays")->trigger();
  language_.SetLanguage(1);
  window->TranslateDialog();
  // An action caption whose key has no text keeps what it currently shows; it does not go back to
  // the built-in caption.
  EXPECT_EQ(Act(*window, "menOpen")->text(), "  &Open") << "no text: the shown caption stays";
  EXPECT_EQ(Find<QMenu>(*window, "menFile")->title(), "&Dat");
  EXPECT_EQ(Find<QComboBox>(*window, "cbStatTypes")->currentIndex(), 2);
  // Combo items behave differently: with no text in Partial, item 2 returns to its built-in text,
  // and the index stays 2.
  EXPECT_EQ(Find<QComboBox>(*window, "cbStatTypes")->itemText(2), "Graf po danima");
  EXPECT_EQ(window->Session().State().kind, 2) << "rebuilding the lists changes nothing";
  EXPECT_EQ(window->windowTitle(), "Tarimetar - Statistika");
}

TEST_F(ViewerLanguageTest, ARetranslateRequestSelectsTheStoredLanguage) {
  store_.Write("StatLanguageFile", StoredValue::Text(dir_.File("Lng/partial.lng")));
  store_.Write("StatLanguageDir", StoredValue::Text(dir_.File("Lng/")));
  auto window = NewWindow();
  window->FormCreate(Log());
  EXPECT_EQ(Find<QMenu>(*window, "menFile")->title(), "&Dat");
  store_.Write("StatLanguageFile", StoredValue::Text(dir_.File("Lng/english.lng")));
  // Retranslate goes by the stored file name, so changing only the store and calling it switches
  // from Partial to English.
  window->Retranslate();
  EXPECT_EQ(Find<QMenu>(*window, "menFile")->title(), "&File");
  EXPECT_EQ(window->windowTitle(), "Dialwise - Statistics");
}

TEST_F(ViewerLanguageTest, OptionsSetTheLanguageAtOnceAndStoreItOnlyOnOk) {
  // The English .lng file is written to disk because the options dialog reads the description from
  // the file itself; the grid rows come from the fake list.
  std::filesystem::create_directories(dir_.File("Lng"));
  testing::WriteBytes(dir_.File("Lng/english.lng"),
                      "[Language]\nName=English\nDESC_LANGUAGE_DESCRIPTION=\"All texts in English.\"\n");
  auto window = NewWindow();
  window->FormCreate(Log());
  // The dialog is run once cancelled and once confirmed. Each run starts from an empty store with
  // Partial selected, so the two outcomes begin from the same state.
  for (const bool ok : {false, true}) {
    store_ = MemorySettingsStore();
    language_.SetLanguage(1);
    window->TranslateDialog();
    QString description;
    // Queued before the options action, whose dialog is modal. The handler checks the grid,
    // selects row 0 (English), reads its description, applies it with btnSetLang and closes with
    // OK or Cancel as the loop chooses.
    QTimer::singleShot(0, [&description, ok] {
      auto* options = qobject_cast<TfrmOptions*>(QApplication::activeModalWidget());
      if (options == nullptr) return;
      auto* grid = options->findChild<QTableWidget*>(QStringLiteral("gridLanguages"));
      EXPECT_EQ(grid->rowCount(), 2);
      // Column 1 of a row shows the entry's second field, "Someone" for Partial.
      EXPECT_EQ(grid->item(1, 1)->text(), "Someone");
      grid->selectRow(0);
      description = options->findChild<QWidget*>(QStringLiteral("memoDesc"))->property("plainText").toString();
      options->findChild<QPushButton*>(QStringLiteral("btnSetLang"))->click();
      options->findChild<QPushButton*>(QString::fromLatin1(ok ? "btnOK" : "btnCancel"))->click();
    });
    Act(*window, "menOptions")->trigger();
    EXPECT_EQ(description, "All texts in English.");
    // After either button English is in force, because btnSetLang applied it before the dialog
    // closed.
    EXPECT_EQ(Act(*window, "menOpen")->text(), "  &Open") << "in force at once";
    // In both runs the directory is set on the language source; only the write to the store waits
    // for OK.
    EXPECT_EQ(language_.directory, dir_.Path() + "Lng/");
    const auto stored = store_.Read("StatLanguageFile");
    if (ok) {
      ASSERT_TRUE(stored.has_value());
      EXPECT_EQ(stored->text, dir_.File("Lng/english.lng"));
      EXPECT_EQ(store_.Read("StatLanguageDir")->text, dir_.Path() + "Lng/");
    } else {
      EXPECT_FALSE(stored.has_value()) << "Cancel stores nothing";
    }
  }
}

}  // namespace
}  // namespace tarimetar
