/*
 * Builds the consumption report from a connection log and its transfer records. Load reads both
 * files and Build keeps the records, links each one to its transfer record, converts the
 * connection-type names to UTF-8 and lays out the list rows. A row stores only a kind and an
 * index, into records_ for a connection or into months_ for a month's closing rows. Cell,
 * HeaderTexts and TotalsGrid turn that state into text when asked. Clear resets all of it; it runs
 * before every rebuild, when no log is found and after a successful DeleteLog.
 */
#include "domain/consumption/consumption_model.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "common/codepage.h"

namespace tarimetar {
namespace {

// Converts day fractions to minutes and back; one hour is 1/24 day, or 60 minutes.
constexpr double kMinutesPerDay = 24.0 * 60.0;
// Month rows put kDateLine in the start and end columns and kNameLine in the connection-type
// column.
constexpr std::string_view kDateLine = "==========";
constexpr std::string_view kNameLine = "====================";

// A cost or length that is NaN or infinite adds nothing to the totals and formats as zero.
double FiniteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

// The list columns: language key and built-in header text.
constexpr std::array<std::pair<std::string_view, std::string_view>, kListColumns> kHeaders = {{
    {"IDS_INFO_DATE", "Datum"},
    {"IDS_INFO_START", "Početak"},
    {"IDS_INFO_END", "Kraj"},
    {"IDS_INFO_LENGTH", "Dužina"},
    {"IDS_INFO_IMPULSE", "Impulsi"},
    {"IDS_INFO_COST", "Utrošak"},
    {"IDS_INFO_DOWNLOAD", "Download"},
    {"IDS_INFO_UPLOAD", "Upload"},
    {"IDS_INFO_SPEED", "Brzina"},
    {"IDS_INFO_CONNECTION", "Vrsta Veze"},
}};

// The order is that of the value rows in TotalsGrid: count, impulses, cost, time, download,
// upload.
constexpr std::array<std::pair<std::string_view, std::string_view>, kTotalsRows> kTotalsLabels = {{
    {"IDS_INFO_NUM_CONNECTION", "Broj Veza"},
    {"IDS_INFO_IMPULSE_SPENT", "Utrošeno Impulsa"},
    {"IDS_INFO_TOTAL_COST", "Ukupna cijena"},
    {"IDS_INFO_CONNECTION_TIME", "Provedeno na vezi"},
    {"IDS_INFO_TOTAL_DL", "Download (KB)"},
    {"IDS_INFO_TOTAL_UL", "Upload (KB)"},
}};

}  // namespace

ConsumptionModel::ConsumptionModel(const TextSource& texts, ReportFormat format)
    : texts_(texts), format_(std::move(format)) {}

bool ConsumptionModel::Load(std::string_view dataDir) {
  // A missing or unreadable transfer file gives no transfer records and does not fail the load;
  // only the log decides the result.
  auto transfers = ReadTransferFile(TransferFilePath(dataDir)).value_or({});
  auto log = ReadLogFile(LogFilePath(dataDir));
  // Clearing here means a report from an earlier load does not stay on show when the log is gone.
  if (!log) {
    Clear();
    return false;
  }
  Build(std::move(log->records), std::move(transfers.records));
  return true;
}

void ConsumptionModel::Build(std::vector<LogRecord> log, std::vector<TransferRecord> transfers) {
  // Build runs Clear first so that months_, rows_ and totals_ start empty. JoinTransfers must come
  // before BuildRows, because Accumulate reads transferOf_ through TransferFor. nameOf_ must be
  // filled before any cell is asked for.
  Clear();
  hasLog_ = true;
  records_ = std::move(log);
  transfers_ = std::move(transfers);
  JoinTransfers();
  DecodeNames();
  BuildRows();
}

void ConsumptionModel::Clear() {
  hasLog_ = false;
  records_.clear();
  transfers_.clear();
  transferOf_.clear();
  names_.clear();
  nameOf_.clear();
  months_.clear();
  rows_.clear();
  totals_ = {};
}

void ConsumptionModel::JoinTransfers() { transferOf_ = tarimetar::JoinTransfers(records_, transfers_); }

// Names repeat (one per connection type), so each distinct one is converted once.
// Consecutive connections mostly share their type, so the last name is
// tried before the table.
void ConsumptionModel::DecodeNames() {
  // Maps each raw name to its index in names_.
  std::unordered_map<std::string_view, std::uint32_t> seen;
  nameOf_.resize(records_.size());
  std::string_view previous;
  std::uint32_t previousId = 0;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    const std::string_view raw = records_[i].Name();
    // For names A, A, B, A the ids are 0, 0, 1, 0 and names_ holds A and B. The second A reuses
    // the previous id without a lookup. The last A is found in the table and is not converted
    // again.
    if (i == 0 || raw != previous) {
      // The proposed id is names_.size(), and it is taken only when the raw name is new.
      auto [it, inserted] = seen.try_emplace(raw, static_cast<std::uint32_t>(names_.size()));
      if (inserted) names_.push_back(Cp1250ToUtf8(raw));
      previous = raw;
      previousId = it->second;
    }
    nameOf_[i] = previousId;
  }
}

