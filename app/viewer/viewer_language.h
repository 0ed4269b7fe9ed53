#pragma once

#include <string>
#include <string_view>

// The statistics viewer's language library as its session uses it: select a
// language directory and language, look texts up with a built-in default,
// and list the languages for the options dialog.
namespace tarimetar {

class ViewerLanguage {
 public:
  virtual ~ViewerLanguage() = default;
  virtual void SetDirectory(std::string_view directory) = 0;
  virtual void SetLanguage(int index) = 0;
  // The language's text, or fallback when there is none.
  virtual std::string GetLangString(std::string_view key, std::string_view fallback) const = 0;
  virtual int GetNumOfLanguages() const = 0;
  virtual std::string GetLanguageName(int index) const = 0;
  virtual std::string GetLanguageAuthor(int index) const = 0;
  virtual std::string GetLanguageFile(int index) const = 0;
};

}  // namespace tarimetar
