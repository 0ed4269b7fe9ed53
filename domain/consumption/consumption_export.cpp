// The text export and printout of the consumption report.
#include <cstdio>

#include "common/codepage.h"
#include "storage/atomic_file.h"
#include "domain/consumption/consumption_model.h"

namespace tarimetar {
namespace {

// Where the list columns start in an export line; columns 6 to 8 are left out.
constexpr std::array<std::pair<int, std::size_t>, 7> kColumnPositions = {{
    {0, 0}, {1, 12}, {2, 22}, {3, 33}, {4, 44}, {5, 52}, {9, 61}}};

// Today's short date is appended to this text in Begin.
constexpr std::string_view kTitle = " Tarimetar 3.0 - ostvarene veze      Na dan: ";
// The file heading keeps the diacritics because SaveTextExport converts it to Cp1250; the printout
// heading differs only in writing two letters without them.
constexpr std::string_view kFileHeading =
    " Datum      Početak   Kraj       Dužina    imp    Utrošak    Vrsta veze";
constexpr std::string_view kPrintHeading =
    " Datum      Pocetak   Kraj       Dužina    imp    Utrosak    Vrsta veze";

// Code points of a UTF-8 text; a byte that does not start a valid sequence
// stands for itself as U+FFFD.
std::u32string Decode(std::string_view utf8) {
  // Example: bytes C4 8D. Lead 0xC4 gives n=2 and 0xC4 & 0x1F = 0x04; the next byte adds 0x0D,
  // giving (0x04 << 6) | 0x0D = U+010D.
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t n = lead < 0x80    ? 1
                          : lead >= 0xF8 ? 0
                          : lead >= 0xF0 ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC0 ? 2
                                         : 0;
    // A stray continuation byte, a lead of 0xF8 or above, or a sequence cut off at the end becomes
    // U+FFFD, and decoding resumes one byte later.
    bool valid = n > 0 && i + n <= utf8.size();
    // 0x7F >> n keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    char32_t cp = n == 1 ? lead : lead & (0x7F >> n);
    for (std::size_t k = 1; valid && k < n; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    valid = valid && cp <= 0x10FFFF;
    out.push_back(valid ? cp : U'\uFFFD');
    i += valid ? n : 1;
  }
  return out;
}

std::string Encode(const std::u32string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (const char32_t cp : text) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// Control characters of a name (a type name is free text in the log) would
// break the line layout or drive a terminal; each shows as '?'.
char32_t Printable(char32_t cp) {
  // Covers the C0 controls, DEL and the C1 controls.
  const bool control = cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
  return control ? U'?' : cp;
}

constexpr double kMinutesPerDay = 24.0 * 60.0;

}  // namespace

ExportLineWriter::ExportLineWriter(const TextSource& texts, const ReportFormat& format,
                                   ExportTarget target, DateTime today,
                                   std::function<void(const std::string&)> write)
    : texts_(texts), format_(format), target_(target), today_(today), write_(std::move(write)) {}

void ExportLineWriter::Begin() {
  // Makes the heading appear once, on the first Add or on Finish, so an empty list still gets it.
  if (begun_) return;
  begun_ = true;
  write_({});
  write_(std::string(kTitle) + format_.shortDate(DecodeDateTime(today_)));
  write_({});
  write_({});
  write_(std::string(target_ == ExportTarget::File ? kFileHeading : kPrintHeading));
  write_({});
}

// One list row as an export line of exactly kExportLineWidth characters.
template <typename CellOf>
void ExportLineWriter::WriteRow(CellOf cellOf) {
  // The width counts code points, so the encoded line can be longer in bytes. Cells are written in
  // table order, so a cell that runs past the next column's position is overwritten there.
  // Example: a 14-character cell in column 0 loses its last two characters to column 1 at position
  // 12.
  std::u32string line(kExportLineWidth, U' ');
  for (const auto& [column, position] : kColumnPositions) {
    const std::u32string cell = Decode(cellOf(column));
    for (std::size_t k = 0; k < cell.size() && position + k < kExportLineWidth; ++k) {
      line[position + k] = Printable(cell[k]);
    }
  }
  write_(Encode(line));
}

void ExportLineWriter::Add(const LogRecord& record, const TransferRecord* transfer,
                           const std::string& nameUtf8) {
  Begin();
  const DateTimeParts parts = DecodeDateTime(record.start);
  // A new year or month closes the previous month's block. Records out of month order therefore
  // give the same month more than one block.
  if (!inMonth_ || parts.year != year_ || parts.month != month_) {
    CloseMonth();
    inMonth_ = true;
    year_ = parts.year;
    month_ = parts.month;
  }
  WriteRow([&](int column) { return ConnectionCellText(format_, record, transfer, nameUtf8, column); });
  AccumulateTotals(monthTotals_, record, transfer);
  AccumulateTotals(totals_, record, transfer);
}

void ExportLineWriter::CloseMonth() {
  if (!inMonth_) return;
  for (RowKind kind : {RowKind::MonthHeading, RowKind::MonthValues, RowKind::Separator}) {
    WriteRow([&](int column) {
      return MonthCellText(texts_, format_, year_, month_, monthTotals_, kind, column);
    });
  }
  // Starts the next month's totals from zero; totals_ keeps the grand sum.
  monthTotals_ = {};
  inMonth_ = false;
}

void ExportLineWriter::Finish() {
  Begin();
  CloseMonth();
  write_({});
  write_({});
  write_("Broj veza: " + std::to_string(totals_.connections));
  write_("Utrošeno impulsa: " + std::to_string(totals_.impulses));
  write_("Ukupna cijena: " + FormatMoney(totals_.cost, format_.decimalSeparator));
  // Minutes become a fraction of a day; 90 minutes gives 0.0625.
  write_("Provedeno na vezi: " + FormatDuration(totals_.minutes / kMinutesPerDay));
}

std::vector<std::string> ConsumptionModel::ExportLines(ExportTarget target, DateTime today) const {
  std::vector<std::string> lines;
  lines.reserve(rows_.size() + 16);
  ExportLineWriter writer(texts_, format_, target, today,
                          [&lines](const std::string& line) { lines.push_back(line); });
  for (std::size_t i = 0; i < records_.size(); ++i) writer.Add(records_[i], TransferFor(i), NameUtf8(i));
  writer.Finish();
  if (!hasLog_) {  // without a log the totals have labels but no values
    // The last four lines are the totals that Finish always writes. Erasing everything after ": "
    // leaves labels such as "Broj veza: ".
    for (std::size_t k = lines.size() - 4; k < lines.size(); ++k) lines[k].erase(lines[k].find(": ") + 2);
  }
  return lines;
}

bool ConsumptionModel::SaveTextExport(std::string_view dataDir, DateTime today) const {
  std::string contents;
  for (const std::string& line : ExportLines(ExportTarget::File, today)) {
    // Each line is converted to Cp1250 and ended with CRLF.
    contents += Utf8ToCp1250(line);
    contents += "\r\n";
  }
  return ReplaceFileAtomically(JoinDataPath(dataDir, kExportFileName), contents).ok();
}

}  // namespace tarimetar
