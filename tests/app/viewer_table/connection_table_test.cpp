/*
 * Checks how ConnectionTable renders the connections of a loaded log. It shows one row for each
 * connection in the container's current period, then a block of summary rows: blank, Total,
 * Prosječno, Maksimumi, blank, Broj veza with the count in the start column, and blank. Logs come
 * from LoadedLog, which writes real files and loads them into STRConnectionCont. SetPeriod must be
 * called before Fill, because only the period range is listed. The tests also cover the formatting
 * helpers, rates, sorting, language texts and text and HTML export.
 */
#include "app/viewer/connection_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "common/decimal.h"

#include "tests/app/viewer_table/loaded_log.h"

namespace tarimetar {
namespace {

using testing::At;
using testing::LoadedLog;
using testing::LoggedConnection;

// Column indices in display order, matching the header texts checked in EmptyModeAndTheCopiedText.
enum Col { kDate, kStart, kEnd, kLength, kImpulses, kCost, kDown, kDownRate, kUp, kUpRate,
           kSpeed, kType };

// Lists the container's current period range, so the period must already be set.
ConnectionTable FilledTable(STRConnectionCont& container) {
  ConnectionTable table;
  table.Fill(container, ConnectionTable::Mode::ConnectionList);
  return table;
}

// Rows of a table as lists of cells, for whole-row comparisons.
std::vector<std::string> Row(const ConnectionTable& table, int row) {
  std::vector<std::string> cells;
  for (int column = 0; column < kTableColumns; ++column) cells.push_back(table.Cell(row, column));
  return cells;
}

// The blank separator rows are kTableColumns empty cells.
const std::vector<std::string> kEmptyRow(kTableColumns);

// Row 0: 10:00 to 11:30:15 is 01:30:15, 2048 bytes read as 2 KB and 1024 as 1, and cost uses a
// decimal comma. Totals: 1:30:15 + 0:30:00 + 2:00:00 = 4:00:15, impulses 8, cost 3,75, down (2048
// + 4096) / 1024 = 6. Averages divide by 3 for length (1:20:05), impulses (2,67) and cost (1,25).
// Download, upload and speed divide only by connections with a nonzero figure: 6/2 = 3, 1/1 = 1
// and (44000 + 52000) / 2 = 48000.
TEST(ConnectionTable, ConnectionsThenTheSummaryRows) {
  LoadedLog log({
      {At(2024, 4, 12, 10, 0), At(2024, 4, 12, 11, 30, 15), 1.5, 3, "Iskon", 2048, 1024, 44000},
      {At(2024, 4, 13, 10, 0), At(2024, 4, 13, 10, 30), 0.25, 1, "Iskon", 0, 0, 0},
      {At(2024, 4, 14, 23, 0), At(2024, 4, 15, 1, 0), 2.0, 4, "H\xC8", 4096, 0, 52000},
  });
  log.Container().SetPeriod(EncodeDate(2024, 4, 1), EncodeDate(2024, 5, 1));
  const ConnectionTable table = FilledTable(log.Container());
  // RowCount leaves out the header: 3 connections plus the summary block.
  ASSERT_EQ(table.RowCount(), 10);  // with the header row, 11
  EXPECT_EQ(Row(table, 0),
            (std::vector<std::string>{"12.04.2024", "10:00:00", "11:30:15", "01:30:15", "3", "1,50",
                                      "2", "0,00", "1", "0,00", "44000", "Iskon"}));
  // A connection that crosses midnight keeps its own end time.
  EXPECT_EQ(Row(table, 2)[kEnd], "01:00:00");
  EXPECT_EQ(Row(table, 2)[kType], "H\u010C");  // decoded from Windows-1250
  EXPECT_EQ(Row(table, 3), kEmptyRow);
  EXPECT_EQ(Row(table, 4), (std::vector<std::string>{"Total:", "", "", "4:00:15", "8", "3,75",
                                                     "6", "", "1", "", "", ""}));
  EXPECT_EQ(Row(table, 5), (std::vector<std::string>{"Prosječno:", "", "", "01:20:05", "2,67",
                                                     "1,25", "3", "", "1", "", "48000", ""}));
  EXPECT_EQ(Row(table, 6), (std::vector<std::string>{"Maksimumi:", "", "", "02:00:00", "",
                                                     "2,00", "4", "0,00", "1", "0,00", "52000",
                                                     ""}));
  EXPECT_EQ(Row(table, 7), kEmptyRow);
  EXPECT_EQ(Row(table, 8), (std::vector<std::string>{"Broj veza:", "3", "", "", "", "", "", "",
                                                     "", "", "", ""}));
  EXPECT_EQ(Row(table, 9), kEmptyRow);
}

// Only the first connection has bytes, so its 2 KB is the total, the average and the maximum.
// Nobody sent anything or reported a speed, so those averages stay blank rather than 0.
TEST(ConnectionTable, AveragesLeaveOutConnectionsWithoutAFigure) {
  LoadedLog log({
      {At(2024, 4, 12, 10, 0), At(2024, 4, 12, 11, 30), 1, 1, "Iskon", 2048, 0, 0},
      {At(2024, 4, 13, 10, 0), At(2024, 4, 13, 10, 30), 1, 1, "Iskon", 0, 0, 0},
  });
  log.Container().SetPeriod(EncodeDate(2024, 4, 1), EncodeDate(2024, 5, 1));
  const ConnectionTable table = FilledTable(log.Container());
  // Rows 0..n-1 are connections and row n is blank, so the summary rows start at n + 1.
  const int n = 2;
  EXPECT_EQ(table.Cell(n + 1, kDown), "2");  // total
  EXPECT_EQ(table.Cell(n + 2, kDown), "2");  // average of the one with bytes
  EXPECT_EQ(table.Cell(n + 3, kDown), "2");  // maximum
  EXPECT_EQ(table.Cell(n + 2, kUp), "");     // no connection sent anything
  EXPECT_EQ(table.Cell(n + 2, kSpeed), "");
}

// Two 18-hour connections: the total in row 3 runs past 24 hours as 36:00:00, and the average in
// row 4 is 18:00:00.
TEST(ConnectionTable, LengthsOverADay) {
  LoadedLog log({
      {At(2024, 4, 1, 0, 0), At(2024, 4, 1, 18, 0), 1, 1},
      {At(2024, 4, 2, 0, 0), At(2024, 4, 2, 18, 0), 1, 1},
  });
  log.Container().SetPeriod(EncodeDate(2024, 4, 1), EncodeDate(2024, 5, 1));
  const ConnectionTable table = FilledTable(log.Container());
  EXPECT_EQ(table.Cell(3, kLength), "36:00:00");
  EXPECT_EQ(table.Cell(4, kLength), "18:00:00");
}

// 61440 bytes is 60 KB, and over 60 seconds that is 1,00 KB/s; 30720 bytes gives 0,50. With one
// connection, row 2 is the total and row 4 holds the maxima.
TEST(ConnectionTable, RateOfAOneMinuteConnection) {
  LoadedLog log({{At(2024, 4, 1, 10, 0), At(2024, 4, 1, 10, 1), 1, 1, "Iskon", 61440, 30720, 0}});
  log.Container().SetPeriod(EncodeDate(2024, 4, 1), EncodeDate(2024, 5, 1));
  const ConnectionTable table = FilledTable(log.Container());
  EXPECT_EQ(table.Cell(0, kDown), "60");
  EXPECT_EQ(table.Cell(0, kDownRate), "1,00");
  EXPECT_EQ(table.Cell(0, kUpRate), "0,50");
  EXPECT_EQ(table.Cell(4, kDownRate), "1,00");  // maxima row
  // A minute between two stored instants is not exactly 1/1440 of a day;
  // the total still reads one minute, not 59 seconds.
  EXPECT_EQ(table.Cell(2, kLength), "0:01:00");

  // The same minute just after midnight must still total one minute.
  LoadedLog shortOne({{At(2024, 4, 1, 0, 1), At(2024, 4, 1, 0, 2), 1, 1}});
  shortOne.Container().SetPeriod(EncodeDate(2024, 4, 1), EncodeDate(2024, 5, 1));
  EXPECT_EQ(FilledTable(shortOne.Container()).Cell(2, kLength), "0:01:00");
}

// The period falls in June while the log is in April, so no connection rows appear. The totals
// read zero, average and maxima cells are blank, and the count in row 5 is "0".
TEST(ConnectionTable, AnEmptyPeriodShowsZeroTotalsAndLabelsOnly) {
  LoadedLog log({{At(2024, 4, 1, 10, 0), At(2024, 4, 1, 10, 1), 1, 1}});
  log.Container().SetPeriod(EncodeDate(2024, 6, 1), EncodeDate(2024, 7, 1));
  const ConnectionTable table = FilledTable(log.Container());
  ASSERT_EQ(table.RowCount(), kSummaryRows);
  EXPECT_EQ(Row(table, 1), (std::vector<std::string>{"Total:", "", "", "0:00:00", "0", "0,00",
                                                     "0", "", "0", "", "", ""}));
  EXPECT_EQ(Row(table, 2), (std::vector<std::string>{"Prosječno:", "", "", "", "", "", "", "",
                                                     "", "", "", ""}));
  EXPECT_EQ(Row(table, 3), (std::vector<std::string>{"Maksimumi:", "", "", "", "", "", "", "",
                                                     "", "", "", ""}));
  EXPECT_EQ(table.Cell(5, kStart), "0");
}

// TransferRate gives 0 for a zero or negative length. So the zero-length connection adds no rate,
// and the highest rate is the minute's 60 KB over 60 s = 1.0. withReceived counts it anyway,
// because that count goes by bytes.
TEST(ConnectionTable, AConnectionWithoutLengthHasNoRate) {
  ConnectionRecord instant;
  instant.Start = instant.End = At(2024, 4, 1, 10, 0);
  instant.Received = 4096;
  ConnectionRecord minute;
  minute.Start = At(2024, 4, 1, 11, 0);
  // One minute as a fraction of a day.
  minute.End = minute.Start + 1.0 / 1440;
  minute.Received = 61440;
  EXPECT_EQ(TransferRate(4096, 0), 0);
  EXPECT_EQ(TransferRate(4096, -1), 0);
  const ConnectionRecord records[] = {instant, minute};
  const TableSummary summary = SummarizeConnections(records);
  EXPECT_NEAR(summary.highestDownloadRate, 1.0, 1e-6);
  EXPECT_EQ(summary.withReceived, 2u);
}

// FormatHours prints total hours without wrapping at 24. A value a hair under one hour rounds to
// 1:00:00, and negative or NaN input shows 0:00:00.
TEST(FormatHours, DoesNotWrapAtADay) {
  const std::pair<double, const char*> cases[] = {
      {0, "0:00:00"},
      {1.5, "36:00:00"},
      {1.0 / 24 - 1e-12, "1:00:00"},
      {(3600.0 * 100 + 59 * 60 + 59) / kSecondsPerDay, "100:59:59"},
      {-1, "0:00:00"},
      {std::numeric_limits<double>::quiet_NaN(), "0:00:00"},
  };
  for (auto [days, text] : cases) EXPECT_EQ(FormatHours(days), text) << days;
}

// The SetTexts callback gets each text key and its built-in text and returns what to show.
// Wrapping the built-ins in <> proves that headers and summary labels pass through it, while the
// cost header takes the replacement.
TEST(ConnectionTable, LabelsAndHeadersComeFromTheLanguage) {
  LoadedLog log({{At(2024, 4, 1, 10, 0), At(2024, 4, 1, 10, 1), 1, 1}});
  log.Container().SetPeriod(EncodeDate(2024, 4, 1), EncodeDate(2024, 5, 1));
  ConnectionTable table;
  table.SetTexts([](std::string_view key, std::string_view builtin) {
    return key == "IDS_STAT_LIST_COST" ? std::string("Cost") : "<" + std::string(builtin) + ">";
  });
  table.Fill(log.Container(), ConnectionTable::Mode::ConnectionList);
  EXPECT_EQ(table.Header(0), "<Datum>");
  EXPECT_EQ(table.Header(5), "Cost");
  EXPECT_EQ(table.Cell(2, 0), "<Total:>");
  EXPECT_EQ(table.Cell(6, 0), "<Broj veza:>");
}

// Costs are 2.0, 3.0 and 2.0 for impulses 1, 2 and 3. Ascending gives 1,3,2 and descending 2,1,3,
// with the tied pair in list order both times. Sorting by column -1 restores list order.
TEST(ConnectionTable, SortingReordersConnectionsOnlyAndTiesKeepListOrder) {
  LoadedLog log({
      {At(2024, 4, 1, 10, 0), At(2024, 4, 1, 10, 5), 2.0, 1},
      {At(2024, 4, 2, 10, 0), At(2024, 4, 2, 10, 6), 3.0, 2},
      {At(2024, 4, 3, 10, 0), At(2024, 4, 3, 10, 7), 2.0, 3},
  });
  STRConnectionCont& container = log.Container();
  container.SetPeriod(EncodeDate(2024, 4, 1), EncodeDate(2024, 5, 1));
  ConnectionTable table = FilledTable(container);
  // The impulses column of the three connection rows, joined, identifies the row order.
  const auto impulses = [&table] {
    std::string order;
    for (int row = 0; row < 3; ++row) order += table.Cell(row, kImpulses);
    return order;
  };
  table.Sort(kCost, false);
  EXPECT_EQ(impulses(), "132");
  table.Sort(kCost, true);
  EXPECT_EQ(impulses(), "213");
  EXPECT_EQ(table.Cell(4, kImpulses), "6");  // totals stay below
  table.Fill(container, ConnectionTable::Mode::ConnectionList);
  EXPECT_EQ(impulses(), "213");  // a new fill keeps the order chosen
  table.Sort(-1, false);
  EXPECT_EQ(impulses(), "123");
}

// Empty mode gives one row of blank cells. ToText writes the header row then each row,
// tab-separated and ended with '\r' unless another line end is passed. ToHtml escapes &, < and >
// in cell text.
TEST(ConnectionTable, EmptyModeAndTheCopiedText) {
  LoadedLog log({{At(2024, 4, 1, 10, 0), At(2024, 4, 1, 10, 1), 1, 1, "A&B<c>"}});
  log.Container().SetPeriod(EncodeDate(2024, 4, 1), EncodeDate(2024, 5, 1));
  ConnectionTable table;
  table.Fill(log.Container(), ConnectionTable::Mode::Empty);
  ASSERT_EQ(table.RowCount(), 1);
  EXPECT_EQ(table.ToText(),
            "Datum\tPočetak\tKraj\tDužina\tImpulsi\tCijena\tDownload\tDownload KB/s\tUpload\t"
            "Upload KB/s\tBrzina\tVrsta veze\r" + std::string(kTableColumns - 1, '\t') + "\r");

  table.Fill(log.Container(), ConnectionTable::Mode::ConnectionList);
  const std::string text = table.ToText();
  // One line each for the header, the single connection and every summary row.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 1 + 1 + kSummaryRows);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_NE(text.find("\r01.04.2024\t10:00:00\t10:01:00\t"), std::string::npos);
  const std::string lines = table.ToText("\n");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1 + 1 + kSummaryRows);
  const std::string html = table.ToHtml();
  EXPECT_NE(html.find("<td>A&amp;B&lt;c&gt;</td>"), std::string::npos);
  EXPECT_EQ(html.find("A&B"), std::string::npos);
}

// The summary rows against a plain recomputation on a random log and period.
TEST(ConnectionTable, SummaryRowsMatchAPlainReferenceOnARandomLog) {
  // A fixed seed makes the random log the same on every run.
  std::mt19937 random(20240413);
  std::vector<LoggedConnection> connections;
  DateTime start = At(2023, 1, 1, 0, 0);
  const char* names[] = {"Iskon", "HT", "Globalnet"};
  // Starts advance 0.001 to 0.6 days and lengths run from one second to 0.3 days. About a quarter
  // of the connections carry no bytes, and about a third report a speed.
  for (int i = 0; i < 3000; ++i) {
    start += std::uniform_real_distribution<double>(0.001, 0.6)(random);
    const double length = std::uniform_real_distribution<double>(1.0 / 86400, 0.3)(random);
    const bool bytes = random() % 4 != 0;
    connections.push_back({start, start + length,
                           std::uniform_int_distribution<int>(0, 4000)(random) / 100.0,
                           std::uniform_int_distribution<int>(0, 90)(random), names[random() % 3],
                           bytes ? static_cast<std::uint32_t>(random() % 50'000'000) : 0u,
                           bytes ? static_cast<std::uint32_t>(random() % 5'000'000) : 0u,
                           random() % 3 ? 0u : static_cast<std::uint32_t>(random() % 56000)});
  }
  LoadedLog log(connections);
  STRConnectionCont& container = log.Container();
  // A period inside the log, so the table must use GetPeriodRange's first..last slice, not the
  // whole log.
  container.SetPeriod(At(2023, 3, 10, 0, 0), At(2023, 9, 20, 0, 0));
  const ConnectionRange range = container.GetPeriodRange();
  const auto listed = container.Connections().subspan(range.first, range.last - range.first);
  // Makes sure the period holds enough connections for the comparison to mean something.
  ASSERT_GT(listed.size(), 100u);

  // Reference sums and maxima; r, s and p count the connections with nonzero received, sent and
  // speed, which are the average divisors the table is expected to use.
  double length = 0, cost = 0, received = 0, sent = 0, speed = 0;
  long long impulses = 0;
  int r = 0, s = 0, p = 0;
  double maxLength = -1, maxCost = -1, maxDownRate = -1, maxUpRate = -1;
  std::uint32_t maxReceived = 0, maxSent = 0, maxSpeed = 0;
  for (const ConnectionRecord& c : listed) {
    const double days = c.End - c.Start;
    // Every length is at least one second, so the rates never divide by zero.
    const double seconds = days * 86400;
    length += days, cost += c.Cost, received += c.Received, sent += c.Sent, speed += c.Speed;
    impulses += c.Impulses;
    r += c.Received > 0, s += c.Sent > 0, p += c.Speed > 0;
    if (days > maxLength) maxLength = days;
    if (c.Cost > maxCost) maxCost = c.Cost;
    if (c.Received / 1024.0 / seconds > maxDownRate) maxDownRate = c.Received / 1024.0 / seconds;
    if (c.Sent / 1024.0 / seconds > maxUpRate) maxUpRate = c.Sent / 1024.0 / seconds;
    if (c.Received > maxReceived) maxReceived = c.Received;
    if (c.Sent > maxSent) maxSent = c.Sent;
    if (c.Speed > maxSpeed) maxSpeed = c.Speed;
  }
  const double n = static_cast<double>(listed.size());
  const auto fixed = [](double v) { return FormatFixed(v, 2, ','); };
  // Truncates, as the whole-number KB and speed cells are expected to.
  const auto whole = [](double v) { return std::to_string(static_cast<long long>(v)); };

  const ConnectionTable table = FilledTable(container);
  // The total row sits after the connection rows and the blank row.
  const int total = static_cast<int>(listed.size()) + 1;
  EXPECT_EQ(Row(table, total),
            (std::vector<std::string>{"Total:", "", "", FormatHours(length),
                                      std::to_string(impulses), fixed(cost),
                                      whole(received / 1024), "", whole(sent / 1024), "", "", ""}));
  EXPECT_EQ(Row(table, total + 1),
            (std::vector<std::string>{"Prosječno:", "", "", FormatClock(length / n),
                                      fixed(static_cast<double>(impulses) / n), fixed(cost / n),
                                      whole(received / 1024 / r), "", whole(sent / 1024 / s), "",
                                      whole(speed / p), ""}));
  EXPECT_EQ(Row(table, total + 2),
            (std::vector<std::string>{"Maksimumi:", "", "", FormatClock(maxLength),
                                      "", fixed(maxCost), std::to_string(maxReceived / 1024),
                                      fixed(maxDownRate), std::to_string(maxSent / 1024),
                                      fixed(maxUpRate), std::to_string(maxSpeed), ""}));
  // The count row is four below the total.
  EXPECT_EQ(table.Cell(total + 4, kStart), std::to_string(listed.size()));
}

}  // namespace
}  // namespace tarimetar
