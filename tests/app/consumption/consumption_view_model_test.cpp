/*
 * Tests ConsumptionViewModel, the model behind the consumption window, over fakes and a temp data
 * directory. Load reads the log and fills the list and totals. The file actions (export, print,
 * delete) ask a question first and act only on a yes, reporting failures through the messages
 * fake. The static helpers for minimum window size and column widths are checked on their own, as
 * are launching the statistics viewer and help, and choosing captions from the language texts.
 */
#include "app/consumption/consumption_view_model.h"

#include <gtest/gtest.h>

#include "platform/fakes/fakes.h"
#include "platform/fakes/process_fakes.h"
#include "tests/storage/log_files.h"
#include "tests/support/consumption_fakes.h"
#include "tests/support/consumption_log.h"

namespace tarimetar {
namespace {

using testing::FileExists;
using testing::TempDir;

// ConsumptionFakes is a base class, so it is constructed before vm, and Ports() and Paths() refer
// to live fakes.
class ConsumptionViewModelTest : public ::testing::Test, protected testing::ConsumptionFakes {
 protected:
  ConsumptionViewModelTest() : ConsumptionFakes(EncodeDate(2003, 6, 1)), vm(Ports(), Paths()) {}

  // Writes the generated log that WithALogListsItSilently counts as 24 connections in 12 months.
  void WriteSmallLog() {
    testing::WriteLog(dir.Path(), testing::GenerateLog(2001, 1, 2));
  }

