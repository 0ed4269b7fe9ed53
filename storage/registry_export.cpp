/*
 * Parses registry export text into entries and writes entries back as REGEDIT4 text.
 * ParseRegistryExport turns the bytes into UTF-8 by byte-order mark or the requested encoding,
 * splits them into lines and runs Parser over them once. Parser tracks the header, the current key
 * and joined hex continuation lines; each readable value goes to entries and every other line goes
 * to badLines with a 1-based line number. FormatRegistryExport groups entries by case-folded key
 * and renders each value through FormatValue and FormatHex. The list helpers and RegistryValues
 * match entries by key and name using the ASCII-only case folding of SameRegistryName.
 */
#include "storage/registry_export.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "storage/text_decoding.h"

namespace tarimetar {
namespace {

constexpr std::string_view kRegedit4Header = "REGEDIT4";
constexpr std::string_view kVersion5Header = "Windows Registry Editor Version 5.00";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// Wrapping limit for a hex line. It counts the name and prefix on the first line and the two-space
// indent on later ones, and a line is broken before any item that would pass it.
constexpr std::size_t kHexLineWidth = 78;

// Only ASCII letters are folded; bytes of UTF-8 sequences pass unchanged, so non-ASCII letters
// that differ in case compare as different.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAsciiText(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameRegistryName(text.substr(0, prefix.size()), prefix);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::optional<unsigned> HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  const char lower = LowerAscii(c);
  if (lower >= 'a' && lower <= 'f') return static_cast<unsigned>(lower - 'a' + 10);
  return std::nullopt;
}

// A hexadecimal number of 1 to maxDigits digits making up the whole text.
std::optional<std::uint32_t> ParseHex(std::string_view text, std::size_t maxDigits) {
  // At most 8 digits keeps the value within 32 bits, so the loop cannot overflow: "ffffffff" gives
  // 4294967295, and a ninth digit is refused.
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : text) {
    const auto digit = HexDigit(c);
    if (!digit) return std::nullopt;
    value = value * 16U + *digit;
  }
  return value;
}

// Comma-separated bytes "01,ff,..."; an empty list is allowed.
std::optional<std::vector<std::uint8_t>> ParseHexBytes(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  text = TrimLeft(TrimRight(text));
  // Blanks around each item are trimmed. A trailing comma simply ends the list ("01,ff," gives {1,
  // 255}), while an empty item between commas ("01,,02") fails ParseHex.
  while (!text.empty()) {
    const auto comma = text.find(',');
    const auto item = TrimLeft(TrimRight(text.substr(0, comma)));
    const auto value = ParseHex(item, 2);
    if (!value) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(*value));
    if (comma == std::string_view::npos) break;
    text = TrimLeft(text.substr(comma + 1));
  }
  return bytes;
}

// A quoted text starting at text[0] == '"', with \\ and \" escapes. Sets
// rest to what follows the closing quote.
std::optional<std::string> ParseQuoted(std::string_view text, std::string_view& rest) {
  std::string out;
  // Starts at 1 to skip the opening quote. A backslash escapes only a backslash or a quote; any
  // other backslash is kept, so "C:\dir" reads as C:\dir.
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      rest = text.substr(i + 1);
      return out;
    }
    if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"')) ++i;
    out.push_back(text[i]);
  }
  // No closing quote was found, so rest is left as it was.
  return std::nullopt;
}

std::string EscapeQuoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // Escapes exactly the two characters ParseQuoted unescapes, so a name or text written here
    // reads back unchanged.
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

