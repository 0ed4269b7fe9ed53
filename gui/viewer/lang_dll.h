#pragma once

#include <string>
#include <string_view>

#include "app/viewer/viewer_language.h"
#include "platform/linux/lang_binding.h"

// The statistics viewer's access to the language library liblang.so through
// its plain entry points. Without the library (or with one that lacks an
// entry point) every lookup answers its built-in default and the language
// list is empty.
namespace tarimetar {

class TLangDll final : public ViewerLanguage {
 public:
  // Unbound.
  TLangDll() = default;
  // Binds programDirectory + "liblang.so" (an absolute directory; anything
  // else stays unbound), with all its entry points or none.
  explicit TLangDll(const std::string& programDirectory) { library_.Bind(programDirectory); }

  bool IsBound() const { return library_.IsBound(); }

  void SetDirectory(std::string_view directory) override { library_.SetDirectory(directory); }
  void SetLanguage(int index) override { library_.SetLanguage(index); }
  // The language's text, or fallback when unbound or the text is empty.
  std::string GetLangString(std::string_view key, std::string_view fallback) const override;
  int GetNumOfLanguages() const override { return library_.LanguageCount(); }
  std::string GetLanguageName(int index) const override { return library_.LanguageName(index); }
  std::string GetLanguageAuthor(int index) const override {
    return library_.LanguageAuthor(index);
  }
  std::string GetLanguageFile(int index) const override { return library_.LanguageFile(index); }

 private:
  LangLibraryBinding library_;
};

}  // namespace tarimetar
