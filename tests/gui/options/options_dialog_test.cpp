// The options dialog opened from the real counter's menu, driven by the
// object names of its controls, over a tariff file and a registry.reg in a
// temporary directory.
#include "gui/options/options_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QStringList>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "common/datetime.h"
#include "common/decimal.h"
#include "domain/settings.h"
#include "gui/counter/counter_program.h"
#include "gui/counter/main_window.h"
#include "gui/counter/qt_ports.h"
#include "gui/options/dialog_hooks.h"
#include "platform/fakes/fakes.h"
#include "platform/fakes/settings_fakes.h"
#include "platform/linux/language_library.h"
#include "platform/linux/registry_file_store.h"
#include "tests/gui/counter/qt_test_app.h"

namespace tarimetar {
namespace {

// Reads the whole file, or returns an empty array when it cannot be opened, so a missing file
// compares as empty rather than failing here.
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The tariff file's lines, without their CR LF.
QStringList TariffLines(const QString& path) {
  // Latin-1 keeps each byte as one character; a trailing CR LF leaves an empty last element, which
  // the lookups below never reach.
  return QString::fromLatin1(FileBytes(path)).split(QStringLiteral("\r\n"));
}

// The length (or price) line of a slot in the block of a 1-based type.
QString TariffValue(const QStringList& lines, int type, int slot, bool price) {
  // A block starts at its "[n]" header, the next line holds the type's name and then each slot has
  // a length line followed by a price line. For type 1, slot 7, price the value is at block + 2 +
  // 14 + 1 = block + 17. An index past the end gives an empty string from value().
  const auto block = lines.indexOf(QStringLiteral("[%1]").arg(type));
  if (block < 0) return QStringLiteral("<no block>");
  return lines.value(block + 2 + 2 * slot + (price ? 1 : 0));
}

class OptionsDialogTest : public ::testing::Test {
 protected:
  // Message-box answers and fake file and text answers are queued process-wide, so each test
  // starts with none left over from an earlier one.
  void SetUp() override {
    test::TestApplication();
    QtMessages::ClearNextAnswers();
    ClearNextAnswers();
    ASSERT_TRUE(dir_.isValid());
  }
  // The program goes first, before the fixture's fakes and store it was given. The decimal
  // separator is restored because some tests switch it to ',' and the setting would otherwise
  // carry into later tests.
  void TearDown() override {
    program_.reset();
    SetDecimalSeparatorChar('.');
  }

  // The program is built lazily on first use, so a test can set language_ before calling this and
  // have it used as the text source; with no library the built-in texts are used. Later calls
  // return the same window.
  TfrmTarimetar& Window() {
    if (program_) return program_->window();
    CounterServices services{{clock_, store_, logger_, statistics_, dialup_, sound_,
                              language_ ? static_cast<const TextSource&>(*language_) : texts_},
                             shell_};
    services.session.tariffFile = TariffFile().toStdString();
    services.session.autostart = &autostart_;
    services.language = language_.get();
    program_ = std::make_unique<CounterProgram>(services);
    program_->window().loadSettingsAtStart();
    return program_->window();
  }

  // The dialog as the menu command opens it.
  QDialog& OpenOptions() {
    // The dialog is looked up among the window's children by object name after the menu action
    // runs, which is how every test reaches it.
    Window().findChild<QAction*>(QStringLiteral("menPokreniOpcije"))->trigger();
    auto* dialog = Window().findChild<QDialog*>(QStringLiteral("frmOpcije"));
    EXPECT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    return *dialog;
  }

  template <typename T>
  T* Control(QDialog& dialog, const QString& name) {
    auto* control = dialog.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name.toStdString();
    return control;
  }

  // Replaces the text through real key events (select all, Delete, then typing), so the edit's own
  // change handling runs as it would for a user.
  static void Type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
  }

  // A real mouse click, so the button's clicked handler runs exactly as from the screen.
  void Click(QDialog& dialog, const char* button) {
    QTest::mouseClick(Control<QPushButton>(dialog, QString::fromLatin1(button)), Qt::LeftButton);
  }