std::string StripTrailingNuls(std::string text) {
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

class Parser {
 public:
  Parser(RegistryExport& out, RegistryTextEncoding encoding) : out_(out), encoding_(encoding) {}

  void Run(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string_view line = TrimLeft(TrimRight(lines[i]));
      if (line.empty()) continue;
      // Only the first non-blank line is tried as a header. If it is not one, it is reported and
      // then still handled below as a comment, key or value.
      if (!headerSeen_ && ReadHeader(line, i)) continue;
      if (line.front() == ';') continue;
      if (line.front() == '[') {
        ReadKey(line, i);
      } else if (line.front() == '"' || line.front() == '@') {
        // i is passed by reference, and ReadValue moves it past continuation lines so the loop
        // does not read them again as lines of their own.
        ReadValue(lines, i);
      } else {
        Bad(i, "not a key or a value", line);
      }
    }
  }

 private:
  bool ReadHeader(std::string_view line, std::size_t i) {
    // Set before the comparisons so that no later line is taken as a header, even when this one
    // was not one. The match is exact, with letter case and spacing as written.
    headerSeen_ = true;
    if (line == kRegedit4Header) out_.format = RegistryFormat::Regedit4;
    if (line == kVersion5Header) out_.format = RegistryFormat::Version5;
    if (out_.format != RegistryFormat::Unknown) return true;
    Bad(i, "no REGEDIT4 or Version 5.00 header", line);
    return false;
  }

  void ReadKey(std::string_view line, std::size_t i) {
    // Cleared first, so values after a rejected key line are reported as outside a key instead of
    // landing under the previous key.
    key_.reset();
    if (line.back() != ']') return Bad(i, "unterminated key", line);
    std::string_view name = line.substr(1, line.size() - 2);
    if (!name.empty() && name.front() == '-') return Bad(i, "key deletion not supported", line);
    while (!name.empty() && name.back() == '\\') name.remove_suffix(1);
    if (name.empty()) return Bad(i, "empty key", line);
    key_ = std::string(name);
  }

  void ReadValue(const std::vector<std::string>& lines, std::size_t& i) {
    const std::size_t first = i;
    std::string_view line = TrimRight(lines[i]);
    std::string_view afterName;
    std::optional<std::string> name;
    // Run only calls here for a non-blank line starting with '"' or '@', so front() has a
    // character to read.
    if (TrimLeft(line).front() == '@') {
      afterName = TrimLeft(line).substr(1);
    } else {
      name = ParseQuoted(TrimLeft(line), afterName);
      if (!name) return Bad(first, "unterminated value name", line);
    }
    afterName = TrimLeft(afterName);
    if (afterName.empty() || afterName.front() != '=') return Bad(first, "no '=' after the value name", line);
    std::string data(TrimLeft(afterName.substr(1)));
    std::string whole(line);
    // Continuations are joined before any rejection below, so i moves past them even when the
    // value is refused. Otherwise each continuation line would be reported again as not a key or a
    // value.
    if (StartsWithIgnoreCase(data, "hex") && !JoinContinuations(lines, i, data, whole)) {
      return Bad(first, "file ends inside a value", whole);
    }
    if (!name) return Bad(first, "default value not supported", whole);
    if (!key_) return Bad(first, "value outside a key", whole);
    std::string reason;
    if (auto value = ReadData(data, reason)) {
      // The stored line number is that of the value's first physical line, counted from 1.
      out_.entries.push_back({*key_, std::move(*name), std::move(*value), static_cast<int>(first) + 1});
    } else {
      Bad(first, reason, whole);
    }
  }

  // Joins the lines of a hex value continued with a trailing backslash.
  static bool JoinContinuations(const std::vector<std::string>& lines, std::size_t& i, std::string& data,
                                std::string& whole) {
    // Example: "hex:01,02,\" followed by "  03" becomes "hex:01,02,03", and whole keeps both
    // original lines joined by a newline for reporting. A backslash on the file's last line gives
    // false.
    while (!data.empty() && data.back() == '\\') {
      data.pop_back();
      if (i + 1 >= lines.size()) return false;
      ++i;
      const auto next = TrimLeft(TrimRight(lines[i]));
      data.append(next);
      whole.append("\n").append(lines[i]);
    }
    return true;
  }

  std::optional<StoredValue> ReadData(std::string_view data, std::string& reason) const {
    if (!data.empty() && data.front() == '"') {
      std::string_view rest;
      auto text = ParseQuoted(data, rest);
      // Only blanks may follow the closing quote, so "a" x is refused.
      if (!text || !TrimLeft(rest).empty()) return Fail(reason, "bad text value");
      return StoredValue::Text(std::move(*text));
    }
    if (StartsWithIgnoreCase(data, "dword:")) {
      // 6 skips "dword:". The rest must be 1 to 8 hex digits, so dword:000000ff gives 255.
      const auto value = ParseHex(data.substr(6), 8);
      if (!value) return Fail(reason, "bad dword value");
      return StoredValue::Dword(*value);
    }
    // 3 skips "hex", leaving "(k):..." or ":..." for ReadHexData.
    if (StartsWithIgnoreCase(data, "hex")) return ReadHexData(data.substr(3), reason);
    if (data == "-") return Fail(reason, "value deletion not supported");
    return Fail(reason, "unrecognised value");
  }

  // After "hex": ":..." (binary) or "(k):..." with the value kind k.
  std::optional<StoredValue> ReadHexData(std::string_view data, std::string& reason) const {
    // Without "(k)", plain "hex:" means binary, which is kind 3.
    std::uint32_t kind = 3;  // binary
    if (!data.empty() && data.front() == '(') {
      const auto close = data.find(')');
      const auto parsed =
          close == std::string_view::npos ? std::nullopt : ParseHex(data.substr(1, close - 1), 8);
      if (!parsed) return Fail(reason, "bad hex value kind");
      kind = *parsed;
      data.remove_prefix(close + 1);
    }
    if (data.empty() || data.front() != ':') return Fail(reason, "bad hex value");
    auto bytes = ParseHexBytes(data.substr(1));
    if (!bytes) return Fail(reason, "bad hex bytes");
    // Only kinds 3 and 1 are read. Any other kind, such as hex(7), is reported with its number in
    // hex.
    if (kind == 3) return StoredValue::Binary(std::move(*bytes));
    if (kind == 1) return StoredValue::Text(DecodeHexText(*bytes));
    char description[48];
    std::snprintf(description, sizeof description, "unsupported value kind hex(%x)", kind);
    return Fail(reason, description);
  }

  // A text value written as bytes: UTF-16LE in Version 5.00 exports, the
  // file's single-byte text otherwise.
  std::string DecodeHexText(const std::vector<std::uint8_t>& bytes) const {
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // In Version 5.00 exports the bytes are UTF-16LE and trailing NULs are stripped after
    // decoding. In REGEDIT4 files they are stripped from the raw bytes, which then follow the same
    // encoding rule as the file's text.
    if (out_.format == RegistryFormat::Version5) return StripTrailingNuls(DecodeUtf16Le(raw));
    const std::string text = StripTrailingNuls(std::string(raw));
    return encoding_ == RegistryTextEncoding::Utf8 ? text : DecodeUtf8OrCp1250(text);
  }

  // Stores why in reason and returns nullopt, so a reader can give up in a single return
  // statement.
  static std::optional<StoredValue> Fail(std::string& reason, std::string_view why) {
    reason = why;
    return std::nullopt;
  }

  void Bad(std::size_t index, std::string_view reason, std::string_view text) {
    out_.badLines.push_back({static_cast<int>(index) + 1, std::string(reason), std::string(text)});
  }

  RegistryExport& out_;
  RegistryTextEncoding encoding_;
  bool headerSeen_ = false;
  std::optional<std::string> key_;
};