void ConsumptionModel::BuildRows() {
  // Reserves room for every connection row plus the three closing rows of 16 months; more months
  // simply grow the vector.
  rows_.reserve(records_.size() + 3 * 16);
  // Appends heading, values and separator rows for the last month block. It runs before a new
  // block starts and once after the loop.
  auto closeMonth = [this] {
    const auto block = static_cast<std::uint32_t>(months_.size() - 1);
    for (RowKind kind : {RowKind::MonthHeading, RowKind::MonthValues, RowKind::Separator}) {
      rows_.push_back({kind, block});
    }
  };
  // Starts well inside the current month (a millisecond from either end, as
  // the calendar rounds) need no calendar.
  constexpr double kMillisecond = 1.0 / 86400000;
  // An empty range (from 1 to 0), so the first record is always decoded.
  DateTime monthFrom = 1;
  DateTime monthTo = 0;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    const DateTime start = records_[i].start;
    // Inside the cached range the calendar is skipped, and parts stays zero; every use of parts
    // below requires !sameMonth.
    const bool sameMonth = start >= monthFrom && start < monthTo;
    const DateTimeParts parts = sameMonth ? DateTimeParts{} : DecodeDateTime(start);
    // Blocks follow file order and are compared only with the last block, so a month that comes
    // back after another month gets a second block.
    if (!sameMonth && (months_.empty() || months_.back().year != parts.year || months_.back().month != parts.month)) {
      if (!months_.empty()) closeMonth();
      months_.push_back({parts.year, parts.month, {}});
    }
    // The range is only recomputed for years 1900 to 9999; for other years the previous range
    // stays.
    if (!sameMonth && parts.year >= 1900 && parts.year <= 9999) {
      // For March 2001 the range runs from 1 March + 1 ms to 1 April − 1 ms. A start exactly at
      // midnight on 1 March is therefore decoded through the calendar.
      monthFrom = EncodeDate(parts.year, parts.month, 1) + kMillisecond;
      monthTo = (parts.month == 12 ? EncodeDate(parts.year + 1, 1, 1) : EncodeDate(parts.year, parts.month + 1, 1)) -
                kMillisecond;
    }
    rows_.push_back({RowKind::Connection, static_cast<std::uint32_t>(i)});
    // Each connection counts once in its month block and once in the grand totals.
    Accumulate(i, months_.back().totals);
    Accumulate(i, totals_);
  }
  if (!months_.empty()) closeMonth();
}

// For example, end − start = 0.5 day adds 720 minutes, and 2048 bytes received add 2 KB. Without a
// transfer record the kilobyte figures stay unchanged.
void AccumulateTotals(ReportTotals& into, const LogRecord& record, const TransferRecord* transfer) {
  into.connections += 1;
  into.impulses += record.impulses;
  into.cost += FiniteOrZero(record.cost);
  into.minutes += FiniteOrZero((record.end - record.start) * kMinutesPerDay);
  if (transfer != nullptr) {
    into.kilobytesReceived += transfer->received / 1024.0;
    into.kilobytesSent += transfer->sent / 1024.0;
  }
}

void ConsumptionModel::Accumulate(std::size_t recordIndex, ReportTotals& into) const {
  AccumulateTotals(into, records_[recordIndex], TransferFor(recordIndex));
}

std::array<std::string, kListColumns> ConsumptionModel::HeaderTexts() const {
  std::array<std::string, kListColumns> texts;
  for (int c = 0; c < kListColumns; ++c) texts[c] = Text(kHeaders[c].first, kHeaders[c].second);
  return texts;
}

// row must be below RowCount; the kind decides whether r.index refers to a record or to a month
// block.
std::string ConsumptionModel::Cell(std::size_t row, int column) const {
  const Row& r = rows_[row];
  if (r.kind == RowKind::Connection) return ConnectionCell(r.index, column);
  return MonthCell(months_[r.index], r.kind, column);
}

std::string ConsumptionModel::ConnectionCell(std::size_t i, int column) const {
  return ConnectionCellText(format_, records_[i], TransferFor(i), names_[nameOf_[i]], column);
}

std::string ConsumptionModel::MonthCell(const MonthBlock& block, RowKind kind, int column) const {
  return MonthCellText(texts_, format_, block.year, block.month, block.totals, kind, column);
}

