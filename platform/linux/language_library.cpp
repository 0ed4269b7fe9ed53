#include "platform/linux/language_library.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "common/decimal.h"
#include "domain/settings.h"
#include "libs/lang/lang_api.h"
#include "libs/lang/lng_file.h"
#include "platform/linux/program_library.h"

namespace tarimetar {
namespace {

constexpr std::size_t kBufferSize = TM_LANG_BUFFER_SIZE;
constexpr std::string_view kLanguageDirValue = "LanguageDir";
constexpr std::string_view kLanguageFileValue = "LanguageFile";

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

std::string_view FirstNonEmptyEnv(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

}  // namespace

int LanguageIdFromLocale(std::string_view locale) {
  const auto language = locale.substr(0, locale.find_first_of("_.@"));
  return EqualIgnoringCase(language, "hr") ? kCroatianLanguageId : kOtherLanguageId;
}

int SystemDefaultLanguageId() {
  return LanguageIdFromLocale(FirstNonEmptyEnv({"LC_ALL", "LC_MESSAGES", "LANG"}));
}

LanguageLibrary::LanguageLibrary(SettingsStore& settings, Messages& messages, std::string programDirectory)
    : settings_(settings), messages_(messages), programDirectory_(std::move(programDirectory)) {
  if (!programDirectory_.empty() && programDirectory_.back() != '/') programDirectory_ += '/';
}

LanguageLibrary::~LanguageLibrary() { LangUnload(); }

void LanguageLibrary::LangLoad() { LangLoad(SystemDefaultLanguageId()); }

void LanguageLibrary::LangLoad(int systemLanguageId) {
  LangUnload();
  handle_ = OpenProgramLibrary(programDirectory_, TM_LANG_LIBRARY_FILE);
  if (handle_ == nullptr) return;
  if (!ResolveEntryPoints() || !TakeBuffers()) {
    messages_.Beep();
    LangUnload();
    return;
  }
  LangSelectAtStartup(systemLanguageId);
}

bool LanguageLibrary::ResolveEntryPoints() {
  // Every lookup runs, so the library is judged on all ten at once.
  const bool resolved[] = {
      ResolveEntryPoint(handle_, "DLL_DlphGetSendBuffer1", entry_.getSendBuffer1),
      ResolveEntryPoint(handle_, "DLL_DlphGetSendBuffer2", entry_.getSendBuffer2),
      ResolveEntryPoint(handle_, "DLL_DlphGetReceiveBuffer", entry_.getReceiveBuffer),
      ResolveEntryPoint(handle_, "DLL_DlphSetDirectory", entry_.setDirectory),
      ResolveEntryPoint(handle_, "DLL_DlphSetLanguage", entry_.setLanguage),
      ResolveEntryPoint(handle_, "DLL_DlphGetLangString", entry_.getLangString),
      ResolveEntryPoint(handle_, "DLL_DlphGetLanguageName", entry_.getLanguageName),
      ResolveEntryPoint(handle_, "DLL_DlphGetNumOfLanguages", entry_.getNumOfLanguages),
      ResolveEntryPoint(handle_, "DLL_DlphGetLanguageAuthor", entry_.getLanguageAuthor),
      ResolveEntryPoint(handle_, "DLL_DlphGetLanguageFile", entry_.getLanguageFile),
  };
  return std::all_of(std::begin(resolved), std::end(resolved), [](bool ok) { return ok; });
}

bool LanguageLibrary::TakeBuffers() {
  sendBuffer1_ = entry_.getSendBuffer1();
  char* sendBuffer2 = entry_.getSendBuffer2();
  receiveBuffer_ = entry_.getReceiveBuffer();
  // A library without its buffers is as unusable as one without an entry.
  if (sendBuffer1_ == nullptr || sendBuffer2 == nullptr || receiveBuffer_ == nullptr) return false;
  for (char* buffer : {sendBuffer1_, sendBuffer2, receiveBuffer_}) std::memset(buffer, 0, kBufferSize);
  return true;
}

void LanguageLibrary::LangUnload() {
  CloseProgramLibrary(handle_);
  entry_ = EntryPoints();
  sendBuffer1_ = nullptr;
  receiveBuffer_ = nullptr;
}

std::string LanguageLibrary::Call(RequestFn fn, std::string_view request) const {
  const auto fitting = Utf8Prefix(request, kBufferSize - 1);
  std::memcpy(sendBuffer1_, fitting.data(), fitting.size());
  sendBuffer1_[fitting.size()] = '\0';
  fn(sendBuffer1_);
  return std::string(receiveBuffer_, strnlen(receiveBuffer_, kBufferSize));
}

std::string LanguageLibrary::IndexedCall(RequestFn fn, int index) const {
  if (!IsBound()) return {};
  return Call(fn, std::to_string(index));
}

std::string LanguageLibrary::GetLangText(std::string_view key, std::string_view builtin) const {
  if (!IsBound()) return std::string(builtin);
  std::string text = Call(entry_.getLangString, key);
  return text.empty() ? std::string(builtin) : text;
}

void LanguageLibrary::LangSetDirectory(std::string_view dir) {
  if (!IsBound()) return;
  Call(entry_.setDirectory, dir);
  WriteTextSetting(settings_, kLanguageDirValue, dir);
}

void LanguageLibrary::LangSetLanguage(int index) {
  if (!IsBound()) return;
  IndexedCall(entry_.setLanguage, index);
  // An index the library does not list selects nothing; the stored choice
  // stays as it was instead of being emptied.
  const std::string file = LangGetFile(index);
  if (!file.empty()) WriteTextSetting(settings_, kLanguageFileValue, file);
}

std::string LanguageLibrary::LangGetName(int index) const { return IndexedCall(entry_.getLanguageName, index); }

std::string LanguageLibrary::LangGetAuthor(int index) const {
  return IndexedCall(entry_.getLanguageAuthor, index);
}

std::string LanguageLibrary::LangGetFile(int index) const { return IndexedCall(entry_.getLanguageFile, index); }

int LanguageLibrary::LangGetCount() const {
  if (!IsBound()) return 0;
  // A count that is not a number means no languages.
  return std::max(0, ParseInteger(Call(entry_.getNumOfLanguages, "")).value_or(0));
}

void LanguageLibrary::LangSelectAtStartup(int systemLanguageId) {
  std::string dir = ReadTextSetting(settings_, kLanguageDirValue, "");
  std::string wanted = ReadTextSetting(settings_, kLanguageFileValue, "");
  if (wanted.empty()) {
    dir = programDirectory_ + "Lng/";
    wanted = dir + (systemLanguageId == kCroatianLanguageId ? "croatian.lng" : "english.lng");
  }
  if (dir.empty()) return;
  LangSetDirectory(dir);
  // No break: with two matches the later one is selected last.
  const int count = LangGetCount();
  for (int i = 0; i < count; ++i) {
    if (EqualIgnoringCase(LangGetFile(i), wanted)) LangSetLanguage(i);
  }
}

std::string LangFontName(const TextSource& texts) { return texts.GetLangText("MAIN_FONT_NAME", "Arial"); }

int LangCharset(const TextSource& texts) {
  return ParseInteger(texts.GetLangText("DESC_CHARSET", "1")).value_or(1);
}

std::string LangHelpFile(const TextSource& texts) {
  return texts.GetLangText("DESC_LANGUAGE_HELP", "tarimetar.hlp");
}

}  // namespace tarimetar
