/*
 * Reads and writes a line-based tariff file. The bytes are decoded as UTF-8, or as Windows-1250
 * when not valid UTF-8, and split into lines. ImpulseCost and the counts are found by name,
 * numbered blocks are read as types, and association rows are read right after their count line.
 * Reading stops at the first bad count or short block, recording its kind and 1-based line.
 * Writing builds the fixed layout with CRLF line ends, converts it to Windows-1250 and replaces
 * the file atomically.
 */
#include "storage/tariff_file.h"

#include <charconv>
#include <map>

#include "common/codepage.h"
#include "common/decimal.h"
#include "storage/text_decoding.h"

namespace tarimetar {
namespace {

// 1 line "[i]" + 1 name line + 24 hours × 2 lines (length, price) = 50, so ReadBlock reads up to
// start + 49.
constexpr int kBlockLines = 50;  // "[i]", the name, 24 x (length, price)
// Each association row is three lines: entry name, workday index and weekend index.
constexpr int kAssociationLines = 3;
constexpr std::string_view kBanner = "##########################################################";
constexpr std::string_view kBannerTitle = "#  Zelvan Soft - Dialwise 3.6 - tariff definition   #";

using Lines = std::vector<std::string>;

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// Index of the first line whose text before its first "=" is name (letter
// case ignored, nothing trimmed); lines without "=" have no name.
std::optional<std::size_t> FindNamedLine(const Lines& lines, std::string_view name) {
  // Names are matched anywhere in the file, whatever the section, and nothing is trimmed: "
  // ImpulseCost=" with a leading blank does not match.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto equals = lines[i].find('=');
    if (equals != std::string::npos && EqualsIgnoreCase(std::string_view(lines[i]).substr(0, equals), name)) {
      return i;
    }
  }
  return std::nullopt;
}

std::string_view ValueOf(const std::string& line) {
  // Requires the line to hold '=', as every line FindNamedLine returns does.
  return std::string_view(line).substr(line.find('=') + 1);
}

// The number i of a line that is exactly "[i]" (decimal, no sign, no
// leading zero), or nothing.
std::optional<int> BlockNumber(std::string_view line) {
  // A size of at least 3 leaves at least one digit, so front() has a character to read. "[012]" is
  // refused, and from_chars must consume every digit and fit in an int, so "[1a]" or an overlong
  // number gives nothing.
  if (line.size() < 3 || line.front() != '[' || line.back() != ']') return std::nullopt;
  const std::string_view digits = line.substr(1, line.size() - 2);
  if (digits.front() == '0') return std::nullopt;
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}

// The first line of every block number, found in one pass so that a huge
// NumCon costs nothing.
std::map<int, std::size_t> FirstBlockLines(const Lines& lines) {
  std::map<int, std::size_t> blocks;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // emplace keeps the first line of a repeated number. The map is ordered by number, so a file
    // with [2] before [1] still yields [1] first.
    if (const auto number = BlockNumber(lines[i])) blocks.emplace(*number, i);
  }
  return blocks;
}

TariffFileType ReadBlock(const Lines& lines, std::size_t start) {
  TariffFileType type;
  // Requires start + 50 lines to exist, which ReadTypes checks first.
  type.name = lines[start + 1];
  for (std::size_t h = 0; h < kHourSlots; ++h) {
    type.lengths[h] = lines[start + 2 + 2 * h];
    type.prices[h] = lines[start + 3 + 2 * h];
  }
  return type;
}

double ReadImpulseCost(const Lines& lines) {
  const auto line = FindNamedLine(lines, "ImpulseCost");
  if (!line) return kDefaultImpulseCost;
  // A missing line and an unreadable number both give the default.
  return ParseTariffNumber(ValueOf(lines[*line])).value_or(kDefaultImpulseCost);
}

void Stop(TariffFileContent& content, TariffReadStop stop, std::size_t line) {
  content.stop = stop;
  content.stopLine = static_cast<int>(line) + 1;
}

// Reading steps for the types; false when reading stopped.
bool ReadTypes(const Lines& lines, TariffFileContent& content) {
  const auto numConLine = FindNamedLine(lines, "NumCon");
  // With no NumCon there are no types and hasConnections stays false, but associations are still
  // read.
  if (!numConLine) return true;
  const auto count = ParseInteger(ValueOf(lines[*numConLine]));
  if (!count) {
    Stop(content, TariffReadStop::BadNumCon, *numConLine);
    return false;
  }
  content.hasConnections = true;
  for (const auto& [number, start] : FirstBlockLines(lines)) {
    // Blocks numbered outside 1..NumCon are ignored, so a count of 0 or less reads none.
    if (number < 1 || number > *count) continue;
    // A block cut short by the end of the file stops reading; the types read before it are kept.
    if (start + kBlockLines > lines.size()) {
      Stop(content, TariffReadStop::ShortBlock, start);
      return false;
    }
    content.types.push_back(ReadBlock(lines, start));
  }
  return true;
}

