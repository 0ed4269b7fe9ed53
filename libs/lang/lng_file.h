#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reader of language files (.lng): INI text in UTF-8, or in Windows-1250
// when the file is not valid UTF-8. The format is described in
// libs/lang/FORMAT.md. A damaged file never fails: what cannot be read as a
// section or a key line is skipped.
namespace tarimetar {

inline constexpr std::string_view kLngLanguageSection = "Language";
inline constexpr std::string_view kLngTextsSection = "Texts";
inline constexpr std::string_view kLngNameKey = "Name";
inline constexpr std::string_view kLngAuthorKey = "Author";
inline constexpr std::string_view kLngDescriptionKey = "DESC_LANGUAGE_DESCRIPTION";
// Files larger than this are not read at all.
inline constexpr std::size_t kLngMaxFileBytes = 4 * 1024 * 1024;

class LngFile {
 public:
  // Parses the bytes of a whole file.
  static LngFile Parse(std::string_view bytes);
  // Reads and parses a file; nothing when it cannot be read or is too large.
  static std::optional<LngFile> Load(const std::string& path);

  // The value under section and key (both compared without regard to ASCII
  // letter case), or nothing when the file has no such line.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  // The same, the empty text when missing.
  std::string Value(std::string_view section, std::string_view key) const;
  // The keys of a section as first spelled in the file, in no fixed order.
  std::vector<std::string> Keys(std::string_view section) const;

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  using Section = std::map<std::string, Entry, std::less<>>;
  std::map<std::string, Section, std::less<>> sections_;
};

// The value of one line as stored: surrounding blanks dropped, and when what
// remains is enclosed in double quotes, the text between them taken literally.
std::string UnquoteLngValue(std::string_view raw);

// File bytes as UTF-8 text: valid UTF-8 stays (without a leading byte-order
// mark), anything else is read as Windows-1250.
std::string DecodeLngText(std::string_view bytes);

// The longest prefix of text of at most maxBytes bytes that does not end
// inside a UTF-8 sequence.
std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes);

// The description of a language ("DESC_LANGUAGE_DESCRIPTION" of section
// "Language"), at most 511 characters; empty when the file or the value is
// missing.
std::string ReadLanguageDescription(const std::string& lngPath);

}  // namespace tarimetar
