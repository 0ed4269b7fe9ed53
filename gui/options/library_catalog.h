#pragma once

#include "app/options/language_tab.h"

namespace tarimetar {

class LanguageLibrary;
class SettingsStore;

// The tab "Jezik" over the bound language library; the description is read
// from the language's file.
class LibraryCatalog final : public LanguageCatalog {
 public:
  // The language in use is the one whose file the settings name.
  LibraryCatalog(LanguageLibrary& library, const SettingsStore& store)
      : library_(library), store_(store) {}

  void SetDirectory(const std::string& directory) override;
  int Count() const override;
  std::string Name(int index) const override;
  std::string Author(int index) const override;
  std::string Description(int index) const override;
  void Select(int index) override;
  int Current() const override;

 private:
  LanguageLibrary& library_;
  const SettingsStore& store_;
};

}  // namespace tarimetar