  // Both files live in the temporary directory and vanish with it; the session is pointed at the
  // tariff file and the store at the registry file.
  QString TariffFile() const { return dir_.filePath(QStringLiteral("default35.trf")); }
  QString RegistryFile() const { return dir_.filePath(QStringLiteral("registry.reg")); }
  // What the registry file holds now, read back as the program reads it.
  int StoredInt(const char* name) {
    return ReadIntSetting(RegistryFileStore(RegistryFile().toStdString()), name, -100);
  }
  bool StoredBool(const char* name) {
    return ReadBoolSetting(RegistryFileStore(RegistryFile().toStdString()), name, false);
  }
  std::string StoredText(const char* name) {
    return ReadTextSetting(RegistryFileStore(RegistryFile().toStdString()), name, "<none>");
  }

  QTemporaryDir dir_;
  FakeClock clock_{EncodeDateTime(2026, 12, 14, 10, 0, 0, 0), 5'000'000};
  // Initialised from dir_, which works only because dir_ is declared above and so is constructed
  // first.
  RegistryFileStore store_{RegistryFile().toStdString()};
  RecordingConnectionLogger logger_;
  FakeStatisticsLibrary statistics_;
  FakeDialupControl dialup_;
  RecordingSoundPlayer sound_;
  FakeShell shell_;
  BuiltinTexts texts_;
  FakeMessages languageMessages_;
  FakeAutostart autostart_;
  // Stays null unless a test creates it before the first Window() call.
  std::unique_ptr<LanguageLibrary> language_;
  std::unique_ptr<CounterProgram> program_;
};

TEST_F(OptionsDialogTest, AcceptedEditsReachTheTariffFileAndTheRegistry) {
  // With ',' as separator the typed "0.061" is expected back as "0,061" in the tariff file.
  SetDecimalSeparatorChar(',');
  QDialog& dialog = OpenOptions();
  ASSERT_EQ(Control<QComboBox>(dialog, "cbVrsta")->currentIndex(), 0);
  // Type index 0 is tariff block [1]; the edit name gives the slot by its first hour, so edt0001
  // is slot 0 and edt2324 is slot 23.
  Type(Control<QLineEdit>(dialog, "edt0001"), "90");
  // A second request while it is open changes nothing.
  Window().findChild<QAction*>(QStringLiteral("popOpcije"))->trigger();
  EXPECT_EQ(Control<QLineEdit>(dialog, "edt0001")->text(), QStringLiteral("90"));
  Type(Control<QLineEdit>(dialog, "edtCijena0708"), "0.061");
  // Switching to index 2 shows that type's own value 60, while the 90 typed for index 0 is kept
  // and saved to block [1].
  Control<QComboBox>(dialog, "cbVrsta")->setCurrentIndex(2);
  EXPECT_EQ(Control<QLineEdit>(dialog, "edt0001")->text(), QStringLiteral("60"));
  Type(Control<QLineEdit>(dialog, "edt2324"), "45");
  Control<QCheckBox>(dialog, "chkAlarm")->click();
  Type(Control<QLineEdit>(dialog, "edtAlarm"), "7");
  // Ticking chkDetect leaves chkDetectProzor unticked, which is why DetectTapi is stored true and
  // DetectDialUp false.
  Control<QCheckBox>(dialog, "chkDetect")->click();
  EXPECT_FALSE(Control<QCheckBox>(dialog, "chkDetectProzor")->isChecked());
  Control<QSlider>(dialog, "trackTrans")->setValue(55);
  EXPECT_EQ(Control<QLabel>(dialog, "lblTransPercent")->text(), QStringLiteral("55%"));
  // The file dialog returns this queued path; the edit shows only the file name, while the full
  // path is what gets stored and played.
  SetNextOpenFile(QStringLiteral("/opt/mail/bin/mailer"));
  Click(dialog, "btnOdaberi3");
  EXPECT_EQ(Control<QLineEdit>(dialog, "edtPro3")->text(), QStringLiteral("mailer"));
  SetNextOpenFile(QStringLiteral("/snd/bye.wav"));
  Click(dialog, "btnBrowseDisconnectSnd");
  EXPECT_EQ(Control<QLineEdit>(dialog, "edtDisconnectSound")->text(), QStringLiteral("bye.wav"));
  // Choosing a sound file also ticks its checkbox.
  EXPECT_TRUE(Control<QCheckBox>(dialog, "chkDisconnectSound")->isChecked());
  Click(dialog, "btnPlayDisconnectSnd");
  EXPECT_EQ(sound_.played, std::vector<std::string>{"/snd/bye.wav"});

  // Accepting closes the dialog; only after that are both files read back.
  Click(dialog, "btnPrihvati");
  EXPECT_FALSE(dialog.isVisible());
  const QStringList lines = TariffLines(TariffFile());
  EXPECT_EQ(TariffValue(lines, 1, 0, false), QStringLiteral("90"));
  EXPECT_EQ(TariffValue(lines, 1, 7, true), QStringLiteral("0,061"));
  EXPECT_EQ(TariffValue(lines, 3, 23, false), QStringLiteral("45"));
  // Block [2] (index 1) was never edited and still holds its stored 60.
  EXPECT_EQ(TariffValue(lines, 2, 0, false), QStringLiteral("60"));
  EXPECT_TRUE(StoredBool("Alarm"));
  EXPECT_EQ(StoredInt("AlarmAmount"), 7);
  EXPECT_TRUE(StoredBool("DetectTapi"));
  EXPECT_FALSE(StoredBool("DetectDialUp"));
  EXPECT_EQ(StoredInt("Transparency"), 55);
  EXPECT_EQ(StoredText("Program3"), "/opt/mail/bin/mailer");
  EXPECT_EQ(StoredText("DisconnectSoundDat"), "/snd/bye.wav");
  // Checks the raw text of the registry file as well as the parsed value: 7 is written as eight
  // hex digits.
  EXPECT_TRUE(FileBytes(RegistryFile()).contains("\"AlarmAmount\"=dword:00000007"));
  // The reload brought the stored state into the running counter.
  EXPECT_EQ(Window().session().tariff().ImpulseLengths.Cell(0, 0)->text, "90");
  EXPECT_TRUE(Window().session().settings().Alarm);
}

// The budget box takes either separator, refuses a negative amount in place,
// and an accepted amount is stored as a double and counted by at once.
TEST_F(OptionsDialogTest, TheMonthlyBudgetIsStoredAndReachesTheCounter) {
  // The separator is ',' here, yet "150.5" is accepted below, and reopening shows the stored value
  // with ','.
  SetDecimalSeparatorChar(',');
  QDialog& dialog = OpenOptions();
  QLineEdit* budget = Control<QLineEdit>(dialog, "edtMonthlyBudget");
  EXPECT_EQ(budget->text(), QStringLiteral("0"));
  Type(budget, "-20");
  // Answers the error box the refused amount raises, so the click returns with the dialog still
  // open.
  QtMessages::SetNextAnswer(true);
  Click(dialog, "btnPrihvati");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(QtMessages::LastText(), QStringLiteral("-20 nije legalan broj."));

  Type(budget, "150.5");
  Click(dialog, "btnPrihvati");
  EXPECT_FALSE(dialog.isVisible());
  // The budget is written as hex bytes rather than a dword, and reads back as the double 150.5.
  EXPECT_TRUE(FileBytes(RegistryFile()).contains("\"MonthlyBudget\"=hex:"));
  EXPECT_DOUBLE_EQ(
      ReadFloatSetting(RegistryFileStore(RegistryFile().toStdString()), "MonthlyBudget", -1), 150.5);
  EXPECT_DOUBLE_EQ(Window().session().settings().MonthlyBudget, 150.5);

  QDialog& again = OpenOptions();
  EXPECT_EQ(Control<QLineEdit>(again, "edtMonthlyBudget")->text(), QStringLiteral("150,5"));
  Click(again, "btnCancel");
}

TEST_F(OptionsDialogTest, CancelLeavesBothFilesAndTheRunningStateAsTheyWere) {
  // Builds the program first, so the tariff file exists before its bytes are captured; the
  // non-empty assert guards that.
  Window();
  const QByteArray tariff = FileBytes(TariffFile());
  const QByteArray registry = FileBytes(RegistryFile());
  // Adds an association in memory only, after the snapshot, so the detection list has a row 0 to
  // delete.
  Window().session().associations().Append("Posao", "4", "11");
  ASSERT_FALSE(tariff.isEmpty());

  QDialog& dialog = OpenOptions();
  Type(Control<QLineEdit>(dialog, "edt0001"), "1");
  Control<QCheckBox>(dialog, "chkSplash")->click();
  SetNextText(QStringLiteral("Nova veza"));
  Click(dialog, "btnDodaj");
  // The 35 stored types plus the one just added.
  EXPECT_EQ(Control<QComboBox>(dialog, "cbVrsta")->count(), 36);
  Control<QListWidget>(dialog, "listDetektiraj")->setCurrentRow(0);
  Click(dialog, "btnBrisiDetect");
  EXPECT_EQ(Control<QListWidget>(dialog, "listDetektiraj")->count(), 0);
  // Escape closes the dialog like Cancel: neither file changes and the running session keeps 35
  // types, the splash flag and the first length 60.
  QTest::keyClick(&dialog, Qt::Key_Escape);

  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(FileBytes(TariffFile()), tariff);
  EXPECT_EQ(FileBytes(RegistryFile()), registry);
  EXPECT_EQ(Window().session().options().typeNames.size(), 35U);
  EXPECT_TRUE(Window().session().options().showSplash);
  EXPECT_EQ(Window().session().tariff().ImpulseLengths.Cell(0, 0)->text, "60");

  // Shown again, the dialog starts from what is stored.
  QDialog& again = OpenOptions();
  EXPECT_EQ(Control<QComboBox>(again, "cbVrsta")->count(), 35);
  EXPECT_EQ(Control<QLineEdit>(again, "edt0001")->text(), QStringLiteral("60"));
  EXPECT_TRUE(Control<QCheckBox>(again, "chkSplash")->isChecked());
  Click(again, "btnCancel");
}

TEST_F(OptionsDialogTest, BadValuesAreMarkedWhereTheyAreAndKeepTheDialogOpen) {
  QDialog& dialog = OpenOptions();
  // Index 4 is block [5]; edt0304 is its slot 3. The bad "0" is marked at once through a non-empty
  // style sheet.
  Control<QComboBox>(dialog, "cbVrsta")->setCurrentIndex(4);
  QLineEdit* hour3 = Control<QLineEdit>(dialog, "edt0304");
  Type(hour3, "0");
  EXPECT_FALSE(hour3->styleSheet().isEmpty());
  Type(Control<QLineEdit>(dialog, "edt0708"), "x");
  Control<QComboBox>(dialog, "cbVrsta")->setCurrentIndex(0);
  Control<QTabWidget>(dialog, "PageControl1")->setCurrentIndex(4);
  Type(Control<QLineEdit>(dialog, "edtPartSeconds"), "0");

  // Two answers are queued so that every error box the accept raises is answered; only the last
  // box's text is checked.
  for (int box = 0; box < 2; ++box) QtMessages::SetNextAnswer(true);
  Click(dialog, "btnPrihvati");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(QtMessages::LastText(), QStringLiteral("x nije legalan broj."));
  // On refusal the dialog goes back to the tab and type holding the bad value: tab 1, type 4. Only
  // the bad field stays marked.
  EXPECT_EQ(Control<QTabWidget>(dialog, "PageControl1")->currentIndex(), 1);
  EXPECT_EQ(Control<QComboBox>(dialog, "cbVrsta")->currentIndex(), 4);
  EXPECT_FALSE(Control<QLineEdit>(dialog, "edt0708")->styleSheet().isEmpty());
  EXPECT_TRUE(Control<QLineEdit>(dialog, "edt0809")->styleSheet().isEmpty());
  // The zero part-seconds value is replaced by 5, and that 5 is what gets stored once the accept
  // succeeds.
  EXPECT_EQ(Control<QLineEdit>(dialog, "edtPartSeconds")->text(), QStringLiteral("5"));

  Type(hour3, "30");
  Type(Control<QLineEdit>(dialog, "edt0708"), "30");
  EXPECT_TRUE(hour3->styleSheet().isEmpty());
  Click(dialog, "btnPrihvati");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(TariffValue(TariffLines(TariffFile()), 5, 3, false), QStringLiteral("30"));
  EXPECT_EQ(StoredInt("PartImpulseSoundPeriod"), 5);
}

TEST_F(OptionsDialogTest, TheKeyboardMovesThroughTheTariffLikeATable) {
  QDialog& dialog = OpenOptions();
  // Key events reach the focus widget only when the dialog is the active window, so the test waits
  // for that.
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  Control<QTabWidget>(dialog, "PageControl1")->setCurrentIndex(1);
  Control<QLineEdit>(dialog, "edt1112")->setFocus();
  const struct {
    Qt::Key key;
    const char* lands;
  } moves[] = {{Qt::Key_Down, "edt1213"},       {Qt::Key_Return, "edt1314"},
               {Qt::Key_Up, "edt1213"},         {Qt::Key_End, "edt1213"},
               {Qt::Key_Right, "edtCijena1213"}, {Qt::Key_Home, "edtCijena1213"},
               {Qt::Key_Left, "edt1213"},       {Qt::Key_Tab, "edtCijena1213"},
               {Qt::Key_Tab, "edt1314"}};
  for (const auto& move : moves) {
    QTest::keyClick(dialog.focusWidget(), move.key);
    EXPECT_EQ(dialog.focusWidget()->objectName(), QString::fromLatin1(move.lands)) << move.lands;
  }
  Click(dialog, "btnCancel");
}

TEST_F(OptionsDialogTest, AddingAndDeletingTypesFollowThroughToTheAssociationColumns) {
  Window().session().associations().Append("Posao", "4", "11");
  QDialog& dialog = OpenOptions();
  Control<QComboBox>(dialog, "cbVrsta")->setCurrentIndex(6);
  // The name is cut to its first 20 characters, "Vrlo dugo ime nove v", and the type is appended
  // as row 35 of both association lists.
  SetNextText(QStringLiteral("Vrlo dugo ime nove veze 123"));
  Click(dialog, "btnDodaj");
  auto* types = Control<QComboBox>(dialog, "cbVrsta");
  EXPECT_EQ(types->currentText(), QStringLiteral("Vrlo dugo ime nove v"));
  EXPECT_EQ(Control<QListWidget>(dialog, "listPokreni")->count(), 36);
  EXPECT_EQ(Control<QListWidget>(dialog, "listPokreniVikend")->item(35)->text(),
            QStringLiteral("Vrlo dugo ime nove v"));

  auto* entries = Control<QListWidget>(dialog, "listDetektiraj");
  // Selecting an association shows its weekday and weekend types (4 and 11, as appended) as the
  // current rows of the two lists.
  entries->setCurrentRow(0);
  EXPECT_EQ(Control<QListWidget>(dialog, "listPokreni")->currentRow(), 4);
  EXPECT_EQ(Control<QListWidget>(dialog, "listPokreniVikend")->currentRow(), 11);
  Control<QListWidget>(dialog, "listPokreni")->setCurrentRow(35);

  types->setCurrentIndex(0);
  QtMessages::SetNextAnswer(true);
  // The confirmation box is answered yes; after deleting type 0 the combo keeps index 0, which now
  // shows the former second type.
  Click(dialog, "btnBrisi");
  EXPECT_EQ(types->count(), 35);
  EXPECT_EQ(types->currentIndex(), 0);
  EXPECT_EQ(types->currentText(), QStringLiteral("Gradska (vikend)"));
  Click(dialog, "btnPrihvati");

  const QStringList lines = TariffLines(TariffFile());
  // The saved file has 35 types, the new name heads block [35], and the association reads Posao,
  // 35, 11.
  EXPECT_TRUE(lines.contains(QStringLiteral("NumCon=35")));
  EXPECT_EQ(lines.value(lines.indexOf(QStringLiteral("[35]")) + 1),
            QStringLiteral("Vrlo dugo ime nove v"));
  const auto associations = lines.indexOf(QStringLiteral("NumAssociations=1"));
  ASSERT_GE(associations, 0);
  EXPECT_EQ(lines.mid(associations + 1, 3),
            (QStringList{QStringLiteral("Posao"), QStringLiteral("35"), QStringLiteral("11")}));
}

TEST_F(OptionsDialogTest, AcceptingDuringACountLeavesTheCountAlone) {
  TfrmTarimetar& window = Window();
  CounterSession& session = window.session();
  // Start is enabled by hand so the menu command begins a count; one tick after the clock advances
  // records at least one impulse.
  session.view().SetEnabled(Command::Start, true);
  window.findChild<QAction*>(QStringLiteral("menStart"))->trigger();
  ASSERT_TRUE(session.flags().counting);
  clock_.Advance(130'000);
  session.engine().OnTick();
  const ChannelCount before = session.engine().MainChannel();
  const int startLength = session.settings().StartLength;
  ASSERT_GT(before.Impulses, 0);

  QDialog& dialog = OpenOptions();
  // While a count runs, the detection, auto-start, alarm and length controls are disabled.
  for (const char* name : {"chkDetect", "chkDetectProzor", "tabAuto", "edtAlarm", "edtDuzina"}) {
    EXPECT_FALSE(Control<QWidget>(dialog, QString::fromLatin1(name))->isEnabled()) << name;
  }
  Control<QCheckBox>(dialog, "chkSplash")->click();
  Click(dialog, "btnPrihvati");
  ASSERT_FALSE(dialog.isVisible());

  // Accepting during the count stores the splash change but leaves the start length, impulses and
  // cost as they were, and later ticks keep counting.
  EXPECT_TRUE(session.flags().counting);
  EXPECT_FALSE(StoredBool("Splash"));
  EXPECT_EQ(session.settings().StartLength, startLength);
  EXPECT_EQ(session.engine().MainChannel().Impulses, before.Impulses);
  EXPECT_DOUBLE_EQ(session.engine().MainChannel().Cost, before.Cost);
  clock_.Advance(60'000);
  session.engine().OnTick();
  EXPECT_GT(session.engine().MainChannel().Impulses, before.Impulses);
  window.findChild<QAction*>(QStringLiteral("menStart"))->trigger();
}

TEST_F(OptionsDialogTest, AReadOnlyTariffFileIsReportedAndTheDialogStaysOpen) {
  Window();
  // The tariff file is made owner read-only, so saving it fails.
  QFile::setPermissions(TariffFile(), QFileDevice::ReadOwner);
  const QByteArray registry = FileBytes(RegistryFile());
  QDialog& dialog = OpenOptions();
  Control<QCheckBox>(dialog, "chkSplash")->click();
  QtMessages::SetNextAnswer(true);
  Click(dialog, "btnPrihvati");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(QtMessages::LastText().contains(QStringLiteral("samo za čitanje")));
  // The failed tariff save leaves the registry file byte for byte unchanged, and Cancel keeps the
  // running splash flag.
  EXPECT_EQ(FileBytes(RegistryFile()), registry);
  Click(dialog, "btnCancel");
  EXPECT_TRUE(Window().session().options().showSplash);
}

TEST_F(OptionsDialogTest, TheLanguageTabListsTheLanguagesAndSetsOne) {
  const std::string programDirectory = QCoreApplication::applicationDirPath().toStdString() + "/";
  // Created before the first Window() call so the program uses it as its text source; it looks
  // under the test binary's directory.
  language_ = std::make_unique<LanguageLibrary>(store_, languageMessages_, programDirectory);
  QDialog& dialog = OpenOptions();
  auto* grid = Control<QTableWidget>(dialog, "gridLanguages");
  // Selects the row whose first cell matches the name, checks the selection, then applies it with
  // the set button.
  const auto choose = [&](const QString& name) {
    for (int row = 0; row < grid->rowCount(); ++row) {
      if (grid->item(row, 0)->text() == name) grid->setCurrentCell(row, 0);
    }
    EXPECT_EQ(grid->item(grid->currentRow(), 0)->text(), name);
    Click(dialog, "btnSetLanguage");
  };
  // The language chosen at start (English, for this locale) is the one selected.
  EXPECT_EQ(grid->item(grid->currentRow(), 0)->text(), QStringLiteral("English"));
  choose(QStringLiteral("Hrvatski"));
  // Setting a language retranslates the open dialog and the main window's menu at once, without
  // accepting.
  EXPECT_TRUE(Control<QLabel>(dialog, "lblDescription")->text().startsWith(QStringLiteral("Hrvatski")));
  EXPECT_EQ(Control<QPushButton>(dialog, "btnPrihvati")->text(), QStringLiteral("Prihvati"));
  EXPECT_EQ(Window().findChild<QAction*>(QStringLiteral("menPokreniOpcije"))->text(),
            QStringLiteral("&Opcije..."));
  choose(QStringLiteral("English"));
  EXPECT_EQ(Control<QPushButton>(dialog, "btnPrihvati")->text(), QStringLiteral("Accept"));
  EXPECT_EQ(Control<QTabWidget>(dialog, "PageControl1")->tabText(1),
            QStringLiteral("Impulse Durations"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Options"));
  // The stored language directory is the Lng folder under the program directory.
  EXPECT_EQ(StoredText("LanguageDir"), programDirectory + "Lng/");
  Click(dialog, "btnCancel");
}

}  // namespace
}  // namespace tarimetar
