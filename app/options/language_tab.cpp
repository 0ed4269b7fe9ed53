/*
 * Lists the languages the catalog finds in the directory and tracks the selected row and its
 * description. Without a catalog the list stays empty and nothing is selected.
 */
#include "app/options/language_tab.h"

#include <utility>

namespace tarimetar {

LanguageTab::LanguageTab(LanguageCatalog* catalog, std::string directory)
    : catalog_(catalog), directory_(std::move(directory)) {}

void LanguageTab::Fill() {
  rows_.clear();
  if (catalog_ != nullptr) {
    catalog_->SetDirectory(directory_);
    for (int i = 0; i < catalog_->Count(); ++i) {
      rows_.push_back({catalog_->Name(i), catalog_->Author(i)});
    }
  }
  const int current = catalog_ != nullptr ? catalog_->Current() : -1;
  // A catalog whose current language is not in the list (-1) selects the first row.
  SelectRow(current >= 0 ? current : (rows_.empty() ? -1 : 0));
}

void LanguageTab::SelectRow(int row) {
  selected_ = row >= 0 && row < static_cast<int>(rows_.size()) ? row : -1;
  description_ = selected_ >= 0 ? catalog_->Description(selected_) : std::string();
}

bool LanguageTab::SetSelectedLanguage() {
  if (selected_ < 0) return false;
  catalog_->Select(selected_);
  return true;
}

}  // namespace tarimetar
