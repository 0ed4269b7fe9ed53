#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The association list: rows of (dial-up entry name, workday type index,
// weekend type index), the indexes being 0-based positions in the
// connection types, held as decimal text. The three columns are parallel
// lists that always keep the same length and order; the connect dialog's
// entry list follows the names through a listener.
namespace tarimetar {

class AssociationList {
 public:
  using Listener = std::function<void()>;

  int Count() const { return static_cast<int>(names_.size()); }
  bool Empty() const { return names_.empty(); }
  bool IsRow(int row) const { return row >= 0 && row < Count(); }

  const std::vector<std::string>& EntryNames() const { return names_; }
  const std::vector<std::string>& WorkdayTypeIndexes() const { return workday_; }
  const std::vector<std::string>& WeekendTypeIndexes() const { return weekend_; }

  // The first row holding exactly this entry name.
  std::optional<int> IndexOf(std::string_view entryName) const;

  void Clear();
  void Append(std::string entryName, std::string workdayIndex, std::string weekendIndex);
  // Each returns false and changes nothing when the row does not exist.
  bool Remove(int row);
  bool SetWorkday(int row, std::string index);
  bool SetWeekend(int row, std::string index);

  // Called after every change of the rows.
  void AddListener(Listener listener);

 private:
  void Changed() const;

  std::vector<std::string> names_;
  std::vector<std::string> workday_;
  std::vector<std::string> weekend_;
  std::vector<Listener> listeners_;
};

}  // namespace tarimetar
