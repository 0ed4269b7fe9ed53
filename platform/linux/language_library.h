#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "domain/ports/messages.h"
#include "domain/ports/settings_store.h"
#include "domain/ports/text_source.h"
#include "platform/linux/lang_binding.h"

// The counter's texts from the language library liblang.so (through its
// buffer entry points) and its language choice, stored as "LanguageDir" and
// "LanguageFile" in the settings.
namespace tarimetar {

// Windows language identifier of Croatian, the one the start-up choice asks
// about.
inline constexpr int kCroatianLanguageId = 1050;
// What SystemDefaultLanguageId answers for any other language.
inline constexpr int kOtherLanguageId = 1033;

// The system's language from the locale environment: the first non-empty of
// LC_ALL, LC_MESSAGES and LANG; its language part (before '_', '.' or '@')
// "hr" stands for Croatian.
int SystemDefaultLanguageId();
int LanguageIdFromLocale(std::string_view locale);

class LanguageLibrary final : public TextSource {
 public:
  // programDirectory: the counter's absolute directory with a trailing '/';
  // the library is bound from there only and Lng/ lies there.
  LanguageLibrary(SettingsStore& settings, Messages& messages, std::string programDirectory);
  ~LanguageLibrary() override;
  LanguageLibrary(const LanguageLibrary&) = delete;
  LanguageLibrary& operator=(const LanguageLibrary&) = delete;

  // Binds programDirectory + "liblang.so" with all its entry points, or
  // stays unbound (one beep when the library lacks an entry point), then
  // picks the language for the system's language (LangSelectAtStartup).
  void LangLoad();
  void LangLoad(int systemLanguageId);
  void LangUnload();
  bool IsBound() const { return library_.IsBound(); }

  // The language's text for key, or builtin when unbound or it has none.
  std::string GetLangText(std::string_view key, std::string_view builtin) const override;

  // Both do nothing when unbound; they store "LanguageDir" / "LanguageFile".
  void LangSetDirectory(std::string_view dir);
  void LangSetLanguage(int index);
  // Empty, or 0, when unbound.
  std::string LangGetName(int index) const;
  std::string LangGetAuthor(int index) const;
  std::string LangGetFile(int index) const;
  int LangGetCount() const;

  // Selects the stored language, or on first start the one for the system's
  // language from the program's Lng/ directory.
  void LangSelectAtStartup(int systemLanguageId);

 private:
  std::string IndexedCall(LangRequest request, int index) const;

  SettingsStore& settings_;
  Messages& messages_;
  std::string programDirectory_;
  LangLibraryBinding library_;
};

// The font and help keys every form applies with its captions.
std::string LangFontName(const TextSource& texts);
// The character set: the whole number of "DESC_CHARSET", 1 when it is none.
int LangCharset(const TextSource& texts);
// The counter's help file name, relative to the program directory.
std::string LangHelpFile(const TextSource& texts);

}  // namespace tarimetar
