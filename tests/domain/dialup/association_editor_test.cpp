/*
 * Tests the editor that keeps dial-up entry associations, where each row is an entry name with
 * workday and weekend type indexes stored as text. The fixture wires an AssociationList, fake
 * system dial-up entries and a CounterView into one AssociationEditor. A list listener copies the
 * names into connectDialogEntries, so each test can check the rows, the names the connect dialog
 * would list, and the Connect command's enabled state after each editor call.
 */
#include "domain/dialup/association_editor.h"

#include <gtest/gtest.h>

#include "platform/fakes/dialup_fakes.h"
#include "platform/fakes/fakes.h"

namespace tarimetar {
namespace {

using Row = std::tuple<std::string, std::string, std::string>;

// Zips the list's three parallel columns into one tuple per row, indexing each column by position
// up to Count, so a whole list can be compared in one expectation.
std::vector<Row> Rows(const AssociationList& list) {
  std::vector<Row> rows;
  for (int r = 0; r < list.Count(); ++r) {
    const auto i = static_cast<std::size_t>(r);
    rows.emplace_back(list.EntryNames()[i], list.WorkdayTypeIndexes()[i],
                      list.WeekendTypeIndexes()[i]);
  }
  return rows;
}

class AssociationEditorTest : public ::testing::Test {
 protected:
  // The listener runs on every list change, so connectDialogEntries always holds the names as of
  // the last change.
  AssociationEditorTest() {
    // The connect dialog's entry list follows the names.
    list.AddListener([this] { connectDialogEntries = list.EntryNames(); });
  }

  AssociationList list;
  FakeDialupEntries entries;
  CounterView view;
  AssociationEditor editor{list, entries, view};
  std::vector<std::string> connectDialogEntries;
};

// Rebuilding drops the manual row. The two entries whose numbers match no access rule (one of them
// empty) get 0 and 1, while GlobalNet's number gets 14 and 15.
TEST_F(AssociationEditorTest, RebuildReplacesRowsWithTheSystemEntriesTyped) {
  list.Append("Ručno", "5", "6");
  entries.AddLocal("Posao", "01 4567 890");
  entries.AddLocal("Kuća", "");
  entries.AddLocal("GlobalNet", "076222222");

  editor.AddSystemEntries();

  EXPECT_EQ(Rows(list), (std::vector<Row>{{"Posao", "0", "1"},
                                          {"Kuća", "0", "1"},
                                          {"GlobalNet", "14", "15"}}));
  EXPECT_EQ(connectDialogEntries, (std::vector<std::string>{"Posao", "Kuća", "GlobalNet"}));
  EXPECT_EQ(view.State().Of(Command::Connect).enabled, true);
}

// A rebuild that finds no entries clears the rows and the mirrored names but does not touch
// Connect: the false set beforehand is still there afterwards.
TEST_F(AssociationEditorTest, RebuildWithoutEntriesEmptiesTheListAndLeavesTheMenuItem) {
  list.Append("Ručno", "5", "6");
  view.SetEnabled(Command::Connect, false);
  editor.AddSystemEntries();
  EXPECT_TRUE(list.Empty());
  EXPECT_TRUE(connectDialogEntries.empty());
  EXPECT_EQ(view.State().Of(Command::Connect).enabled, false);
}

TEST_F(AssociationEditorTest, DeletingRemovesTheRowEverywhereAndTheLastOneDisablesDialing) {
  list.Append("A", "0", "1");
  list.Append("B", "4", "11");

  editor.RemoveEntry(-1);  // nothing selected
  EXPECT_EQ(list.Count(), 2);
  // Removing row 0 shifts B to index 0, which is why the next call removes 0 again. Connect stays
  // enabled while any row remains and is disabled when the last one goes.
  editor.RemoveEntry(0);
  EXPECT_EQ(Rows(list), (std::vector<Row>{{"B", "4", "11"}}));
  EXPECT_EQ(connectDialogEntries, (std::vector<std::string>{"B"}));
  EXPECT_EQ(view.State().Of(Command::Connect).enabled, true);

  editor.RemoveEntry(0);
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(view.State().Of(Command::Connect).enabled, false);
}

TEST_F(AssociationEditorTest, SelectingAnEntrySelectsItsStoredTypesWhenTheyAreRows) {
  list.Append("A", "4", "11");
  list.Append("B", "35", "-1");
  list.Append("C", "x", "2");

  // With 35 passed for both bounds, a stored 35 maps to -1 just like a stored -1 or the
  // non-numeric x. A row index outside the list gives no selection at all.
  EXPECT_EQ(editor.SelectEntryRow(0, 35, 35), (TypeRowSelection{4, 11}));
  EXPECT_EQ(editor.SelectEntryRow(1, 35, 35), (TypeRowSelection{-1, -1}));
  EXPECT_EQ(editor.SelectEntryRow(2, 35, 35), (TypeRowSelection{-1, 2}));
  EXPECT_EQ(editor.SelectEntryRow(3, 35, 35), std::nullopt);
  EXPECT_EQ(editor.SelectEntryRow(-1, 35, 35), std::nullopt);
}

TEST_F(AssociationEditorTest, SelectingATypeStoresItForTheSelectedEntryOnly) {
  list.Append("A", "0", "1");
  // A value is written only when both the entry index and the type are 0 or more. The two calls
  // with -1 leave A's 9 in place.
  editor.SetWorkdayType(0, 9);
  editor.SetWeekendType(0, 12);
  editor.SetWorkdayType(-1, 3);  // no entry selected
  editor.SetWorkdayType(0, -1);  // no type selected
  EXPECT_EQ(Rows(list), (std::vector<Row>{{"A", "9", "12"}}));
}

}  // namespace
}  // namespace tarimetar
