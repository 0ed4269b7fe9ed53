/*
 * Adapts a LanguageLibrary to the LanguageCatalog interface, forwarding each call by index. The
 * description is read from the language's file. The current language is found by matching the
 * LanguageFile setting against each language's file.
 */
#include "gui/options/library_catalog.h"

#include <QString>

#include "domain/settings.h"
#include "libs/lang/lng_file.h"
#include "platform/linux/language_library.h"

namespace tarimetar {

void LibraryCatalog::SetDirectory(const std::string& directory) {
  library_.LangSetDirectory(directory);
}

int LibraryCatalog::Count() const { return library_.LangGetCount(); }
std::string LibraryCatalog::Name(int index) const { return library_.LangGetName(index); }
std::string LibraryCatalog::Author(int index) const { return library_.LangGetAuthor(index); }

std::string LibraryCatalog::Description(int index) const {
  const std::string file = library_.LangGetFile(index);
  return file.empty() ? std::string() : ReadLanguageDescription(file);
}

void LibraryCatalog::Select(int index) { library_.LangSetLanguage(index); }

int LibraryCatalog::Current() const {
  const QString file = QString::fromStdString(ReadTextSetting(store_, "LanguageFile", ""));
  // -1 means no language: either nothing is stored, or no file matches when compared without
  // regard to case.
  if (file.isEmpty()) return -1;
  for (int i = 0; i < Count(); ++i) {
    if (file.compare(QString::fromStdString(library_.LangGetFile(i)), Qt::CaseInsensitive) == 0) {
      return i;
    }
  }
  return -1;
}

}  // namespace tarimetar
