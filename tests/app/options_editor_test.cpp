// The options dialog's working copy: the accept checks, adding and deleting
// connection types, the pickers, and what reaches the running model.
#include "app/options/options_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/options/language_tab.h"
#include "common/decimal.h"
#include "domain/dialup/association_list.h"
#include "platform/fakes/fakes.h"

namespace tarimetar {
namespace {

// Two types, "A" (60 s, 0,10 kn) and "B" (120 s, 0,20 kn), with a comma as
// the decimal separator.
class OptionsEditorTest : public ::testing::Test {
 protected:
  // Fills each hour slot with two rows in type order, so row 0 is type A (60, 0,10) and row 1 is
  // type B (120, 0,20). The comma separator is set first because the cells hold comma decimals.
  void SetUp() override {
    SetDecimalSeparatorChar(',');
    live.SetTypeNames({"A", "B"});
    for (int slot = 0; slot < kHourSlots; ++slot) {
      tariff.ImpulseLengths.Append(slot, "60");
      tariff.ImpulsePrices.Append(slot, "0,10");
      tariff.ImpulseLengths.Append(slot, "120");
      tariff.ImpulsePrices.Append(slot, "0,20");
    }
    // These live values are what Show copies into the working texts; the reset test expects them
    // back as "5" and "0,25".
    live.alarmAmount = 5;
    live.startLength = 15;
    live.impulseCost = 0.25;
    live.partImpulsePeriod = 15;
    // Show comes last, after the live model and tariff are filled, since it builds the editor's
    // working copy from them.
    editor.Show();
  }
  // Restores the point separator so tests run after this one in the same process do not inherit
  // the comma.
  void TearDown() override { SetDecimalSeparatorChar('.'); }

  // The full text an error box is expected to show for a refused value, built from the value as
  // typed.
  std::string Message(const std::string& value) const { return value + " nije legalan broj."; }

