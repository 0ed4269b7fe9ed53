#pragma once

#include <string>
#include <string_view>

// The statistics viewer's binding of the language library liblang.so through
// its plain entry points. Without the library (or with one that lacks an
// entry point) every lookup answers its built-in default and the language
// list is empty.
namespace tarimetar {

class TLangDll {
 public:
  // Unbound.
  TLangDll() = default;
  // Binds programDirectory + "liblang.so" (an absolute directory; anything
  // else stays unbound), with all seven entry points or none.
  explicit TLangDll(const std::string& programDirectory);
  ~TLangDll();
  TLangDll(const TLangDll&) = delete;
  TLangDll& operator=(const TLangDll&) = delete;

  bool IsBound() const { return handle_ != nullptr; }

  void SetDirectory(std::string_view directory);
  void SetLanguage(int index);
  // The language's text, or fallback when unbound or the text is empty.
  std::string GetLangString(std::string_view key, std::string_view fallback) const;
  int GetNumOfLanguages() const;
  std::string GetLanguageName(int index) const;
  std::string GetLanguageAuthor(int index) const;
  std::string GetLanguageFile(int index) const;

 private:
  using TextFn = const char* (*)(const char*);
  using IndexTextFn = const char* (*)(int);

  bool Resolve();
  void Release();
  static std::string TextOf(const char* answer) { return answer != nullptr ? answer : ""; }
  std::string IndexedText(IndexTextFn fn, int index) const;

  void* handle_ = nullptr;
  void (*setDirectory_)(const char*) = nullptr;
  void (*setLanguage_)(int) = nullptr;
  TextFn getLangString_ = nullptr;
  int (*getNumOfLanguages_)() = nullptr;
  IndexTextFn getLanguageName_ = nullptr;
  IndexTextFn getLanguageAuthor_ = nullptr;
  IndexTextFn getLanguageFile_ = nullptr;
};

}  // namespace tarimetar
