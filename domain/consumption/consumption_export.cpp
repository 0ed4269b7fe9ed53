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

constexpr std::string_view kTitle = " Tarimetar 3.0 - ostvarene veze      Na dan: ";
constexpr std::string_view kFileHeading =
    " Datum      Početak   Kraj       Dužina    imp    Utrošak    Vrsta veze";
constexpr std::string_view kPrintHeading =
    " Datum      Pocetak   Kraj       Dužina    imp    Utrosak    Vrsta veze";

// Code points of a UTF-8 text; a byte that does not start a valid sequence
// stands for itself as U+FFFD.
std::u32string Decode(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t n = lead < 0x80    ? 1
                          : lead >= 0xF8 ? 0
                          : lead >= 0xF0 ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC0 ? 2
                                         : 0;
    bool valid = n > 0 && i + n <= utf8.size();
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

}  // namespace

std::vector<std::string> ConsumptionModel::ExportLines(ExportTarget target, DateTime today) const {
  std::vector<std::string> lines;
  lines.reserve(rows_.size() + 16);
  lines.emplace_back();
  lines.push_back(std::string(kTitle) + format_.shortDate(DecodeDateTime(today)));
  lines.insert(lines.end(), 2, std::string());
  lines.emplace_back(target == ExportTarget::File ? kFileHeading : kPrintHeading);
  lines.emplace_back();
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    std::u32string line(kExportLineWidth, U' ');
    for (const auto& [column, position] : kColumnPositions) {
      const std::u32string cell = Decode(Cell(row, column));
      for (std::size_t k = 0; k < cell.size() && position + k < kExportLineWidth; ++k) {
        line[position + k] = cell[k];
      }
    }
    lines.push_back(Encode(line));
  }
  lines.insert(lines.end(), 2, std::string());
  const auto totals = TotalsGrid();
  lines.push_back("Broj veza: " + totals[0].second);
  lines.push_back("Utrošeno impulsa: " + totals[1].second);
  lines.push_back("Ukupna cijena: " + totals[2].second);
  lines.push_back("Provedeno na vezi: " + totals[3].second);
  return lines;
}

bool ConsumptionModel::SaveTextExport(std::string_view dataDir, DateTime today) const {
  std::string contents;
  for (const std::string& line : ExportLines(ExportTarget::File, today)) {
    contents += Utf8ToCp1250(line);
    contents += "\r\n";
  }
  return ReplaceFileAtomically(JoinDataPath(dataDir, kExportFileName), contents).ok();
}

}  // namespace tarimetar
