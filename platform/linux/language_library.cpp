/*
 * Gives the program its texts and language choice through LangLibraryBinding, and derives the
 * system language from the locale environment. LangLoad binds the library from the program
 * directory and beeps for an incomplete one. On success it runs LangSelectAtStartup, which sets
 * the language directory and selects the language whose file matches the stored or default choice.
 * Queries go through the buffer requests, with indexes sent as decimal text. The setters ask the
 * library first and then write LanguageDir or LanguageFile to the settings.
 */
#include "platform/linux/language_library.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "common/decimal.h"
#include "domain/settings.h"

namespace tarimetar {
namespace {

constexpr std::string_view kLanguageDirValue = "LanguageDir";
constexpr std::string_view kLanguageFileValue = "LanguageFile";

// Only ASCII A to Z are folded; every other byte, UTF-8 included, is compared as is.
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

std::string_view FirstNonEmptyEnv(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so an LC_ALL set to empty falls through to LC_MESSAGES.
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

}  // namespace

int LanguageIdFromLocale(std::string_view locale) {
  // For example "hr_HR.UTF-8" gives "hr". With no separator the whole string is kept, so "C" or an
  // empty locale gives kOtherLanguageId.
  const auto language = locale.substr(0, locale.find_first_of("_.@"));
  return EqualIgnoringCase(language, "hr") ? kCroatianLanguageId : kOtherLanguageId;
}

int SystemDefaultLanguageId() {
  return LanguageIdFromLocale(FirstNonEmptyEnv({"LC_ALL", "LC_MESSAGES", "LANG"}));
}

LanguageLibrary::LanguageLibrary(SettingsStore& settings, Messages& messages, std::string programDirectory)
    : settings_(settings), messages_(messages), programDirectory_(std::move(programDirectory)) {
  // The trailing '/' lets the directory be joined directly with a file name, as Bind and the Lng/
  // path do; an empty directory stays empty.
  if (!programDirectory_.empty() && programDirectory_.back() != '/') programDirectory_ += '/';
}

LanguageLibrary::~LanguageLibrary() { LangUnload(); }

void LanguageLibrary::LangLoad() { LangLoad(SystemDefaultLanguageId()); }

void LanguageLibrary::LangLoad(int systemLanguageId) {
  LangUnload();
  const LangBindResult bound = library_.Bind(programDirectory_);
  // A missing library stays silent; only an incomplete one beeps.
  if (bound == LangBindResult::Incomplete) messages_.Beep();
  if (bound == LangBindResult::Bound) LangSelectAtStartup(systemLanguageId);
}

void LanguageLibrary::LangUnload() { library_.Unbind(); }

std::string LanguageLibrary::IndexedCall(LangRequest request, int index) const {
  return library_.Ask(request, std::to_string(index));
}

std::string LanguageLibrary::GetLangText(std::string_view key, std::string_view builtin) const {
  if (!IsBound()) return std::string(builtin);
  std::string text = library_.Ask(LangRequest::LangString, key);
  // An empty answer counts as no text, so the built-in text is used.
  return text.empty() ? std::string(builtin) : text;
}

void LanguageLibrary::LangSetDirectory(std::string_view dir) {
  if (!IsBound()) return;
  library_.Ask(LangRequest::SetDirectory, dir);
  // The setting is written after the request whatever the library made of the directory.
  WriteTextSetting(settings_, kLanguageDirValue, dir);
}

void LanguageLibrary::LangSetLanguage(int index) {
  if (!IsBound()) return;
  IndexedCall(LangRequest::SetLanguage, index);
  // An index the library does not list selects nothing; the stored choice
  // stays as it was instead of being emptied.
  const std::string file = LangGetFile(index);
  if (!file.empty()) WriteTextSetting(settings_, kLanguageFileValue, file);
}

std::string LanguageLibrary::LangGetName(int index) const { return IndexedCall(LangRequest::LanguageName, index); }

std::string LanguageLibrary::LangGetAuthor(int index) const {
  return IndexedCall(LangRequest::LanguageAuthor, index);
}

std::string LanguageLibrary::LangGetFile(int index) const { return IndexedCall(LangRequest::LanguageFile, index); }

int LanguageLibrary::LangGetCount() const {
  if (!IsBound()) return 0;
  // A count that is not a number means no languages.
  return std::max(0, ParseInteger(library_.Ask(LangRequest::LanguageCount, "")).value_or(0));
}

void LanguageLibrary::LangSelectAtStartup(int systemLanguageId) {
  std::string dir = ReadTextSetting(settings_, kLanguageDirValue, "");
  std::string wanted = ReadTextSetting(settings_, kLanguageFileValue, "");
  if (wanted.empty()) {
    // With no stored file the stored directory is replaced too: for a program directory "/p/" and
    // Croatian this gives dir "/p/Lng/" and "/p/Lng/croatian.lng".
    dir = programDirectory_ + "Lng/";
    wanted = dir + (systemLanguageId == kCroatianLanguageId ? "croatian.lng" : "english.lng");
  }
  // A stored file without a stored directory selects nothing.
  if (dir.empty()) return;
  LangSetDirectory(dir);
  // No break: with two matches the later one is selected last.
  const int count = LangGetCount();
  for (int i = 0; i < count; ++i) {
    // The library's file name must equal the wanted path as a whole, differing at most in ASCII
    // case.
    if (EqualIgnoringCase(LangGetFile(i), wanted)) LangSetLanguage(i);
  }
}

std::string LangFontName(const TextSource& texts) { return texts.GetLangText("MAIN_FONT_NAME", "Arial"); }

int LangCharset(const TextSource& texts) {
  // Text that is not a whole number gives 1, the same as the built-in value.
  return ParseInteger(texts.GetLangText("DESC_CHARSET", "1")).value_or(1);
}

std::string LangHelpFile(const TextSource& texts) {
  return texts.GetLangText("DESC_LANGUAGE_HELP", "Help/tarimetar.html");
}

}  // namespace tarimetar
