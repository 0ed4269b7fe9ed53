/*
 * Every method works on one shared AssociationList: AddSystemEntries rebuilds the rows from the
 * system's dial-up entries, SelectEntryRow turns a row's stored text indexes into rows of the two
 * type lists, and the setters write a chosen type row back as decimal text. The Connect command is
 * enabled while a rebuild appends rows and disabled when a removal leaves the list empty.
 */
#include "domain/dialup/association_editor.h"

#include <string>
#include <vector>

#include "common/decimal.h"
#include "domain/dialup/dialup_entries.h"

namespace tarimetar {
namespace {

// A stored index that names a row of a list with rowCount rows, else -1.
int RowOf(const std::string& storedIndex, int rowCount) {
  // Text that does not parse or falls outside 0 to rowCount-1 gives -1: with 3 rows, "3" selects
  // no row.
  const std::optional<int> index = ParseInteger(storedIndex);
  if (!index || *index < 0 || *index >= rowCount) return -1;
  return *index;
}

}  // namespace

AssociationEditor::AssociationEditor(AssociationList& list, DialupEntries& entries,
                                     CounterView& view)
    : list_(list), entries_(entries), view_(view) {}

void AssociationEditor::AddSystemEntries() {
  list_.Clear();
  std::vector<std::string> names;
  GetSystemEntries(entries_, names);
  for (const std::string& name : names) {
    // Set once per appended entry, so only when at least one system entry exists; with none,
    // Connect keeps its previous state although the list was just cleared.
    view_.SetEnabled(Command::Connect, true);
    const TarifIndexes indexes = GetTarifIndexes(entries_, name);
    if (indexes.workday == -1) {
      // Not an access number: a local call, "Gradska Veza" / "Gradska (vikend)".
      list_.Append(name, "0", "1");
    } else {
      // Both indexes are stored as decimal text, the form RowOf parses back.
      list_.Append(name, std::to_string(indexes.workday), std::to_string(indexes.weekend));
    }
  }
}

std::optional<TypeRowSelection> AssociationEditor::SelectEntryRow(int entryRow, int workdayRows,
                                                                  int weekendRows) const {
  if (!list_.IsRow(entryRow)) return std::nullopt;
  const auto row = static_cast<std::size_t>(entryRow);
  return TypeRowSelection{RowOf(list_.WorkdayTypeIndexes()[row], workdayRows),
                          RowOf(list_.WeekendTypeIndexes()[row], weekendRows)};
}

void AssociationEditor::SetWorkdayType(int entryRow, int workdayRow) {
  // A negative row means no type row is selected, so the stored index stays; an entryRow that is
  // not a row is ignored by the list.
  if (workdayRow < 0) return;
  list_.SetWorkday(entryRow, std::to_string(workdayRow));
}

void AssociationEditor::SetWeekendType(int entryRow, int weekendRow) {
  if (weekendRow < 0) return;
  list_.SetWeekend(entryRow, std::to_string(weekendRow));
}

void AssociationEditor::RemoveEntry(int entryRow) {
  list_.Remove(entryRow);
  // Checked even when entryRow was not a row and nothing was removed.
  if (list_.Empty()) view_.SetEnabled(Command::Connect, false);
}

}  // namespace tarimetar
