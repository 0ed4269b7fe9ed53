#include "gui/options/library_catalog.h"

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

}  // namespace tarimetar
