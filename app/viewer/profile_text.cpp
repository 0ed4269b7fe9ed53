/*
 * Reads one value from a sectioned key=value text such as a language file. ProfileValue walks the
 * lines, skips blanks and ';' comments, tracks whether the last section header matches, and
 * returns the first matching key's value, trimmed, unquoted and cut to at most 511 bytes.
 * ReadProfileString reads the file up to 1 MiB, decodes it as UTF-8 or CP1250 and hands the text
 * to ProfileValue.
 */
#include "app/viewer/profile_text.h"

#include <strings.h>

#include "storage/file_io.h"
#include "storage/text_decoding.h"

namespace tarimetar {

namespace {

constexpr std::size_t kMaxLanguageFileBytes = 1U << 20U;

std::string_view Trimmed(std::string_view text) {
  // Only spaces and tabs count; a line of nothing else becomes empty.
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  // The size test comes first, so a name that is only a prefix of the other never matches; letters
  // compare without regard to ASCII case.
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string Unquoted(std::string_view value) {
  // Only a matching pair goes: "\"abc\"" gives abc, a lone leading quote stays.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

}  // namespace

std::string ProfileValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view fallback) {
  bool inSection = false;
  for (const std::string& raw : SplitLines(text)) {
    const std::string_view line = Trimmed(raw);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const auto close = line.find(']');
      // "[ Lang ]" matches section Lang; a header without ']' matches nothing, so its keys are
      // skipped.
      inSection = close != std::string_view::npos && SameName(Trimmed(line.substr(1, close - 1)), section);
      continue;
    }
    const auto equals = line.find('=');
    if (!inSection || equals == std::string_view::npos) continue;
    // The first matching key wins; later duplicates in the section are never read.
    if (!SameName(Trimmed(line.substr(0, equals)), key)) continue;
    std::string value = Unquoted(Trimmed(line.substr(equals + 1)));
    if (value.size() > kProfileValueMaxCharacters) {
      // Cut at a character boundary.
      std::size_t cut = kProfileValueMaxCharacters;
      while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0U) == 0x80U) --cut;
      value.resize(cut);
    }
    return value;
  }
  return std::string(fallback);
}

std::string ReadProfileString(const std::string& path, std::string_view section,
                              std::string_view key, std::string_view fallback) {
  // No file name: the fallback, without touching the file system.
  if (path.empty()) return std::string(fallback);
  ReadOptions options;
  options.maxBytes = kMaxLanguageFileBytes;
  const auto bytes = ReadFileBytes(path, options);
  if (!bytes) return std::string(fallback);
  return ProfileValue(DecodeUtf8OrCp1250(*bytes), section, key, fallback);
}

}  // namespace tarimetar