std::string DecodeExportText(std::string_view bytes, RegistryTextEncoding encoding) {
  // A byte-order mark takes precedence over the encoding argument, and the UTF-16LE mark is tested
  // first. Without a mark, Utf8 keeps the bytes as they are and Detect falls back to Windows-1250
  // when they are not valid UTF-8.
  if (bytes.starts_with(kUtf16LeBom)) return DecodeUtf16Le(bytes.substr(kUtf16LeBom.size()));
  if (bytes.starts_with(kUtf8Bom)) return std::string(bytes.substr(kUtf8Bom.size()));
  if (encoding == RegistryTextEncoding::Utf8) return std::string(bytes);
  return DecodeUtf8OrCp1250(bytes);
}

std::string HexByte(std::uint8_t byte) {
  char text[3];
  // Two lowercase digits; the buffer holds them plus the terminating NUL.
  std::snprintf(text, sizeof text, "%02x", byte);
  return text;
}

// "hex:01,02,..." (or hex(1):) wrapped like a registry editor wraps it.
std::string FormatHex(std::string line, const std::vector<std::uint8_t>& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::string item = HexByte(bytes[i]) + (i + 1 < bytes.size() ? "," : "");
    // i > 0 keeps the first item on the first line however long the prefix is. Items are 3
    // characters ("xx,"). A break ends the line with a backslash, and the next line starts with
    // two spaces, the form JoinContinuations reads back.
    if (i > 0 && line.size() + item.size() > kHexLineWidth) {
      out.append(line).append("\\\n");
      line = "  ";
    }
    line.append(item);
  }
  return out.append(line);
}

