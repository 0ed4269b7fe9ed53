#pragma once

#include <string>
#include <string_view>

#include "platform/linux/lang_binding.h"

// The statistics viewer's access to the language library liblang.so through
// its plain entry points. Without the library (or with one that lacks an
// entry point) every lookup answers its built-in default and the language
// list is empty.
namespace tarimetar {

class TLangDll {
 public:
  // Unbound.
  TLangDll() = default;
  // Binds programDirectory + "liblang.so" (an absolute directory; anything
  // else stays unbound), with all its entry points or none.
  explicit TLangDll(const std::string& programDirectory) { library_.Bind(programDirectory); }

  bool IsBound() const { return library_.IsBound(); }

  void SetDirectory(std::string_view directory) { library_.SetDirectory(directory); }
  void SetLanguage(int index) { library_.SetLanguage(index); }
  // The language's text, or fallback when unbound or the text is empty.
  std::string GetLangString(std::string_view key, std::string_view fallback) const;
  int GetNumOfLanguages() const { return library_.LanguageCount(); }
  std::string GetLanguageName(int index) const { return library_.LanguageName(index); }
  std::string GetLanguageAuthor(int index) const { return library_.LanguageAuthor(index); }
  std::string GetLanguageFile(int index) const { return library_.LanguageFile(index); }

 private:
  LangLibraryBinding library_;
};

}  // namespace tarimetar
