#pragma once

#include <optional>

#include "domain/counter_view.h"
#include "domain/dialup/association_list.h"
#include "domain/ports/dialup.h"

// The operations of the options dialog's tab "Vrste veza" on the
// association list, and its rebuild from the system's dial-up entries.
namespace tarimetar {

// Rows to select in the two type lists; -1 selects no row.
struct TypeRowSelection {
  int workdayRow = -1;
  int weekendRow = -1;
  bool operator==(const TypeRowSelection&) const = default;
};

class AssociationEditor {
 public:
  AssociationEditor(AssociationList& list, DialupEntries& entries, CounterView& view);

  // Replaces the rows with one per system entry,
  // typed by the access-number table, a local call when it has no match.
  void AddSystemEntries();

  // An entry row was selected: the rows the workday and the weekend type
  // lists select, given how many rows each
  // has; nullopt when entryRow is not a row.
  std::optional<TypeRowSelection> SelectEntryRow(int entryRow, int workdayRows,
                                                 int weekendRows) const;
  // A type row was selected while an entry row is selected (-1: none).
  void SetWorkdayType(int entryRow, int workdayRow);
  void SetWeekendType(int entryRow, int weekendRow);
  // Removes the selected entry row (-1: none).
  void RemoveEntry(int entryRow);

 private:
  AssociationList& list_;
  DialupEntries& entries_;
  CounterView& view_;
};

}  // namespace tarimetar
