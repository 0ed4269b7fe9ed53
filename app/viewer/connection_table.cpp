/*
 * Turns a container's connections for one period into a table of text cells, plus summary rows for
 * totals, averages, maxima and the number of connections. Fill clamps the container's period range
 * to its records and views that slice in place. It also converts the connection names from code
 * page 1250 to UTF-8, computes the summary once and builds the row order, re-applying any sort
 * chosen earlier. Cell maps a row through order_ to a record, or past the last connection to a
 * summary row. ToText and ToHtml walk Header and Cell over every row, and Sort only rewrites
 * order_.
 */
#include "app/viewer/connection_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "common/codepage.h"
#include "common/decimal.h"
#include "domain/viewer/connection_cont.h"

namespace tarimetar {
namespace {

// The enumerator values are the column indexes 0..11 used by kHeaders, Cell and SortKey, so
// reordering them moves headers, cells and sort keys together.
enum Column {
  kDate, kStart, kEnd, kLength, kImpulses, kCost, kDownload, kDownloadRate,
  kUpload, kUploadRate, kSpeed, kConnectionType,
};

// Summary rows counted from the first row after the connections.
enum SummaryRow { kGapRow, kTotalRow, kAverageRow, kMaxRow, kGap2Row, kCountRow, kLastRow };

// A language key and the built-in text used when no lookup is set.
struct HeaderText {
  const char* key;
  const char* builtin;
};

// Must stay in Column order: SetTexts fills header i from entry i.
constexpr std::array<HeaderText, kTableColumns> kHeaders{{
    {"IDS_STAT_LIST_DATE", "Datum"},
    {"IDS_STAT_LIST_START", "Početak"},
    {"IDS_STAT_LIST_END", "Kraj"},
    {"IDS_STAT_LIST_LENGTH", "Dužina"},
    {"IDS_STAT_LIST_UNITS", "Impulsi"},
    {"IDS_STAT_LIST_COST", "Cijena"},
    {"IDS_STAT_LIST_DOWNLOAD", "Download"},
    {"IDS_STAT_LIST_DOWNLOADKBS", "Download KB/s"},
    {"IDS_STAT_LIST_UPLOAD", "Upload"},
    {"IDS_STAT_LIST_UPLOADKBS", "Upload KB/s"},
    {"IDS_STAT_LIST_SPEED", "Brzina"},
    {"IDS_STAT_LIST_CONNTYPES", "Vrsta veze"},
}};

// Labels of the summary rows, placed in the date column.
constexpr HeaderText kTotal{"IDS_STAT_LIST_TOTAL", "Total:"};
constexpr HeaderText kAverage{"IDS_STAT_LIST_AVERAGE", "Prosječno:"};
constexpr HeaderText kMax{"IDS_STAT_LIST_MAX", "Maksimumi:"};
constexpr HeaderText kCount{"IDS_STAT_LIST_NUMCONN", "Broj veza:"};

// DateTime differences are fractions of a day: TransferRate multiplies this by 24*3600 to get
// seconds.
double Duration(const ConnectionRecord& record) { return record.End - record.Start; }

// Takes a double because totals and averages are doubles. Negative values become 0 and the result
// truncates, so 1536 bytes gives "1".
std::string Kilobytes(double bytes) {
  return std::to_string(static_cast<std::uint64_t>(std::max(0.0, bytes) / 1024.0));
}

// Used when TableFormat has no shortDate; day and month are zero-padded to two digits, the year to
// four.
std::string DefaultShortDate(DateTime value) {
  const DateTimeParts parts = DecodeDateTime(value);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", parts.day, parts.month, parts.year);
  return buffer;
}

// Escapes only these four characters, so cell text cannot open a tag or close a quoted attribute;
// every other byte, including UTF-8 sequences, is copied unchanged.
void AppendHtmlEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
}

}  // namespace

// The negated comparison also returns 0 for a NaN or negative length. For example, 2048 bytes over
// 1/86400 of a day is 1 second, giving 2 KB/s.
double TransferRate(std::uint32_t bytes, double durationDays) {
  const double seconds = durationDays * 24 * 3600;
  if (!(seconds > 0)) return 0;
  return (static_cast<double>(bytes) / 1024) / seconds;
}

// Minutes and seconds are taken modulo 60 and zero-padded, hours are not padded, so 3720 seconds
// prints as 1:02:00.
std::string FormatHours(double days) {
  if (!std::isfinite(days) || days < 0) days = 0;
  const auto ms = static_cast<std::uint64_t>(std::llround(days * kMsPerDay));
  const std::uint64_t seconds = ms / 1000;
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%llu:%02u:%02u",
                static_cast<unsigned long long>(seconds / 3600),
                static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
  return buffer;
}