bool NeedsHexText(std::string_view text) {
  // The explicit length 3 makes the view include the NUL; a plain literal would stop before it.
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

std::string FormatValue(const RegistryEntry& entry) {
  const std::string name = EscapeQuoted(entry.name) + "=";
  const StoredValue& value = entry.value;
  switch (value.kind) {
    case StoredValue::Kind::Dword: {
      char text[16];
      // Eight lowercase hex digits, so 255 gives dword:000000ff, which ParseHex reads back.
      std::snprintf(text, sizeof text, "dword:%08x", value.dword);
      return name + text;
    }
    case StoredValue::Kind::Text: {
      if (!NeedsHexText(value.text)) return name + EscapeQuoted(value.text);
      // The UTF-8 bytes plus a terminating NUL are written as hex(1). The output is REGEDIT4, so
      // on reading DecodeHexText takes them as single-byte text and StripTrailingNuls drops the
      // added NUL.
      std::vector<std::uint8_t> bytes(value.text.begin(), value.text.end());
      bytes.push_back(0);
      return FormatHex(name + "hex(1):", bytes);
    }
    case StoredValue::Kind::Binary:
      return FormatHex(name + "hex:", value.bytes);
  }
  // Reached only for a kind value outside the enumerators, which is written as an empty text.
  return name + "\"\"";
}

}  // namespace

RegistryExport ParseRegistryExport(std::string_view bytes, RegistryTextEncoding encoding) {
  RegistryExport result;
  Parser(result, encoding).Run(SplitLines(DecodeExportText(bytes, encoding)));
  return result;
}

// One pass groups the values under their keys, in the order the keys first
// appear.
std::string FormatRegistryExport(const std::vector<RegistryEntry>& entries) {
  std::unordered_map<std::string, std::size_t> groupOfKey;
  std::vector<std::vector<const RegistryEntry*>> groups;
  for (const RegistryEntry& entry : entries) {
    // Keys are grouped by their lowercased form, and each group's header uses the spelling of its
    // first entry. Entries for A, B and then a give [A] with two values, followed by [B]. Repeated
    // values are not merged.
    const auto [it, added] = groupOfKey.try_emplace(LowerAsciiText(entry.key), groups.size());
    if (added) groups.emplace_back();
    groups[it->second].push_back(&entry);
  }
  std::string out = std::string(kRegedit4Header) + "\n\n";
  for (const auto& group : groups) {
    out.append("[").append(group.front()->key).append("]\n");
    for (const RegistryEntry* entry : group) out.append(FormatValue(*entry)).append("\n");
    out.append("\n");
  }
  return out;
}

