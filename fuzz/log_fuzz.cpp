// libFuzzer target for the connection log readers and everything built on
// them: any bytes decode without a crash, the report's export lines are
// exactly 89 characters of valid UTF-8, and the CSV has one line per record
// plus its header.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/log_commands.h"
#include "storage/connection_log.h"
#include "domain/ports/text_source.h"
#include "domain/consumption/consumption_model.h"

namespace {

bool IsWellFormedUtf8(std::string_view text, std::size_t& characters) {
  characters = 0;
  for (std::size_t i = 0; i < text.size(); ++characters) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (n == 0 || i + n > text.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

// CR LF pairs outside quoted fields.
std::size_t CsvRecords(std::string_view csv) {
  std::size_t records = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < csv.size(); ++i) {
    if (csv[i] == '"') quoted = !quoted;
    if (!quoted && csv[i] == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') ++records;
  }
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses where the log ends and the transfer file begins.
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t split = bytes.size() * data[0] / 255;
  auto log = tarimetar::DecodeLogRecords(bytes.substr(0, split));
  auto transfers = tarimetar::DecodeTransferRecords(bytes.substr(split));
  const std::size_t records = log.size();

  const tarimetar::BuiltinTexts texts;
  tarimetar::ConsumptionModel model(texts);
  model.Build(std::move(log), std::move(transfers));
  const auto lines = model.ExportLines(tarimetar::ExportTarget::File, 36955.5);
  for (std::size_t row = 0; row < model.RowCount(); ++row) {
    std::size_t characters = 0;
    if (!IsWellFormedUtf8(lines[6 + row], characters)) std::abort();
    if (characters != tarimetar::kExportLineWidth) std::abort();
  }
  model.TotalsGrid();
  if (CsvRecords(tarimetar::cli::ConnectionsCsv(model)) != records + 1) std::abort();
  std::size_t characters = 0;
  if (!IsWellFormedUtf8(tarimetar::cli::ConnectionsJson(model), characters)) std::abort();
  return 0;
}