// Only the time-of-day parts are decoded, which is why lengths passed here wrap at a day.
std::string FormatClock(DateTime value, char separator) {
  const DateTimeParts parts = DecodeDateTime(value);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d%c%02d%c%02d", parts.hour, separator, parts.minute,
                separator, parts.second);
  return buffer;
}

// The maxima are seeded from the first record rather than zero, so they are real values of the
// list. An empty list returns count 0 with every other figure at 0.
TableSummary SummarizeConnections(std::span<const ConnectionRecord> connections) {
  TableSummary s;
  s.count = connections.size();
  if (connections.empty()) return s;
  const ConnectionRecord& first = connections.front();
  s.longestDays = Duration(first);
  s.highestCost = first.Cost;
  s.highestReceived = first.Received;
  s.highestSent = first.Sent;
  s.highestDownloadRate = TransferRate(first.Received, Duration(first));
  s.highestUploadRate = TransferRate(first.Sent, Duration(first));
  s.highestSpeed = first.Speed;
  // The loop revisits the first record; that only repeats its comparison against itself for the
  // maxima.
  for (const ConnectionRecord& c : connections) {
    const double length = Duration(c);
    s.durationDays += length;
    s.cost += c.Cost;
    s.received += c.Received;
    s.sent += c.Sent;
    s.speed += c.Speed;
    s.impulses += c.Impulses;
    // A bool adds 1 only for a non-zero value; these counts divide the download, upload and speed
    // averages, so connections without those figures do not pull them down.
    s.withReceived += c.Received != 0;
    s.withSent += c.Sent != 0;
    s.withSpeed += c.Speed != 0;
    s.longestDays = std::max(s.longestDays, length);
    s.highestCost = std::max(s.highestCost, c.Cost);
    s.highestReceived = std::max(s.highestReceived, c.Received);
    s.highestSent = std::max(s.highestSent, c.Sent);
    s.highestDownloadRate = std::max(s.highestDownloadRate, TransferRate(c.Received, length));
    s.highestUploadRate = std::max(s.highestUploadRate, TransferRate(c.Sent, length));
    s.highestSpeed = std::max(s.highestSpeed, c.Speed);
  }
  return s;
}

// An empty lookup gives the built-in labels until SetTexts is called with a real one.
ConnectionTable::ConnectionTable() { SetTexts({}); }

void ConnectionTable::SetFormat(TableFormat format) { format_ = std::move(format); }

// An empty lookup falls back to each entry's built-in text; each call replaces every header and
// label.
void ConnectionTable::SetTexts(const TextLookup& texts) {
  const auto text = [&texts](const HeaderText& entry) {
    return texts ? texts(entry.key, entry.builtin) : std::string(entry.builtin);
  };
  for (int column = 0; column < kTableColumns; ++column) {
    headers_[static_cast<std::size_t>(column)] = text(kHeaders[static_cast<std::size_t>(column)]);
  }
  totalLabel_ = text(kTotal);
  averageLabel_ = text(kAverage);
  maxLabel_ = text(kMax);
  countLabel_ = text(kCount);
}

// State is reset before the mode check, so any other mode leaves a table of one empty row. A
// stored period of first 5 and last 3 over 10 records clamps to last 3, first 3, an empty slice.
void ConnectionTable::Fill(const STRConnectionCont& container, Mode mode) {
  mode_ = mode;
  records_ = {};
  order_.clear();
  summary_ = {};
  if (mode != Mode::ConnectionList) return;
  const std::span<const ConnectionRecord> all = container.Connections();
  const ConnectionRange range = container.GetPeriodRange();
  const std::size_t last = std::min(range.last, all.size());
  const std::size_t first = std::min(range.first, last);
  records_ = all.subspan(first, last - first);
  // A negative name count yields no names; connection-type cells then stay empty.
  names_.resize(static_cast<std::size_t>(std::max(0, container.GetNameCount())));
  for (std::size_t id = 0; id < names_.size(); ++id) {
    names_[id] = Cp1250ToUtf8(container.GetName(static_cast<int>(id)));
  }
  summary_ = SummarizeConnections(records_);
  order_.resize(records_.size());
  // The identity order is the list order; sortColumn_ survives from an earlier Sort, so the view
  // keeps its sort across refills.
  std::iota(order_.begin(), order_.end(), 0u);
  if (sortColumn_ >= 0) ApplySort();
}