bool SameRegistryName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

void SetRegistryEntry(std::vector<RegistryEntry>& entries, const RegistryEntry& entry) {
  // Only the first match is updated, and only its value; the stored key and name spelling and the
  // line number stay as they were.
  for (RegistryEntry& existing : entries) {
    if (SameRegistryName(existing.key, entry.key) && SameRegistryName(existing.name, entry.name)) {
      existing.value = entry.value;
      return;
    }
  }
  entries.push_back(entry);
}

bool RemoveRegistryEntry(std::vector<RegistryEntry>& entries, std::string_view key, std::string_view name) {
  const auto match = [&](const RegistryEntry& e) {
    return SameRegistryName(e.key, key) && SameRegistryName(e.name, name);
  };
  // Every match is removed, not just the first, and the remaining entries keep their order.
  const auto it = std::remove_if(entries.begin(), entries.end(), match);
  const bool removed = it != entries.end();
  entries.erase(it, entries.end());
  return removed;
}

const RegistryEntry* FindRegistryEntry(const std::vector<RegistryEntry>& entries, std::string_view key,
                                       std::string_view name) {
  for (const RegistryEntry& entry : entries) {
    // The returned pointer points into entries and becomes invalid after any change that
    // reallocates or erases.
    if (SameRegistryName(entry.key, key) && SameRegistryName(entry.name, name)) return &entry;
  }
  return nullptr;
}

RegistryValues::RegistryValues(const std::vector<RegistryEntry>& entries) {
  // Set keeps a repeated (key, name) in the slot of its first appearance and overwrites its value.
  for (const RegistryEntry& entry : entries) Set(entry);
}

std::string RegistryValues::IndexKey(std::string_view key, std::string_view name) {
  // The key's length is prefixed so key and name cannot run together: key "ab" with name "c" gives
  // "2:abc", while key "a" with name "bc" gives "1:abc".
  return std::to_string(key.size()) + ':' + LowerAsciiText(key) + LowerAsciiText(name);
}

void RegistryValues::Set(const RegistryEntry& entry) {
  // A new pair gets the next slot number; an existing pair keeps its slot and only its value
  // changes.
  const auto [it, added] = index_.try_emplace(IndexKey(entry.key, entry.name), slots_.size());
  if (added) {
    slots_.emplace_back(entry);
  } else {
    slots_[it->second]->value = entry.value;
  }
}

bool RegistryValues::Remove(std::string_view key, std::string_view name) {
  const auto it = index_.find(IndexKey(key, name));
  if (it == index_.end()) return false;
  // The slot is emptied rather than erased, so the slot numbers held in index_ stay valid. A later
  // Set of the same pair appends a new slot at the end.
  slots_[it->second].reset();
  index_.erase(it);
  return true;
}

const RegistryEntry* RegistryValues::Find(std::string_view key, std::string_view name) const {
  const auto it = index_.find(IndexKey(key, name));
  // Every index_ entry points at a filled slot, because Remove erases the index entry whenever it
  // empties a slot.
  return it == index_.end() ? nullptr : &*slots_[it->second];
}

std::vector<RegistryEntry> RegistryValues::Entries() const {
  std::vector<RegistryEntry> entries;
  // index_ counts only the live values, so the reserve matches the result exactly.
  entries.reserve(index_.size());
  for (const auto& slot : slots_) {
    if (slot) entries.push_back(*slot);
  }
  return entries;
}

std::string_view KindName(StoredValue::Kind kind) {
  switch (kind) {
    case StoredValue::Kind::Dword:
      return "dword";
    case StoredValue::Kind::Text:
      return "text";
    case StoredValue::Kind::Binary:
      return "binary";
  }
  // Returned for a kind value outside the enumerators.
  return "unknown";
}

}  // namespace tarimetar
