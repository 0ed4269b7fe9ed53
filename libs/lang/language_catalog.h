#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "libs/lang/lng_file.h"

// The state behind the language library's entry points: the languages of
// one directory and the texts of the selected language.
namespace tarimetar {

struct LanguageEntry {
  std::string file;  // the directory as given, then the file name
  std::string name;
  std::string author;
};

class LanguageCatalog {
 public:
  // Lists the *.lng files of dir (in byte order of their names). The
  // selected language stays selected: callers list the directory again
  // every time they show their language list. An empty dir lists nothing.
  void SetDirectory(std::string_view dir);
  // Selects a listed language; an index out of range changes nothing.
  void SetLanguage(int index);

  int Count() const { return static_cast<int>(languages_.size()); }
  // The listed language, or nothing for an index out of range.
  const LanguageEntry* At(int index) const;
  // The selected language's text for key (section "Texts", then section
  // "Language"); empty when none is selected or it has no text.
  std::string Lookup(std::string_view key) const;

 private:
  std::vector<LanguageEntry> languages_;
  std::optional<LngFile> selected_;
};

// A decimal language index, or -1 when the text is not one.
int ParseLanguageIndex(std::string_view text);

}  // namespace tarimetar