void ConnectionTable::Clear() {
  mode_ = Mode::Empty;
  records_ = {};
  order_.clear();
  summary_ = {};
}

// In list mode the seven summary rows are always present, even with zero connections.
int ConnectionTable::RowCount() const {
  if (mode_ != Mode::ConnectionList) return 1;
  return static_cast<int>(order_.size()) + kSummaryRows;
}

// An out-of-range column gets a function-static empty string, so the returned reference stays
// valid.
const std::string& ConnectionTable::Header(int column) const {
  static const std::string none;
  if (column < 0 || column >= kTableColumns) return none;
  return headers_[static_cast<std::size_t>(column)];
}

bool ConnectionTable::IsConnectionRow(int row) const {
  return mode_ == Mode::ConnectionList && row >= 0 && static_cast<std::size_t>(row) < order_.size();
}

// No bounds check: callers must first confirm the row with IsConnectionRow.
const ConnectionRecord& ConnectionTable::Record(int row) const {
  return records_[order_[static_cast<std::size_t>(row)]];
}

// Summary rows are numbered from 0 just after the last connection. With 10 connections, row 11 is
// summary row 1, the totals. Gap rows reach SummaryCell's default and stay empty.
std::string ConnectionTable::Cell(int row, int column) const {
  if (column < 0 || column >= kTableColumns || row < 0 || row >= RowCount()) return {};
  if (mode_ != Mode::ConnectionList) return {};
  if (IsConnectionRow(row)) return ConnectionCell(Record(row), column);
  return SummaryCell(row - static_cast<int>(order_.size()), column);
}

// Always two decimals, with the locale's decimal separator.
std::string ConnectionTable::Fixed(double value) const {
  return FormatFixed(value, 2, format_.decimalSeparator);
}

// Unlike the total's FormatHours, a single connection's length goes through FormatClock and wraps
// at a day. Byte counts divide as integers, giving whole kilobytes.
std::string ConnectionTable::ConnectionCell(const ConnectionRecord& c, int column) const {
  const char sep = format_.timeSeparator;
  switch (column) {
    case kDate: return format_.shortDate ? format_.shortDate(c.Start) : DefaultShortDate(c.Start);
    case kStart: return FormatClock(c.Start, sep);
    case kEnd: return FormatClock(c.End, sep);
    case kLength: return FormatClock(Duration(c), sep);
    case kImpulses: return std::to_string(c.Impulses);
    case kCost: return Fixed(c.Cost);
    case kDownload: return std::to_string(c.Received / 1024);
    case kDownloadRate: return Fixed(TransferRate(c.Received, Duration(c)));
    case kUpload: return std::to_string(c.Sent / 1024);
    case kUploadRate: return Fixed(TransferRate(c.Sent, Duration(c)));
    case kSpeed: return std::to_string(c.Speed);
    case kConnectionType:
      return c.NameId < names_.size() ? names_[c.NameId] : std::string();
    default: return {};
  }
}

// The average length, impulses and cost divide by all connections, while download, upload and
// speed divide only by connections with a non-zero figure. Received 3072 bytes over two
// connections, one with zero, averages to "3". The maxima row shows only its label when there are
// no connections, and the count sits in the start column.
std::string ConnectionTable::SummaryCell(int summaryRow, int column) const {
  const TableSummary& s = summary_;
  const double n = static_cast<double>(s.count);
  const char sep = format_.timeSeparator;
  switch (summaryRow) {
    case kTotalRow:
      switch (column) {
        case kDate: return totalLabel_;
        case kLength: return FormatHours(s.durationDays);
        case kImpulses: return std::to_string(s.impulses);
        case kCost: return Fixed(s.cost);
        case kDownload: return Kilobytes(s.received);
        case kUpload: return Kilobytes(s.sent);
        default: return {};
      }
    case kAverageRow:
      switch (column) {
        case kDate: return averageLabel_;
        case kLength: return s.count ? FormatClock(s.durationDays / n, sep) : std::string();
        case kImpulses: return s.count ? Fixed(static_cast<double>(s.impulses) / n) : std::string();
        case kCost: return s.count ? Fixed(s.cost / n) : std::string();
        case kDownload:
          return s.withReceived ? Kilobytes(s.received / static_cast<double>(s.withReceived))
                                : std::string();
        case kUpload:
          return s.withSent ? Kilobytes(s.sent / static_cast<double>(s.withSent)) : std::string();
        case kSpeed:
          return s.withSpeed
                     ? std::to_string(static_cast<std::uint64_t>(s.speed / static_cast<double>(s.withSpeed)))
                     : std::string();
        default: return {};
      }
    case kMaxRow:
      if (column == kDate) return maxLabel_;
      if (s.count == 0) return {};
      switch (column) {
        case kLength: return FormatClock(s.longestDays, sep);
        case kCost: return Fixed(s.highestCost);
        case kDownload: return std::to_string(s.highestReceived / 1024);
        case kDownloadRate: return Fixed(s.highestDownloadRate);
        case kUpload: return std::to_string(s.highestSent / 1024);
        case kUploadRate: return Fixed(s.highestUploadRate);
        case kSpeed: return std::to_string(s.highestSpeed);
        default: return {};
      }
    case kCountRow:
      if (column == kDate) return countLabel_;
      if (column == kStart) return std::to_string(s.count);
      return {};
    default: return {};
  }
}

