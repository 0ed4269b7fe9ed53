#include "gui/viewer/lang_dll.h"

#include <algorithm>

#include "libs/lang/lang_api.h"
#include "platform/linux/program_library.h"

namespace tarimetar {
TLangDll::TLangDll(const std::string& programDirectory) {
  handle_ = OpenProgramLibrary(programDirectory, TM_LANG_LIBRARY_FILE);
  if (handle_ != nullptr && !Resolve()) Release();
}

TLangDll::~TLangDll() { Release(); }

bool TLangDll::Resolve() {
  const bool resolved[] = {
      ResolveEntryPoint(handle_, "DLL_SetDirectory", setDirectory_),
      ResolveEntryPoint(handle_, "DLL_SetLanguage", setLanguage_),
      ResolveEntryPoint(handle_, "DLL_GetLangString", getLangString_),
      ResolveEntryPoint(handle_, "DLL_GetNumOfLanguages", getNumOfLanguages_),
      ResolveEntryPoint(handle_, "DLL_GetLanguageName", getLanguageName_),
      ResolveEntryPoint(handle_, "DLL_GetLanguageAuthor", getLanguageAuthor_),
      ResolveEntryPoint(handle_, "DLL_GetLanguageFile", getLanguageFile_),
  };
  return std::all_of(std::begin(resolved), std::end(resolved), [](bool ok) { return ok; });
}

void TLangDll::Release() {
  CloseProgramLibrary(handle_);
  setDirectory_ = nullptr;
  setLanguage_ = nullptr;
  getLangString_ = nullptr;
  getNumOfLanguages_ = nullptr;
  getLanguageName_ = nullptr;
  getLanguageAuthor_ = nullptr;
  getLanguageFile_ = nullptr;
}

void TLangDll::SetDirectory(std::string_view directory) {
  if (IsBound()) setDirectory_(std::string(directory).c_str());
}

void TLangDll::SetLanguage(int index) {
  if (IsBound()) setLanguage_(index);
}

std::string TLangDll::GetLangString(std::string_view key, std::string_view fallback) const {
  if (!IsBound()) return std::string(fallback);
  std::string text = TextOf(getLangString_(std::string(key).c_str()));
  return text.empty() ? std::string(fallback) : text;
}

int TLangDll::GetNumOfLanguages() const { return IsBound() ? std::max(0, getNumOfLanguages_()) : 0; }

std::string TLangDll::IndexedText(IndexTextFn fn, int index) const {
  return IsBound() ? TextOf(fn(index)) : std::string();
}

std::string TLangDll::GetLanguageName(int index) const { return IndexedText(getLanguageName_, index); }

std::string TLangDll::GetLanguageAuthor(int index) const { return IndexedText(getLanguageAuthor_, index); }

std::string TLangDll::GetLanguageFile(int index) const { return IndexedText(getLanguageFile_, index); }

}  // namespace tarimetar