  Tariff tariff;
  AssociationList associations;
  // Member order matters: members are built in declaration order from ones declared above them, so
  // associations precedes live, and editor follows everything it is given.
  OptionsViewModel live{associations};
  BuiltinTexts texts;
  FakeMessages messages;
  RecordingSoundPlayer sound;
  OptionsEditor editor{live, tariff, {texts, messages, sound}};
};

// One accept check: an edit made on a freshly shown editor, whether Validate passes, the values
// named by the boxes in order, and the tab left open on failure.
struct ValidationCase {
  const char* name;
  std::function<void(OptionsEditor&)> edit;
  bool valid;
  std::vector<std::string> boxes;  // the values named by the error boxes
  OptionsTab tab;
};

TEST_F(OptionsEditorTest, AcceptChecksEveryRuleInOrder) {
  // Shows the type before setting the cell, since SetCell writes into the type currently shown.
  const auto cell = [](int type, TariffColumn column, int slot, const char* text) {
    return [=](OptionsEditor& e) {
      e.ShowType(type);
      e.SetCell(column, slot, text);
    };
  };
  const auto numbers = [](std::function<void(NumberTexts&)> set) {
    return [=](OptionsEditor& e) { set(e.Numbers()); };
  };
  const ValidationCase cases[] = {
      {"untouched", [](OptionsEditor&) {}, true, {}, OptionsTab::Options},
      {"zero length", cell(0, TariffColumn::Length, 4, "0"), false, {"0"},
       OptionsTab::ImpulseLengths},
      {"tiny length", cell(0, TariffColumn::Length, 4, "0,000001"), false, {"0,000001"},
       OptionsTab::ImpulseLengths},
      {"text length", cell(1, TariffColumn::Length, 0, "abc"), false, {"abc"},
       OptionsTab::ImpulseLengths},
      {"empty price", cell(0, TariffColumn::Price, 23, ""), false, {""},
       OptionsTab::ImpulseLengths},
      {"zero price is free", cell(0, TariffColumn::Price, 5, "0"), true, {}, OptionsTab::Options},
      // A sign or an exponent is refused rather than read as a separator.
      {"negative price", cell(0, TariffColumn::Price, 5, "-1"), false, {"-1"},
       OptionsTab::ImpulseLengths},
      {"exponent", cell(0, TariffColumn::Length, 5, "1e3"), false, {"1e3"},
       OptionsTab::ImpulseLengths},
      {"two separators", cell(0, TariffColumn::Price, 5, "0,1.5"), false, {"0,1.5"},
       OptionsTab::ImpulseLengths},
      {"negative impulse cost", numbers([](NumberTexts& n) { n.impulseCost = "-0,3"; }), false,
       {"-0,3"}, OptionsTab::Options},
      {"bad lengths in hours 3 and 7: a box each",
       [](OptionsEditor& e) {
         // Two bad hours of one type give one box each, in hour order.
         e.ShowType(1);
         e.SetCell(TariffColumn::Length, 3, "x");
         e.SetCell(TariffColumn::Length, 7, "y");
       },
       false, {"x", "y"}, OptionsTab::ImpulseLengths},
      {"two bad types in one hour: one box",
       [](OptionsEditor& e) {
         // The same hour bad in both types is boxed once, for the first type, so "y" is never
         // named.
         e.ShowType(0);
         e.SetCell(TariffColumn::Length, 2, "x");
         e.ShowType(1);
         e.SetCell(TariffColumn::Length, 2, "y");
       },
       false, {"x"}, OptionsTab::ImpulseLengths},
      {"alarm not a number stops the number checks",
       numbers([](NumberTexts& n) { n.alarm = "abc";
         n.startLength = "zz"; }), false, {"abc"},
       OptionsTab::Options},
      {"start length not a number", numbers([](NumberTexts& n) { n.startLength = "1,5"; }), false,
       {"1,5"}, OptionsTab::Options},
      {"impulse cost not a number", numbers([](NumberTexts& n) { n.impulseCost = "x"; }), false,
       {"x"}, OptionsTab::Options},
      {"part seconds not a number", numbers([](NumberTexts& n) { n.partSeconds = "q"; }), false,
       {"q"}, OptionsTab::Sound},
      {"negative budget", numbers([](NumberTexts& n) { n.monthlyBudget = "-50"; }), false,
       {"-50"}, OptionsTab::Options},
      {"budget with an exponent", numbers([](NumberTexts& n) { n.monthlyBudget = "1e3"; }),
       false, {"1e3"}, OptionsTab::Options},
      {"budget not a number", numbers([](NumberTexts& n) { n.monthlyBudget = "sto"; }), false,
       {"sto"}, OptionsTab::Options},
      {"tariff and number errors both shown",
       [&](OptionsEditor& e) {
         // A tariff error does not stop the number checks: both boxes appear, tariff first, and
         // the tab ends on the number's tab, Sound.
         cell(0, TariffColumn::Price, 1, "p")(e);
         e.Numbers().partSeconds = "s";
       },
       false, {"p", "s"}, OptionsTab::Sound},
  };
  for (const ValidationCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Show drops the previous case's edits, and clearing the recorded boxes lets each case compare
    // only its own.
    editor.Show();
    messages.informations.clear();
    c.edit(editor);
    EXPECT_EQ(editor.Validate(), c.valid);
    std::vector<std::string> expected;
    for (const std::string& value : c.boxes) expected.push_back(Message(value));
    EXPECT_EQ(messages.informations, expected);
    // The tab only matters after a refusal, so it is checked only then.
    if (!c.valid) {
      EXPECT_EQ(editor.Tab(), c.tab);
    }
  }
}

// Cell marks follow the shown type: showing type 0 hides the mark on type 1's bad cell, and a
// failed Validate switches back to type 1 and marks only hour 9.
TEST_F(OptionsEditorTest, AFailedTariffValueShowsItsType) {
  editor.ShowType(1);
  editor.SetCell(TariffColumn::Price, 9, "x");
  editor.ShowType(0);
  EXPECT_TRUE(editor.CellValid(TariffColumn::Price, 9));  // the marks follow the shown type
  EXPECT_FALSE(editor.Validate());
  EXPECT_EQ(editor.ShownType(), 1);
  EXPECT_FALSE(editor.CellValid(TariffColumn::Price, 9));
  EXPECT_TRUE(editor.CellValid(TariffColumn::Price, 8));
}

// field points at the NumberTexts member that is typed into; kept is that text after a passing
// Validate rewrites it.
struct NumberCase {
  const char* typed;
  std::string NumberTexts::*field;
  const char* kept;
};

// Floors seen here: alarm 1, start length 0, part seconds 5. A point is rewritten to the local
// comma, so "150.5" becomes "150,5".
TEST_F(OptionsEditorTest, AcceptedNumbersAreNormalisedAndRaisedToTheirFloor) {
  const NumberCase cases[] = {
      {"0", &NumberTexts::alarm, "1"},         {"-4", &NumberTexts::alarm, "1"},
      {"12", &NumberTexts::alarm, "12"},       {"-3", &NumberTexts::startLength, "0"},
      {"0", &NumberTexts::partSeconds, "5"},   {"9", &NumberTexts::partSeconds, "9"},
      {"150.5", &NumberTexts::monthlyBudget, "150,5"},
      {"", &NumberTexts::monthlyBudget, "0"},  // an emptied box switches the budget off
      {"0.3", &NumberTexts::impulseCost, "0,3"},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.typed);
    editor.Show();
    // Written through the member pointer; Validate normalises the same text in place.
    editor.Numbers().*c.field = c.typed;
    ASSERT_TRUE(editor.Validate());
    EXPECT_EQ(editor.Numbers().*c.field, c.kept);
  }
  // Only the last case's edits remain in the working copy, so the commit carries the impulse cost
  // "0,3" as 0.3.
  editor.Commit();
  EXPECT_DOUBLE_EQ(live.impulseCost, 0.3);
}

// Validate alone leaves live at 99.5; only Commit stores 120.
TEST_F(OptionsEditorTest, TheMonthlyBudgetIsShownAndCommittedAsANumber) {
  live.monthlyBudget = 99.5;
  editor.Show();
  EXPECT_EQ(editor.Numbers().monthlyBudget, "99,5");
  editor.Numbers().monthlyBudget = "120";
  ASSERT_TRUE(editor.Validate());
  EXPECT_DOUBLE_EQ(live.monthlyBudget, 99.5);
  editor.Commit();
  EXPECT_DOUBLE_EQ(live.monthlyBudget, 120);
}

// A point or a comma are both accepted and kept with the comma; Commit writes the edit tables, so
// "1.5" lands there as "1,5".
TEST_F(OptionsEditorTest, ATariffValueInEitherSeparatorIsKeptInTheLocalOne) {
  editor.SetCell(TariffColumn::Price, 0, "0.061");
  editor.SetCell(TariffColumn::Length, 0, "1.5");
  ASSERT_TRUE(editor.Validate());
  EXPECT_EQ(editor.Cell(TariffColumn::Price, 0), "0,061");
  editor.Commit();
  EXPECT_EQ(tariff.EditImpulsePrices.Cell(0, 0)->text, "0,061");
  EXPECT_EQ(tariff.EditImpulseLengths.Cell(0, 0)->text, "1,5");
}

// Before Commit the live model keeps two types and the edit tables have no rows; after it, hour 23
// of the edit tables holds one row per type, three in all.
TEST_F(OptionsEditorTest, NothingReachesTheRunningModelBeforeCommit) {
  editor.Values().alarm = true;
  editor.SetCell(TariffColumn::Length, 0, "30");
  ASSERT_TRUE(editor.AddType("C"));
  EXPECT_FALSE(live.alarm);
  EXPECT_EQ(live.typeNames.size(), 2U);
  EXPECT_EQ(tariff.EditImpulseLengths.Count(0), 0);

  ASSERT_TRUE(editor.Validate());
  editor.Commit();
  EXPECT_TRUE(live.alarm);
  EXPECT_EQ(live.typeNames, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(tariff.EditImpulseLengths.Count(23), 3);
  EXPECT_EQ(tariff.EditImpulseLengths.Cell(0, 0)->text, "30");
  // The live tables (what a count charges by) wait for the reload.
  EXPECT_EQ(tariff.ImpulseLengths.Cell(0, 0)->text, "60");
}

// Show rebuilds everything from the live model and tariff, including the shown type, which goes
// back to 0.
TEST_F(OptionsEditorTest, ShowingAgainDropsWhatWasNotAccepted) {
  editor.SetCell(TariffColumn::Length, 0, "30");
  editor.AddType("C");
  editor.Numbers().alarm = "99";
  editor.Show();
  EXPECT_EQ(editor.TypeNames().size(), 2U);
  EXPECT_EQ(editor.Cell(TariffColumn::Length, 0), "60");
  EXPECT_EQ(editor.Numbers().alarm, "5");
  EXPECT_EQ(editor.Numbers().impulseCost, "0,25");
  EXPECT_EQ(editor.ShownType(), 0);
}

// shownBefore is passed to ShowType; -1 also empties the live type list first, so the add starts
// from no types.
struct AddCase {
  const char* name;
  int shownBefore;  // -1: the list is empty before
  const char* typed;
  bool added;
  const char* stored;
  const char* length;  // the new type's hour 0
  const char* price;
};

// Names are cut to 20 characters counted as characters, not bytes. The 25-letter name keeps its
// first 20, and the accented name keeps 20 letters, dropping "Ž!". An empty name is refused and
// changes nothing.
TEST_F(OptionsEditorTest, AddingATypeCutsItsNameAndCopiesTheShownType) {
  const AddCase cases[] = {
      {"copy of B", 1, "Nova", true, "Nova", "120", "0,20"},
      {"copy of A, 25 characters", 0, "ABCDEFGHIJKLMNOPQRSTUVWXY", true, "ABCDEFGHIJKLMNOPQRST",
       "60", "0,10"},
      {"characters, not bytes", 0, "Međugradska noćna ČŠŽ!", true, "Međugradska noćna ČŠ", "60",
       "0,10"},
      {"empty name", 0, "", false, nullptr, nullptr, nullptr},
      {"first type", -1, "Prva", true, "Prva", "60", "0"},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.name);
    // live is not restored afterwards, so this case must stay last.
    if (c.shownBefore < 0) live.SetTypeNames({});
    editor.Show();
    editor.ShowType(c.shownBefore);
    const std::size_t before = editor.TypeNames().size();
    EXPECT_EQ(editor.AddType(c.typed), c.added);
    if (!c.added) {
      EXPECT_EQ(editor.TypeNames().size(), before);
      continue;
    }
    EXPECT_EQ(editor.TypeNames().back(), c.stored);
    // The added type becomes the shown one, the last index.
    EXPECT_EQ(editor.ShownType(), editor.TypeCount() - 1);
    for (int slot : {0, 23}) {
      EXPECT_EQ(editor.Cell(TariffColumn::Length, slot), c.length);
      EXPECT_EQ(editor.Cell(TariffColumn::Price, slot), c.price);
    }
  }
}

// The question goes out before anything is deleted, and a false answer keeps both types. After a
// delete the first remaining type is shown; deleting the last type leaves nothing shown (-1) and
// empty cells.
TEST_F(OptionsEditorTest, DeletingATypeAsksAndShowsTheFirst) {
  editor.ShowType(1);
  messages.QueueAnswer(false);
  EXPECT_FALSE(editor.DeleteShownType());
  EXPECT_EQ(editor.TypeCount(), 2);
  ASSERT_EQ(messages.questions.size(), 1U);
  EXPECT_EQ(messages.questions[0], " Da li ste sigurni da želite obrisati ovu vezu?");

  editor.ShowType(0);
  messages.QueueAnswer(true);
  EXPECT_TRUE(editor.DeleteShownType());
  EXPECT_EQ(editor.TypeNames(), std::vector<std::string>{"B"});
  EXPECT_EQ(editor.ShownType(), 0);
  EXPECT_EQ(editor.Cell(TariffColumn::Length, 0), "120");

  messages.QueueAnswer(true);
  EXPECT_TRUE(editor.DeleteShownType());
  EXPECT_EQ(editor.ShownType(), -1);
  EXPECT_EQ(editor.Cell(TariffColumn::Length, 0), "");
  // Nothing shown: nothing to delete and nothing asked.
  EXPECT_FALSE(editor.DeleteShownType());
  // Three questions: the refused one and the two accepted; the call with nothing shown adds none.
  EXPECT_EQ(messages.questions.size(), 3U);
  // With no type at all the accept checks have nothing to refuse.
  EXPECT_TRUE(editor.Validate());
  // Committing an empty list empties the live names and leaves the edit tables without rows.
  editor.Commit();
  EXPECT_TRUE(live.typeNames.empty());
  EXPECT_EQ(tariff.EditImpulseLengths.Count(0), 0);
}

// Turning one detection on turns the other off; turning one off leaves both off rather than
// switching to the other.
TEST_F(OptionsEditorTest, DetectionModesExcludeEachOtherButMayBothBeOff) {
  editor.SetDetectTapi(true);
  EXPECT_TRUE(editor.Values().detectTapi);
  EXPECT_FALSE(editor.Values().detectDialUp);
  editor.SetDetectDialUp(true);
  EXPECT_FALSE(editor.Values().detectTapi);
  editor.SetDetectDialUp(false);
  EXPECT_FALSE(editor.Values().detectTapi);
  EXPECT_FALSE(editor.Values().detectDialUp);
}

TEST_F(OptionsEditorTest, TransparencyStaysInItsRange) {
  // Values are held to 10..100: 5 becomes 10 and 130 becomes 100. The text shows the last value
  // with a percent sign.
  for (const auto& [set, kept] : {std::pair{5, 10}, {55, 55}, {130, 100}}) {
    editor.SetTransparency(set);
    EXPECT_EQ(editor.Values().transparency, kept);
  }
  EXPECT_EQ(editor.Values().TransparencyText(), "100%");
}

// The box shows only the file name of the path. Emptying it clears the path, typing other text
// leaves the path as it was, and choosing a file sets the full path.
TEST_F(OptionsEditorTest, AProgramIsClearedByEmptyingItsBoxOnly) {
  live.programs[2] = "/usr/bin/firefox";
  live.programs[3] = "/usr/bin/mutt";
  editor.Show();
  EXPECT_EQ(editor.ProgramText(2), "firefox");
  editor.ProgramEdited(2, "");
  editor.ProgramEdited(3, "other");
  editor.ChooseProgram(0, "/opt/x/ftp");
  EXPECT_EQ(editor.ProgramText(0), "ftp");
  EXPECT_EQ(editor.Values().programs[2], "");
  EXPECT_EQ(editor.Values().programs[3], "/usr/bin/mutt");
}

// Playing a slot with no file plays nothing. Choosing a file ticks the slot's box, stores the full
// path and shows just the file name.
TEST_F(OptionsEditorTest, AChosenSoundTicksItsBoxAndPlaysWhenItHasAFile) {
  editor.PlaySound(SoundSlot::Disconnect);
  EXPECT_TRUE(sound.played.empty());
  editor.ChooseSound(SoundSlot::Disconnect, "/s/bye.wav");
  editor.ChooseSound(SoundSlot::PartImpulseEnd, "/s/end.wav");
  EXPECT_TRUE(editor.Values().disconnectSound.checked);
  EXPECT_TRUE(editor.Values().partImpulse.checked);
  EXPECT_EQ(editor.Values().partImpulseEndPath, "/s/end.wav");
  EXPECT_EQ(editor.SoundFileName(SoundSlot::PartImpulseEnd), "end.wav");
  editor.PlaySound(SoundSlot::Disconnect);
  EXPECT_EQ(sound.played, std::vector<std::string>{"/s/bye.wav"});
}

// Two fixed languages; records each directory it is pointed at and each index selected. current -1
// means no language is in use.
class FakeCatalog final : public LanguageCatalog {
 public:
  void SetDirectory(const std::string& directory) override { directories.push_back(directory); }
  int Count() const override { return 2; }
  std::string Name(int i) const override { return i == 0 ? "Hrvatski" : "English"; }
  std::string Author(int) const override { return "T"; }
  std::string Description(int i) const override { return "about " + Name(i); }
  void Select(int index) override { selected.push_back(index); }
  int Current() const override { return current; }
  int current = -1;
  std::vector<std::string> directories;
  std::vector<int> selected;
};

// Fill reloads rather than appends: called twice, it points the catalog at the directory twice yet
// keeps two rows. With no language in use the first row is selected, so its description shows.
TEST(LanguageTabTest, ListsDescribesAndSetsTheLanguages) {
  FakeCatalog catalog;
  LanguageTab tab(&catalog, "/p/Lng/");
  tab.Fill();
  tab.Fill();
  EXPECT_EQ(catalog.directories, (std::vector<std::string>{"/p/Lng/", "/p/Lng/"}));
  ASSERT_EQ(tab.Rows().size(), 2U);
  EXPECT_EQ(tab.Rows()[1].name, "English");
  EXPECT_EQ(tab.Description(), "about Hrvatski");
  tab.SelectRow(1);
  EXPECT_EQ(tab.Description(), "about English");
  EXPECT_TRUE(tab.SetSelectedLanguage());
  EXPECT_EQ(catalog.selected, std::vector<int>{1});
  // The language in use is the one selected when the list is read.
  catalog.current = 1;
  tab.Fill();
  EXPECT_EQ(tab.SelectedRow(), 1);
}

// With no catalog, Fill yields no rows and no selection, and setting a language reports failure.
TEST(LanguageTabTest, WithoutALibraryTheListIsEmptyAndNothingIsSet) {
  LanguageTab tab(nullptr, "/p/Lng/");
  tab.Fill();
  EXPECT_TRUE(tab.Rows().empty());
  EXPECT_EQ(tab.SelectedRow(), -1);
  EXPECT_FALSE(tab.SetSelectedLanguage());
}

}  // namespace
}  // namespace tarimetar
