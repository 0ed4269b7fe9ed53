/*
 * Each mutator changes the three parallel vectors together and only then calls Changed, which runs
 * the listeners in the order they were added.
 */
#include "domain/dialup/association_list.h"

#include <algorithm>
#include <utility>

namespace tarimetar {

// Linear search with exact comparison; with duplicate names the earliest row wins.
std::optional<int> AssociationList::IndexOf(std::string_view entryName) const {
  const auto it = std::find(names_.begin(), names_.end(), entryName);
  if (it == names_.end()) return std::nullopt;
  return static_cast<int>(it - names_.begin());
}

// Listeners are told even when the list was already empty.
void AssociationList::Clear() {
  names_.clear();
  workday_.clear();
  weekend_.clear();
  Changed();
}

void AssociationList::Append(std::string entryName, std::string workdayIndex,
                             std::string weekendIndex) {
  names_.push_back(std::move(entryName));
  workday_.push_back(std::move(workdayIndex));
  weekend_.push_back(std::move(weekendIndex));
  Changed();
}

// Erasing at the same position in all three vectors keeps the rows aligned; a bad row returns
// before any listener runs.
bool AssociationList::Remove(int row) {
  if (!IsRow(row)) return false;
  names_.erase(names_.begin() + row);
  workday_.erase(workday_.begin() + row);
  weekend_.erase(weekend_.begin() + row);
  Changed();
  return true;
}

bool AssociationList::SetWorkday(int row, std::string index) {
  if (!IsRow(row)) return false;
  workday_[static_cast<std::size_t>(row)] = std::move(index);
  Changed();
  return true;
}

bool AssociationList::SetWeekend(int row, std::string index) {
  if (!IsRow(row)) return false;
  weekend_[static_cast<std::size_t>(row)] = std::move(index);
  Changed();
  return true;
}

void AssociationList::AddListener(Listener listener) {
  listeners_.push_back(std::move(listener));
}

// Listeners run synchronously inside the mutator, so they read the rows already changed.
void AssociationList::Changed() const {
  for (const Listener& listener : listeners_) listener();
}

}  // namespace tarimetar