// Every column maps to one double so a single comparison sorts them all; the 32-bit counts convert
// to double exactly. Date and start share the start time.
double ConnectionTable::SortKey(const ConnectionRecord& c, int column) const {
  switch (column) {
    case kDate:
    case kStart: return c.Start;
    case kEnd: return c.End;
    case kLength: return Duration(c);
    case kImpulses: return c.Impulses;
    case kCost: return c.Cost;
    case kDownload: return c.Received;
    case kDownloadRate: return TransferRate(c.Received, Duration(c));
    case kUpload: return c.Sent;
    case kUploadRate: return TransferRate(c.Sent, Duration(c));
    case kSpeed: return c.Speed;
    // The container's names are sorted, so their positions order by name.
    case kConnectionType: return c.NameId;
    default: return 0;
  }
}

// An out-of-range column stores -1, which ApplySort treats as the list order.
void ConnectionTable::Sort(int column, bool descending) {
  sortColumn_ = column >= 0 && column < kTableColumns ? column : -1;
  sortDescending_ = descending;
  ApplySort();
}

void ConnectionTable::ApplySort() {
  if (sortColumn_ < 0) {
    std::iota(order_.begin(), order_.end(), 0u);
    return;
  }
  // Keys beside their positions sort faster than positions that look their
  // keys up; the position breaks ties, so equal keys keep the list order.
  struct Keyed {
    double key;
    std::uint32_t position;
  };
  std::vector<Keyed> keyed(records_.size());
  for (std::size_t i = 0; i < records_.size(); ++i) {
    const double key = SortKey(records_[i], sortColumn_);
    // A value that is not a number would break the ordering; it goes first.
    keyed[i] = {std::isnan(key) ? -HUGE_VAL : key, static_cast<std::uint32_t>(i)};
  }
  const bool descending = sortDescending_;
  std::sort(keyed.begin(), keyed.end(), [descending](const Keyed& a, const Keyed& b) {
    // Only the key comparison flips for descending; the position stays ascending, so equal keys
    // keep the list order in both directions.
    if (a.key != b.key) return descending ? a.key > b.key : a.key < b.key;
    return a.position < b.position;
  });
  // order_ and records_ are always sized together by Fill and Clear, so the sorted positions fill
  // order_ exactly.
  for (std::size_t i = 0; i < keyed.size(); ++i) order_[i] = keyed[i].position;
}

// The header row comes first, then every row RowCount reports, summary rows included. There is no
// tab after the last cell, and each row, the last too, ends with rowEnd.
std::string ConnectionTable::ToText(std::string_view rowEnd) const {
  std::string out;
  const auto appendRow = [&](auto cellText) {
    for (int column = 0; column < kTableColumns; ++column) {
      out += cellText(column);
      if (column + 1 < kTableColumns) out += '\t';
    }
    out += rowEnd;
  };
  appendRow([this](int column) { return Header(column); });
  for (int row = 0; row < RowCount(); ++row) {
    appendRow([this, row](int column) { return Cell(row, column); });
  }
  return out;
}

// Same rows as ToText, with headers in th cells and every header and cell escaped.
std::string ConnectionTable::ToHtml() const {
  std::string out = "<html><body><table>\n<tr>";
  for (int column = 0; column < kTableColumns; ++column) {
    out += "<th>";
    AppendHtmlEscaped(out, Header(column));
    out += "</th>";
  }
  out += "</tr>\n";
  for (int row = 0; row < RowCount(); ++row) {
    out += "<tr>";
    for (int column = 0; column < kTableColumns; ++column) {
      out += "<td>";
      AppendHtmlEscaped(out, Cell(row, column));
      out += "</td>";
    }
    out += "</tr>\n";
  }
  out += "</table></body></html>\n";
  return out;
}

}  // namespace tarimetar
