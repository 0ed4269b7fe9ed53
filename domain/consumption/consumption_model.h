#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "storage/connection_log.h"
#include "domain/ports/text_source.h"
#include "domain/consumption/report_format.h"

// The consumption report: every logged connection by calendar month with the
// month totals and grand totals, its text export and the deletion of the log.
// Cells are built on demand, so a log of a million connections costs a few
// bytes per row until a row is shown.
namespace tarimetar {

inline constexpr int kListColumns = 10;
inline constexpr int kTotalsRows = 6;
inline constexpr std::size_t kExportLineWidth = 89;
inline constexpr std::string_view kExportFileName = "veze.txt";

enum class RowKind : std::uint8_t { Connection, MonthHeading, MonthValues, Separator };
enum class ExportTarget { File, Printout };

struct ReportTotals {
  std::int64_t connections = 0;
  std::int64_t impulses = 0;
  double cost = 0;
  double minutes = 0;
  double kilobytesReceived = 0;
  double kilobytesSent = 0;
};

// Adds one connection (and its transfer record, if any) to a month's or the
// grand totals; figures that are not finite add nothing.
void AccumulateTotals(ReportTotals& into, const LogRecord& record, const TransferRecord* transfer);

// The list cells of one connection and of a month's closing rows.
std::string ConnectionCellText(const ReportFormat& format, const LogRecord& record,
                               const TransferRecord* transfer, const std::string& nameUtf8, int column);
std::string MonthCellText(const TextSource& texts, const ReportFormat& format, int year, int month,
                          const ReportTotals& totals, RowKind kind, int column);

// The text export written line by line as the connections come, in file
// order, so that a log of any size needs memory for one month's totals only.
// Lines are UTF-8 without line ends; the heading is written with the first
// connection or by Finish.
class ExportLineWriter {
 public:
  ExportLineWriter(const TextSource& texts, const ReportFormat& format, ExportTarget target,
                   DateTime today, std::function<void(const std::string& line)> write);
  void Add(const LogRecord& record, const TransferRecord* transfer, const std::string& nameUtf8);
  // Closes the last month and writes the totals.
  void Finish();

 private:
  void Begin();
  void CloseMonth();
  template <typename CellOf>
  void WriteRow(CellOf cellOf);

  const TextSource& texts_;
  const ReportFormat& format_;
  ExportTarget target_;
  DateTime today_;
  std::function<void(const std::string&)> write_;
  bool begun_ = false;
  bool inMonth_ = false;
  int year_ = 0;
  int month_ = 0;
  ReportTotals monthTotals_;
  ReportTotals totals_;
};

class ConsumptionModel {
 public:
  explicit ConsumptionModel(const TextSource& texts, ReportFormat format = {});

  // Reads "veza.stt" and "veza.dat" of the data directory and rebuilds the
  // report. False when there is no connection log (the report is empty).
  bool Load(std::string_view dataDir);
  // Rebuilds the report from records already read; the log exists.
  void Build(std::vector<LogRecord> log, std::vector<TransferRecord> transfers);
  // No log: no rows, empty totals values.
  void Clear();
  bool HasLog() const { return hasLog_; }

  std::array<std::string, kListColumns> HeaderTexts() const;
  // Rows below the header: connections, and three rows closing each month.
  std::size_t RowCount() const { return rows_.size(); }
  RowKind Kind(std::size_t row) const { return rows_[row].kind; }
  std::string Cell(std::size_t row, int column) const;

  // Label and value of each totals row; the values are empty without a log.
  std::array<std::pair<std::string, std::string>, kTotalsRows> TotalsGrid() const;
  const ReportTotals& Totals() const { return totals_; }

  // The lines of the text file and of the printout (UTF-8, without line
  // ends); each list row becomes a line of exactly 89 characters.
  std::vector<std::string> ExportLines(ExportTarget target, DateTime today) const;
  // Writes "veze.txt" in Windows-1250 with CR LF line ends, replacing an
  // existing file. False when it could not be written.
  bool SaveTextExport(std::string_view dataDir, DateTime today) const;

  // Deletes "veza.dat" ("veza.stt" stays); a read-only or missing log is a
  // failure. On success the report is cleared.
  bool DeleteLog(std::string_view dataDir);

  // The records as read, each with its transfer record (or none).
  const std::vector<LogRecord>& Records() const { return records_; }
  const TransferRecord* TransferFor(std::size_t recordIndex) const;
  const std::string& NameUtf8(std::size_t recordIndex) const;

 private:
  struct Row {
    RowKind kind;
    std::uint32_t index;  // record index, or month block index
  };
  struct MonthBlock {
    int year = 0;
    int month = 0;
    ReportTotals totals;
  };

  void JoinTransfers();
  void DecodeNames();
  void BuildRows();
  void Accumulate(std::size_t recordIndex, ReportTotals& into) const;
  std::string ConnectionCell(std::size_t recordIndex, int column) const;
  std::string MonthCell(const MonthBlock& block, RowKind kind, int column) const;
  std::string Text(std::string_view key, std::string_view builtin) const;

  const TextSource& texts_;
  ReportFormat format_;
  bool hasLog_ = false;
  std::vector<LogRecord> records_;
  std::vector<TransferRecord> transfers_;
  std::vector<std::uint32_t> transferOf_;  // per record; kNoTransfer when none
  std::vector<std::string> names_;         // distinct names, UTF-8
  std::vector<std::uint32_t> nameOf_;      // per record
  std::vector<MonthBlock> months_;
  std::vector<Row> rows_;
  ReportTotals totals_;
};

}  // namespace tarimetar
