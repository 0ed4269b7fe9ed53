#pragma once

#include <string>
#include <string_view>

namespace tarimetar {

// Looks up a visible text by key in the selected language; answers the
// built-in text when there is no language or it has no text for the key.
class TextSource {
 public:
  virtual ~TextSource() = default;
  virtual std::string GetLangText(std::string_view key, std::string_view builtin) const = 0;
};

// The built-in texts only.
class BuiltinTexts final : public TextSource {
 public:
  std::string GetLangText(std::string_view, std::string_view builtin) const override {
    return std::string(builtin);
  }
};

}  // namespace tarimetar
