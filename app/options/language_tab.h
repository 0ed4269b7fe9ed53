#pragma once

#include <string>
#include <vector>

// The options dialog's tab "Jezik": the languages the language library finds
// in the program's language directory, their descriptions, and the choice.
namespace tarimetar {

// The language library as the tab uses it. Without a library every answer is
// empty and choosing does nothing.
class LanguageCatalog {
 public:
  virtual ~LanguageCatalog() = default;
  // Also stored as the language directory.
  virtual void SetDirectory(const std::string& directory) = 0;
  virtual int Count() const = 0;
  virtual std::string Name(int index) const = 0;
  virtual std::string Author(int index) const = 0;
  // The language file's description text; empty when it has none.
  virtual std::string Description(int index) const = 0;
  // Selects the language and stores its file.
  virtual void Select(int index) = 0;
  // The language in use; -1 when none of the list is.
  virtual int Current() const = 0;
};

struct LanguageRow {
  std::string name;
  std::string author;
};

class LanguageTab {
 public:
  // catalog may be null (no language library); directory with a trailing '/'.
  LanguageTab(LanguageCatalog* catalog, std::string directory);

  // The list is read again: the directory is set and stored every time. The
  // language in use is selected, else the first.
  void Fill();
  const std::vector<LanguageRow>& Rows() const { return rows_; }
  // -1 when no row is selected.
  int SelectedRow() const { return selected_; }
  void SelectRow(int row);
  const std::string& Description() const { return description_; }
  // "Postavi jezik": false when no language row is selected (nothing set).
  bool SetSelectedLanguage();

 private:
  LanguageCatalog* catalog_;
  std::string directory_;
  std::vector<LanguageRow> rows_;
  int selected_ = -1;
  std::string description_;
};

}  // namespace tarimetar
