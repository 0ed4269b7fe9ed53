#pragma once

#include "app/options/language_tab.h"

namespace tarimetar {

class LanguageLibrary;

// The tab "Jezik" over the bound language library; the description is read
// from the language's file.
class LibraryCatalog final : public LanguageCatalog {
 public:
  explicit LibraryCatalog(LanguageLibrary& library) : library_(library) {}

  void SetDirectory(const std::string& directory) override;
  int Count() const override;
  std::string Name(int index) const override;
  std::string Author(int index) const override;
  std::string Description(int index) const override;
  void Select(int index) override;

 private:
  LanguageLibrary& library_;
};

}  // namespace tarimetar