std::string ConnectionCellText(const ReportFormat& format, const LogRecord& record,
                               const TransferRecord* transfer, const std::string& nameUtf8, int column) {
  switch (column) {
    // The columns follow kHeaders: date, start, end, length, impulses, cost, download, upload,
    // speed, type. Columns 6 to 8 are empty when there is no transfer record.
    case 0: return FormatDayMonthYear(DecodeDateTime(record.start));
    case 1: return format.longTime(DecodeDateTime(record.start));
    case 2: return format.longTime(DecodeDateTime(record.end));
    case 3: return FormatDuration(record.end - record.start);
    case 4: return std::to_string(record.impulses);
    case 5: return FormatMoney(record.cost, format.decimalSeparator);
    case 6: return transfer ? FormatKilobytes(transfer->received / 1024.0) : std::string();
    case 7: return transfer ? FormatKilobytes(transfer->sent / 1024.0) : std::string();
    case 8: return transfer ? std::to_string(transfer->speed) : std::string();
    case 9: return nameUtf8;
    default: return {};
  }
}

std::string MonthCellText(const TextSource& texts, const ReportFormat& format, int year, int month,
                          const ReportTotals& t, RowKind kind, int column) {
  // A separator row is empty in every column, and the speed column is empty in all month rows.
  if (kind == RowKind::Separator || column == 8) return {};
  if (column == 1 || column == 2) return std::string(kDateLine);
  if (column == 9) return std::string(kNameLine);
  const auto text = [&](std::string_view key, std::string_view builtin) { return texts.GetLangText(key, builtin); };
  if (kind == RowKind::MonthHeading) {
    switch (column) {
      case 0: return text("IDS_INFO_TOTALFOR", "Ukupno za:");
      case 3: return text("IDS_INFO_LENGTH", "Dužina");
      case 4: return text("IDS_INFO_IMPULSE", "Impulsa");
      case 5: return text("IDS_INFO_TOTALCOST", "Cijena Kn");
      case 6: return text("IDS_INFO_DOWNLOAD", "Download");
      case 7: return text("IDS_INFO_UPLOAD", "Upload");
      default: return {};
    }
  }
  switch (column) {
    // Month without a leading zero after two spaces, e.g. "  3/2001".
    case 0: return "  " + std::to_string(month) + "/" + std::to_string(year);
    // Minutes go back to days for FormatDuration: 90 minutes is 90/1440 day and reads "1:30:00".
    case 3: return FormatDuration(t.minutes / kMinutesPerDay);
    case 4: return std::to_string(t.impulses);
    case 5: return FormatMoney(t.cost, format.decimalSeparator);
    case 6: return FormatKilobytes(t.kilobytesReceived);
    case 7: return FormatKilobytes(t.kilobytesSent);
    default: return {};
  }
}

// The labels are filled even without a log, so after Clear the grid still shows them with empty
// values.
std::array<std::pair<std::string, std::string>, kTotalsRows> ConsumptionModel::TotalsGrid() const {
  std::array<std::pair<std::string, std::string>, kTotalsRows> grid;
  for (int r = 0; r < kTotalsRows; ++r) {
    grid[r].first = Text(kTotalsLabels[r].first, kTotalsLabels[r].second);
  }
  if (!hasLog_) return grid;
  grid[0].second = std::to_string(totals_.connections);
  grid[1].second = std::to_string(totals_.impulses);
  grid[2].second = FormatMoney(totals_.cost, format_.decimalSeparator);
  grid[3].second = FormatDuration(totals_.minutes / kMinutesPerDay);
  grid[4].second = FormatKilobytes(totals_.kilobytesReceived);
  grid[5].second = FormatKilobytes(totals_.kilobytesSent);
  return grid;
}

bool ConsumptionModel::DeleteLog(std::string_view dataDir) {
  // The report is cleared only when the deletion succeeds; after a failure it stays as it was.
  const bool deleted = DeleteLogFile(LogFilePath(dataDir)).ok();
  if (deleted) Clear();
  return deleted;
}

const TransferRecord* ConsumptionModel::TransferFor(std::size_t recordIndex) const {
  const std::uint32_t t = transferOf_[recordIndex];
  // kNoTransfer maps to nullptr, which the cell and totals code read as "no transfer data".
  return t == kNoTransfer ? nullptr : &transfers_[t];
}

const std::string& ConsumptionModel::NameUtf8(std::size_t recordIndex) const {
  return names_[nameOf_[recordIndex]];
}

std::string ConsumptionModel::Text(std::string_view key, std::string_view builtin) const {
  return texts_.GetLangText(key, builtin);
}

}  // namespace tarimetar
