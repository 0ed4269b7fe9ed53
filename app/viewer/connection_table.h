#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "domain/viewer/chart_builder.h"
#include "domain/viewer/connection.h"

// The viewer's connection table without a toolkit: one row per connection of
// the container's period, read from the records in place through an index
// vector (sorting reorders indices, never records), followed by the totals,
// averages, maxima and the number of connections. Cells are formatted on
// demand, so a view asks only for the rows it shows.
namespace tarimetar {

class STRConnectionCont;

inline constexpr int kTableColumns = 12;
// Rows after the connections: empty, totals, averages, maxima, empty,
// number of connections, empty.
inline constexpr int kSummaryRows = 7;

// How dates, times and decimals are written: the user's locale.
struct TableFormat {
  std::function<std::string(DateTime)> shortDate;  // empty: day.month.year
  char timeSeparator = ':';
  char decimalSeparator = ',';
};

// The figures of the summary rows over a list of connections.
struct TableSummary {
  std::size_t count = 0;
  double durationDays = 0;
  double cost = 0;
  double received = 0;
  double sent = 0;
  double speed = 0;
  std::int64_t impulses = 0;
  std::size_t withReceived = 0;
  std::size_t withSent = 0;
  std::size_t withSpeed = 0;
  // Maxima, each the first connection's figure unless a later one is
  // strictly greater; meaningful only when count > 0.
  double longestDays = 0;
  double highestCost = 0;
  std::uint32_t highestReceived = 0;
  std::uint32_t highestSent = 0;
  double highestDownloadRate = 0;
  double highestUploadRate = 0;
  std::uint32_t highestSpeed = 0;
};

TableSummary SummarizeConnections(std::span<const ConnectionRecord> connections);

// Kilobytes per second over the connection's length; 0 for a connection
// without length, which has no rate.
double TransferRate(std::uint32_t bytes, double durationDays);
// Hours without wrapping at a day, then minutes and seconds: 36:00:00 for
// 1.5 days. Rounded to the millisecond first, so a stored hair below a
// whole second counts as that second.
std::string FormatHours(double days);
// hh:nn:ss of the time of day (a length of a day or more wraps).
std::string FormatClock(DateTime value, char separator = ':');

class ConnectionTable {
 public:
  enum class Mode { ConnectionList = 0, Empty = 3 };

  ConnectionTable();

  void SetFormat(TableFormat format);
  // Header and summary labels from the language.
  void SetTexts(const TextLookup& texts);

  // The period's connections of the container (kept by reference until the
  // next Fill or Clear) in the given mode. The current sort is re-applied.
  void Fill(const STRConnectionCont& container, Mode mode);
  // One empty row under the headers.
  void Clear();

  // Rows under the header row.
  int RowCount() const;
  std::size_t ConnectionCount() const { return order_.size(); }
  const std::string& Header(int column) const;
  std::string Cell(int row, int column) const;
  // Whether the row is one of the connections (sortable) rather than a
  // summary or empty row.
  bool IsConnectionRow(int row) const;
  const TableSummary& Summary() const { return summary_; }

  // Orders the connection rows by a column's value (ties keep the list
  // order); a column outside 0..11 restores the list order.
  void Sort(int column, bool descending);
  int SortColumn() const { return sortColumn_; }
  bool SortDescending() const { return sortDescending_; }

  // Every row from the header to the last, cells separated by a tab, each
  // row ended by `rowEnd`.
  std::string ToText(std::string_view rowEnd = "\r") const;
  // The same as an HTML table (escaped), for pasting into a spreadsheet.
  std::string ToHtml() const;

 private:
  const ConnectionRecord& Record(int row) const;
  std::string ConnectionCell(const ConnectionRecord& record, int column) const;
  std::string SummaryCell(int summaryRow, int column) const;
  std::string Fixed(double value) const;
  double SortKey(const ConnectionRecord& record, int column) const;
  void ApplySort();

  TableFormat format_;
  std::array<std::string, kTableColumns> headers_;
  std::string totalLabel_, averageLabel_, maxLabel_, countLabel_;
  std::span<const ConnectionRecord> records_;  // the period's connections
  std::vector<std::uint32_t> order_;           // row -> position in records_
  std::vector<std::string> names_;             // UTF-8, by NameId
  TableSummary summary_;
  Mode mode_ = Mode::Empty;
  int sortColumn_ = -1;
  bool sortDescending_ = false;
};

}  // namespace tarimetar
