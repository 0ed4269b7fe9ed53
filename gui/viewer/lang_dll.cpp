/*
 * Looks up a key's text in the library; an empty answer becomes the fallback.
 */
#include "gui/viewer/lang_dll.h"

namespace tarimetar {

std::string TLangDll::GetLangString(std::string_view key, std::string_view fallback) const {
  std::string text = library_.LangString(key);
  return text.empty() ? std::string(fallback) : text;
}

}  // namespace tarimetar
