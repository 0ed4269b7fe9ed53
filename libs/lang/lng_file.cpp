/*
 * Parses language files into sections of key lines. The bytes are decoded to UTF-8 and split into
 * lines, and each header or key line is stored in maps keyed by its ASCII upper-cased name, so
 * lookups ignore ASCII letter case. Load reads a whole file under a size limit before parsing. The
 * free helpers unquote values, cut texts at UTF-8 boundaries and read a capped description.
 */
#include "libs/lang/lng_file.h"

#include <exception>
#include <fstream>
#include <iterator>

#include "common/codepage.h"

namespace tarimetar {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::size_t kDescriptionMaxChars = 511;

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

std::string FoldCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    // Only ASCII letters change; other bytes, UTF-8 sequences included, stay as they are.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return folded;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }


// Splits at LF, dropping a CR before it; a lone CR also ends a line.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      visit(text.substr(start));
      return;
    }
    visit(text.substr(start, end - start));
    start = end + 1;
    // A CR LF pair ends one line; a text ending in a line break yields no empty last line.
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
}

// Needs a non-empty line; Parse drops empty ones first.
bool IsComment(std::string_view line) { return line.front() == ';' || line.front() == '#'; }

// "[Name]" -> "Name"; anything else -> nothing.
std::optional<std::string_view> SectionHeader(std::string_view line) {
  // "[]" gives the empty section name.
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  return Trim(line.substr(1, line.size() - 2));
}

}  // namespace

std::string DecodeLngText(std::string_view bytes) {
  if (!IsValidUtf8(bytes)) return Cp1250ToUtf8(bytes);
  // The byte-order mark is removed only on the UTF-8 path.
  if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) bytes.remove_prefix(kUtf8Bom.size());
  return std::string(bytes);
}

std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t end = maxBytes;
  // Step back over the continuation bytes (at most three) to the start of
  // the sequence the cut would split.
  for (int k = 0; k < 3 && end > 0 && IsContinuation(static_cast<unsigned char>(text[end])); ++k) --end;
  return text.substr(0, end);
}

std::string UnquoteLngValue(std::string_view raw) {
  const auto value = Trim(raw);
  // A single quote character stays as it is; two quotes give the empty text.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    return std::string(value.substr(1, value.size() - 2));
  }
  return std::string(value);
}

LngFile LngFile::Parse(std::string_view bytes) {
  LngFile file;
  const std::string text = DecodeLngText(bytes);
  Section* current = nullptr;
  ForEachLine(text, [&](std::string_view rawLine) {
    const auto line = Trim(rawLine);
    if (line.empty() || IsComment(line)) return;
    if (line.front() == '[') {
      const auto name = SectionHeader(line);
      // A malformed header drops the following key lines until a valid header comes. A repeated
      // header adds to the same section.
      current = name ? &file.sections_[FoldCase(*name)] : nullptr;
      return;
    }
    const auto equals = line.find('=');
    // Key lines before any header, and lines without '=', are skipped.
    if (current == nullptr || equals == std::string_view::npos) return;
    const auto key = Trim(line.substr(0, equals));
    if (key.empty()) return;
    // The first line of a key wins, as with the usual INI readers.
    current->try_emplace(FoldCase(key), Entry{std::string(key), UnquoteLngValue(line.substr(equals + 1))});
  });
  return file;
}

std::optional<LngFile> LngFile::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  char chunk[8192];
  // A short last read fails but leaves gcount() > 0, so its bytes are still appended before the
  // loop ends.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    // Stops as soon as the total passes the limit, reading at most one chunk beyond it.
    if (bytes.size() > kLngMaxFileBytes) return std::nullopt;
  }
  // End of file also sets fail, which is normal; only bad() marks a read error.
  if (in.bad()) return std::nullopt;
  return Parse(bytes);
}

std::optional<std::string> LngFile::Find(std::string_view section, std::string_view key) const {
  const auto s = sections_.find(FoldCase(section));
  if (s == sections_.end()) return std::nullopt;
  const auto e = s->second.find(FoldCase(key));
  if (e == s->second.end()) return std::nullopt;
  return e->second.value;
}

std::string LngFile::Value(std::string_view section, std::string_view key) const {
  return Find(section, key).value_or(std::string());
}

std::vector<std::string> LngFile::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  const auto s = sections_.find(FoldCase(section));
  if (s == sections_.end()) return keys;
  for (const auto& [folded, entry] : s->second) keys.push_back(entry.key);
  return keys;
}

std::string ReadLanguageDescription(const std::string& lngPath) try {
  const auto file = LngFile::Load(lngPath);
  if (!file) return {};
  const std::string description = file->Value(kLngLanguageSection, kLngDescriptionKey);
  // Count characters, not bytes: the text is valid UTF-8 after decoding.
  std::size_t chars = 0;
  for (std::size_t i = 0; i < description.size(); ++i) {
    if (IsContinuation(static_cast<unsigned char>(description[i]))) continue;
    // Here i is the lead byte of the 512th character, so the cut keeps exactly 511.
    if (++chars > kDescriptionMaxChars) return description.substr(0, i);
  }
  return description;
} catch (const std::exception&) {
  // The options dialogs call this from a click: no description rather than
  // an error escaping into the event loop.
  return {};
}

}  // namespace tarimetar