// The rows follow the NumAssociations line directly; they are not searched.
void ReadAssociations(const Lines& lines, TariffFileContent& content) {
  const auto countLine = FindNamedLine(lines, "NumAssociations");
  if (!countLine) return;
  const auto count = ParseInteger(ValueOf(lines[*countLine]));
  if (!count) {
    Stop(content, TariffReadStop::BadNumAssociations, *countLine);
    return;
  }
  content.hasAssociations = true;
  std::size_t row = *countLine + 1;
  // A count of 0 or less reads no rows. When the file runs out, reading stops with the
  // NumAssociations line as the stop line and the rows already read are kept.
  for (int j = 0; j < *count; ++j, row += kAssociationLines) {
    if (row + kAssociationLines > lines.size()) {
      Stop(content, TariffReadStop::ShortAssociations, *countLine);
      return;
    }
    content.associations.push_back({lines[row], lines[row + 1], lines[row + 2]});
  }
}

// A line break inside a name would shift every line after it and spoil the
// file, so it is written as a space.
void AppendLine(std::string& out, std::string_view line) {
  for (char c : line) out.push_back(c == '\r' || c == '\n' ? ' ' : c);
  out.append("\r\n");
}

void AppendBlock(std::string& out, const TariffFileType& type, std::size_t typeIndex) {
  AppendLine(out, "");
  // Blocks are renumbered from 1 by their position in source.types.
  AppendLine(out, "[" + std::to_string(typeIndex + 1) + "]");
  AppendLine(out, type.name);
  for (std::size_t h = 0; h < kHourSlots; ++h) {
    AppendLine(out, type.lengths[h]);
    AppendLine(out, type.prices[h]);
  }
}

}  // namespace

std::vector<std::string> TariffFileLines(std::string_view bytes) {
  return SplitLines(DecodeUtf8OrCp1250(bytes));
}

TariffFileContent ParseTariffFile(std::string_view bytes) {
  const Lines lines = TariffFileLines(bytes);
  TariffFileContent content;
  content.impulseCost = ReadImpulseCost(lines);
  // Associations are read only when type reading did not stop, so content.stop records at most one
  // stop.
  if (ReadTypes(lines, content)) ReadAssociations(lines, content);
  return content;
}

std::string FormatTariffFile(const TariffFileSource& source) {
  std::string out;
  AppendLine(out, kBanner);
  AppendLine(out, kBannerTitle);
  AppendLine(out, kBanner);
  AppendLine(out, "");
  AppendLine(out, "[Defaults]");
  AppendLine(out, "ImpulseCost=" + NormalizeDecimal(source.impulseCost));
  AppendLine(out, "Version=3.5.0.0");
  AppendLine(out, "");
  AppendLine(out, "[Connections]");
  // NumCon comes from connectionCount, not from the number of blocks written; ReadTypes reads back
  // only blocks numbered 1 to NumCon.
  AppendLine(out, "NumCon=" + std::to_string(source.connectionCount));
  for (std::size_t i = 0; i < source.types.size(); ++i) AppendBlock(out, source.types[i], i);
  AppendLine(out, "");
  AppendLine(out, "[Associations]");
  AppendLine(out, "NumAssociations=" + std::to_string(source.associations.size()));
  for (const TariffAssociation& row : source.associations) {
    AppendLine(out, row.entryName);
    AppendLine(out, row.workdayIndex);
    AppendLine(out, row.weekendIndex);
  }
  AppendLine(out, "");
  // The text is built as UTF-8 and converted to Windows-1250 at the end.
  return Utf8ToCp1250(out);
}

Status WriteTariffFile(const std::string& path, const TariffFileSource& source) {
  // A read-only file is reported as an error and left untouched.
  if (IsReadOnlyFile(path)) return StorageError{StorageErrorCode::ReadOnly, "read-only file: " + path};
  return ReplaceFileAtomically(path, FormatTariffFile(source));
}

std::string FormatImpulseCost(double value) {
  char buffer[400];
  // Fixed notation with no precision gives the shortest digits that read back as the same double:
  // 0.25 gives "0.25", then "0,25" where the separator is a comma. 400 characters hold the 309
  // integer digits of the largest double.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (error != std::errc()) return "0";
  std::string text(buffer, end);
  for (char& c : text) {
    if (c == '.') c = DecimalSeparatorChar();
  }
  return text;
}

}  // namespace tarimetar