  ConsumptionViewModel vm;
};

// Before anything is stored, the passed default comes back. A stored Dword width is used, while
// the Text height is ignored and falls back to the default's 400, so each value is checked on its
// own.
TEST_F(ConsumptionViewModelTest, RestoresTheStoredSizeAndFallsBackPerValue) {
  EXPECT_EQ(vm.RestoredSize({700, 400}), (WindowSize{700, 400}));
  settings.Write("InfoWidth", StoredValue::Dword(900));
  settings.Write("InfoHeight", StoredValue::Text("tall"));
  EXPECT_EQ(vm.RestoredSize({700, 400}), (WindowSize{900, 400}));
  vm.StoreSize({810, 520});
  EXPECT_EQ(vm.RestoredSize({0, 0}), (WindowSize{810, 520}));
}

// The minimum is 626 × 320, and each dimension is clamped independently: 1000 × 200 keeps its
// width and gets height 320.
TEST(ConsumptionViewModelLayout, KeepsTheMinimumSize) {
  const struct {
    WindowSize in, out;
  } cases[] = {{{100, 100}, {626, 320}}, {{626, 320}, {626, 320}}, {{1000, 200}, {1000, 320}},
               {{500, 900}, {626, 900}}};
  for (const auto& c : cases) EXPECT_EQ(ConsumptionViewModel::ClampToMinimum(c.in), c.out);
}

// Each of the first nine columns gets the client width divided by 11, rounded down (610 → 55). The
// expected last widths equal what the nine leave less 10, never below zero: 610 − 495 − 10 = 105,
// 1100 − 900 − 10 = 190, and 11 − 9 − 10 gives 0.
TEST(ConsumptionViewModelLayout, SharesTheListWidthInElevenths) {
  const struct {
    int client, share, last;
  } cases[] = {{610, 55, 105}, {1100, 100, 190}, {11, 1, 0}, {0, 0, 0}};
  for (const auto& c : cases) {
    const auto widths = ConsumptionViewModel::ColumnWidths(c.client);
    for (int column = 0; column < 9; ++column) EXPECT_EQ(widths[column], c.share) << c.client;
    EXPECT_EQ(widths[9], c.last) << c.client;
  }
}

// With no log, the list keeps one blank row rather than none, and the totals keep their labels
// with empty values.
TEST_F(ConsumptionViewModelTest, WithoutALogTellsTheUserAndOffersNothingToDo) {
  vm.Load();
  ASSERT_EQ(messages.informations.size(), 1U);
  EXPECT_EQ(messages.informations[0],
            "Ne postoji datoteka s informacijama o vezama\n\r"
            "Ona će biti kreirana nakon logiranja prve sljedeće veze.");
  EXPECT_FALSE(vm.FileButtonsEnabled());
  EXPECT_EQ(vm.ListRowCount(), 1U);
  for (int column = 0; column < kListColumns; ++column) EXPECT_EQ(vm.ListCell(0, column), "");
  for (const auto& [label, value] : vm.Totals()) {
    EXPECT_FALSE(label.empty());
    EXPECT_EQ(value, "");
  }
}

// Row 2 already falls among January's summary rows, and row 3 carries the month label. The first
// total is the connection count.
TEST_F(ConsumptionViewModelTest, WithALogListsItSilently) {
  WriteSmallLog();
  vm.Load();
  EXPECT_TRUE(messages.informations.empty());
  EXPECT_TRUE(vm.FileButtonsEnabled());
  // 24 connections in 12 months: each month closes with three rows.
  EXPECT_EQ(vm.ListRowCount(), 24U + 12U * 3U);
  EXPECT_TRUE(vm.IsConnectionRow(0));
  EXPECT_FALSE(vm.IsConnectionRow(2));
  EXPECT_EQ(vm.ListCell(3, 0), "  1/2001");
  EXPECT_EQ(vm.Totals()[0].second, "24");
}

// Answers are queued per call. The declined save writes nothing, the accepted one writes veze.txt,
// and success shows no information message.
TEST_F(ConsumptionViewModelTest, SavesTheExportOnlyAfterYes) {
  WriteSmallLog();
  vm.Load();
  messages.QueueAnswer(false);
  EXPECT_FALSE(vm.SaveExport());
  EXPECT_FALSE(FileExists(dir.File("veze.txt")));
  messages.QueueAnswer(true);
  EXPECT_TRUE(vm.SaveExport());
  EXPECT_EQ(messages.questions,
            std::vector<std::string>(2, "Snimiti podatke o vezama u datoteku veze.txt?"));
  EXPECT_TRUE(FileExists(dir.File("veze.txt")));
  EXPECT_TRUE(messages.informations.empty());
}

// The data directory does not exist, so the accepted export cannot be written. defaultAnswer
// answers yes without queueing, and SaveExport is called here without a Load.
TEST_F(ConsumptionViewModelTest, ReportsAnExportThatCouldNotBeWritten) {
  ConsumptionViewModel unwritable(Ports(), {dir.File("no-such-dir"), "/opt/tarimetar/"});
  messages.defaultAnswer = true;
  EXPECT_FALSE(unwritable.SaveExport());
  EXPECT_EQ(messages.informations, std::vector<std::string>{"Ne mogu snimiti datoteku veze.txt"});
}

// The declined print returns nothing. The accepted one returns the report's lines for the printout
// target at the clock's current time.
TEST_F(ConsumptionViewModelTest, PrintsTheReportLinesAfterYes) {
  WriteSmallLog();
  vm.Load();
  messages.QueueAnswer(false);
  EXPECT_FALSE(vm.ConfirmPrint());
  messages.QueueAnswer(true);
  const auto lines = vm.ConfirmPrint();
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, vm.Report().ExportLines(ExportTarget::Printout, clock.Now()));
  EXPECT_EQ(messages.questions.back(), "Otisnuti podatke o vezama?");
}

// Only veza.dat is removed and veza.stt survives. The view drops back to the no-log state, with
// one blank row and empty totals.
TEST_F(ConsumptionViewModelTest, DeletesTheLogButNotTheTransfersAfterYes) {
  WriteSmallLog();
  vm.Load();
  messages.QueueAnswer(false);
  EXPECT_FALSE(vm.DeleteLog());
  EXPECT_TRUE(FileExists(dir.File("veza.dat")));
  messages.QueueAnswer(true);
  EXPECT_TRUE(vm.DeleteLog());
  EXPECT_EQ(messages.questions.back(),
            "Da li ste sigurni da želite obrisati podatke o vezama? Nije preporučljivo.");
  EXPECT_FALSE(FileExists(dir.File("veza.dat")));
  EXPECT_TRUE(FileExists(dir.File("veza.stt")));
  EXPECT_FALSE(vm.FileButtonsEnabled());
  EXPECT_EQ(vm.ListRowCount(), 1U);
  EXPECT_EQ(vm.Totals()[0].second, "");
}

// The failed delete is reported, and the loaded list and enabled buttons stay as they were.
TEST_F(ConsumptionViewModelTest, AProtectedLogIsNotDeletedAndTheListStays) {
  WriteSmallLog();
  testing::MakeReadOnly(dir.File("veza.dat"));
  vm.Load();
  const std::size_t rows = vm.ListRowCount();
  messages.defaultAnswer = true;
  EXPECT_FALSE(vm.DeleteLog());
  EXPECT_EQ(messages.informations,
            std::vector<std::string>{"Ne mogu obrisati datoteku\n\rMožda ne postoji ili je zaštićena"});
  EXPECT_TRUE(FileExists(dir.File("veza.dat")));
  EXPECT_TRUE(vm.FileButtonsEnabled());
  EXPECT_EQ(vm.ListRowCount(), rows);
}

// The viewer is looked up in the install directory. Once the shell fake knows the file, it is
// launched with the log path as its only argument and the install directory as working directory.
// A launch failure returns Failed, and its error text is appended to the message.
TEST_F(ConsumptionViewModelTest, StartsTheViewerWithTheLogOrSaysItIsMissing) {
  EXPECT_EQ(vm.StartStatistics(), StatisticsStart::NotInstalled);
  EXPECT_TRUE(launcher.launched.empty());

  shell.existingFiles.insert("/opt/tarimetar/trstat");
  EXPECT_EQ(vm.StartStatistics(), StatisticsStart::Started);
  ASSERT_EQ(launcher.launched.size(), 1U);
  EXPECT_EQ(launcher.launched[0].program, "/opt/tarimetar/trstat");
  EXPECT_EQ(launcher.launched[0].arguments, std::vector<std::string>{dir.File("veza.dat")});
  EXPECT_EQ(launcher.launched[0].workingDirectory, "/opt/tarimetar/");

  launcher.failures["/opt/tarimetar/trstat"] = "Permission denied";
  EXPECT_EQ(vm.StartStatistics(), StatisticsStart::Failed);
  EXPECT_EQ(messages.informations,
            std::vector<std::string>{"Ne mogu pokrenuti program trstat:\nPermission denied"});
}

// The help path comes from the language text DESC_LANGUAGE_HELP and is resolved against the
// install directory. Until that file exists, only a message is shown.
TEST_F(ConsumptionViewModelTest, OpensTheLanguagesHelpFileWhenInstalled) {
  texts.Set("DESC_LANGUAGE_HELP", "help/en.html");
  vm.OpenHelp();
  EXPECT_EQ(messages.informations, std::vector<std::string>{"Pomoć nije instalirana."});
  shell.existingFiles.insert("/opt/tarimetar/help/en.html");
  vm.OpenHelp();
  ASSERT_EQ(shell.launched.size(), 1U);
  EXPECT_EQ(shell.launched[0].file, "/opt/tarimetar/help/en.html");
  EXPECT_EQ(shell.launched[0].directory, "/opt/tarimetar/");
}

// Texts set in the language source win, and captions without one fall back to built-in wording.
TEST_F(ConsumptionViewModelTest, CaptionsComeFromTheLanguageWithBuiltInFallbacks) {
  texts.Set("IDS_INFO_SAVE", "Save to veze.txt");
  texts.Set("MAIN_FONT_NAME", "DejaVu Sans");
  const auto captions = vm.Captions();
  EXPECT_EQ(captions.save, "Save to veze.txt");
  EXPECT_EQ(captions.window, "Informacije o potrošnji");
  EXPECT_EQ(captions.deleteLog, "Obriši podatke o vezama");
  EXPECT_EQ(captions.statistics, "&Statistika...");
  EXPECT_EQ(captions.fontName, "DejaVu Sans");
}

}  // namespace
}  // namespace tarimetar
