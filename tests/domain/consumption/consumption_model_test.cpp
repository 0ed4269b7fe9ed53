/*
 * Tests how ConsumptionModel turns log records and transfer records into list rows and totals.
 * Build joins each connection with the transfer record that has its exact start time. It lists the
 * connection rows and closes each calendar month with a heading row, a values row and a blank
 * separator. Other tests check language texts and an injected ReportFormat, and Load and DeleteLog
 * on a directory holding veza.dat and veza.stt, including missing, empty, absurd and read-only
 * input.
 */
#include "domain/consumption/consumption_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/codepage.h"
#include "platform/fakes/fakes.h"
#include "tests/storage/log_files.h"

namespace tarimetar {
namespace {

using testing::MakeLogRecord;
using Row = std::vector<std::string>;

// DateTime counts days, so one second is 1/86400 of a day.
constexpr double kSecond = 1.0 / 86400;

DateTime At(int year, int month, int day, int hour, int minute, int second) {
  return EncodeDateTime(year, month, day, hour, minute, second);
}

TransferRecord Transfer(DateTime start, std::uint32_t received, std::uint32_t sent,
                        std::uint32_t speed) {
  return {start, received, sent, speed};
}

// Two connections in March 2001 (the second without a transfer record) and
// one in April, 59.9999 s long.
struct HandMadeLog {
  // The April connection lasts 59.9999 s; its duration is shown truncated as 0:00:59, while its
  // end time reads 08:01:00.
  std::vector<LogRecord> log = {
      MakeLogRecord(At(2001, 3, 5, 10, 0, 0), At(2001, 3, 5, 10, 5, 1), 0.375, 3, "HiNet"),
      MakeLogRecord(At(2001, 3, 20, 23, 59, 0), At(2001, 3, 21, 0, 1, 0), 0.125, 2,
                    "Pošta Đurđevac ččćžš"),
      MakeLogRecord(At(2001, 4, 1, 8, 0, 0), At(2001, 4, 1, 8, 0, 0) + 59.9999 * kSecond, 0.1, 1,
                    ""),
  };
  // The records are out of order, and two of them share the March 5 start.
  std::vector<TransferRecord> transfers = {
      Transfer(At(2001, 4, 1, 8, 0, 0), 0, 0, 0),
      Transfer(At(2001, 3, 5, 10, 0, 0), 2560, 1024, 49333),
      Transfer(At(2001, 3, 5, 10, 0, 0), 999999, 999999, 1),  // a later duplicate: not used
  };
};

class ConsumptionModelTest : public ::testing::Test {
 protected:
  // Collects every column of one row for whole-row comparison.
  Row RowCells(std::size_t row) const {
    Row cells;
    for (int c = 0; c < kListColumns; ++c) cells.push_back(model.Cell(row, c));
    return cells;
  }

  // Collects the first column of the given rows, which holds the date or month label.
  std::vector<std::string> Labels(const std::vector<std::size_t>& rows) const {
    std::vector<std::string> labels;
    for (std::size_t row : rows) labels.push_back(model.Cell(row, 0));
    return labels;
  }

  MapTextSource texts;
  ConsumptionModel model{texts};
};

TEST_F(ConsumptionModelTest, ListsConnectionsAndClosesEachMonth) {
  HandMadeLog data;
  model.Build(data.log, data.transfers);
  // Each of the two months gives its connections plus three closing rows: 2 + 3 and 1 + 3.
  ASSERT_EQ(model.RowCount(), 9u);  // 10 with the header
  const std::vector<Row> expected = {
      {"5/3/2001", "10:00:00", "10:05:01", "0:05:01", "3", "0.38", "3", "1", "49333", "HiNet"},
      {"20/3/2001", "23:59:00", "00:01:00", "0:02:00", "2", "0.12", "", "", "",
       "Pošta Đurđevac ččćžš"},
      {"Ukupno za:", "==========", "==========", "Dužina", "Impulsa", "Cijena Kn", "Download",
       "Upload", "", "===================="},
      {"  3/2001", "==========", "==========", "0:07:01", "5", "0.50", "3", "1", "",
       "===================="},
      Row(10, ""),
      {"1/4/2001", "08:00:00", "08:01:00", "0:00:59", "1", "0.10", "0", "0", "0", ""},
      {"Ukupno za:", "==========", "==========", "Dužina", "Impulsa", "Cijena Kn", "Download",
       "Upload", "", "===================="},
      {"  4/2001", "==========", "==========", "0:00:59", "1", "0.10", "0", "0", "",
       "===================="},
      Row(10, ""),
  };
  for (std::size_t row = 0; row < expected.size(); ++row) {
    EXPECT_EQ(RowCells(row), expected[row]) << "row " << row;
  }
  EXPECT_EQ(model.Kind(2), RowKind::MonthHeading);
  EXPECT_EQ(model.Kind(3), RowKind::MonthValues);
  EXPECT_EQ(model.Kind(4), RowKind::Separator);

  // 5:01 + 2:00 + 0:59 gives 0:08:00, and 3 + 2 + 1 impulses give 6.
  const auto totals = model.TotalsGrid();
  const std::vector<std::pair<std::string, std::string>> expectedTotals = {
      {"Broj Veza", "3"},       {"Utrošeno Impulsa", "6"}, {"Ukupna cijena", "0.60"},
      {"Provedeno na vezi", "0:08:00"}, {"Download (KB)", "3"},   {"Upload (KB)", "1"},
  };
  EXPECT_EQ(std::vector(totals.begin(), totals.end()), expectedTotals);
}

// Starts a hair on either side of midnight at the month's end (the calendar
// rounds to the millisecond) land in the month their date says, also after
// a run of starts inside one month.
TEST_F(ConsumptionModelTest, StartsAtAMonthsEdgeCloseTheRightMonth) {
  const DateTime feb1 = At(2001, 2, 1, 0, 0, 0);
  std::vector<LogRecord> log;
  // The offsets are in milliseconds: three days before 1 February, ±0.6 ms and ±0.4 ms around
  // midnight, exactly midnight, a day after, and a final -0.6 ms start that comes after February
  // starts.
  for (const double offsetMs : {-86400000.0 * 3, -0.6, -0.4, 0.0, 0.4, 0.6, 86400000.0, -0.6}) {
    const DateTime start = feb1 + offsetMs / 86400000;
    log.push_back(MakeLogRecord(start, start + 0.001, 1, 1, "T"));
  }
  model.Build(log, {});
  std::vector<std::string> expected;
  std::vector<std::string> closed;
  std::string current;
  for (std::size_t row = 0, record = 0; row < model.RowCount(); ++row) {
    if (model.Kind(row) == RowKind::Connection) {
      // The expected month comes from the decoded date of each start, so the test requires only
      // that blocks follow the decoded dates, whichever side the ±0.4 ms starts fall on.
      const DateTimeParts parts = DecodeDateTime(log[record++].start);
      const std::string month = "  " + std::to_string(parts.month) + "/" + std::to_string(parts.year);
      // A block closes when the next connection's decoded month differs from the current one.
      if (!current.empty() && month != current) expected.push_back(current);
      current = month;
    }
    if (model.Kind(row) == RowKind::MonthValues) closed.push_back(model.Cell(row, 0));
  }
  expected.push_back(current);
  EXPECT_EQ(closed, expected);
  // The final start falls back into January after February's starts, so at least three blocks must
  // close.
  EXPECT_GE(closed.size(), 3U);
}

TEST_F(ConsumptionModelTest, SameMonthOfAnotherYearIsAnotherBlock) {
  model.Build({MakeLogRecord(At(2001, 3, 5, 10, 0, 0), At(2001, 3, 5, 10, 1, 0), 0.1, 1, "A"),
               MakeLogRecord(At(2002, 3, 5, 10, 0, 0), At(2002, 3, 5, 10, 1, 0), 0.1, 1, "A")},
              {});
  // Each connection gets its own block of four rows: connection, heading, values, separator.
  ASSERT_EQ(model.RowCount(), 8u);
  EXPECT_EQ(Labels({0, 2, 4, 6}),
            (std::vector<std::string>{"5/3/2001", "  3/2001", "5/3/2002", "  3/2002"}));
}

TEST_F(ConsumptionModelTest, LanguageTextsAndInjectedFormats) {
  texts.Set("IDS_INFO_DATE", "Date");
  texts.Set("IDS_INFO_TOTALFOR", "Total for:");
  texts.Set("IDS_INFO_TOTAL_COST", "Total cost");
  ReportFormat format;
  // A 12-hour clock without seconds, so the 23:59:00 start shows as "11:59 PM".
  format.longTime = [](const DateTimeParts& p) {
    return std::to_string(p.hour % 12 == 0 ? 12 : p.hour % 12) + ":" +
           (p.minute < 10 ? "0" : "") + std::to_string(p.minute) + (p.hour < 12 ? " AM" : " PM");
  };
  // With a comma separator, the cost 0.375 shows as "0,38".
  format.decimalSeparator = ',';
  ConsumptionModel english(texts, format);
  HandMadeLog data;
  english.Build(data.log, data.transfers);
  EXPECT_EQ(english.HeaderTexts()[0], "Date");
  // A key with no language text keeps the built-in "Početak".
  EXPECT_EQ(english.HeaderTexts()[1], "Početak");
  EXPECT_EQ(english.Cell(1, 1), "11:59 PM");
  EXPECT_EQ(english.Cell(0, 5), "0,38");
  EXPECT_EQ(english.Cell(2, 0), "Total for:");
  EXPECT_EQ(english.TotalsGrid()[2], (std::pair<std::string, std::string>{"Total cost", "0,60"}));
}

TEST_F(ConsumptionModelTest, AnEmptyLogHasNoRowsAndZeroTotals) {
  testing::TempDir dir;
  // An empty veza.dat still loads, giving no rows and zero totals.
  testing::WriteBytes(dir.File("veza.dat"), "");
  ASSERT_TRUE(model.Load(dir.Path()));
  EXPECT_EQ(model.RowCount(), 0u);
  std::vector<std::string> values;
  for (const auto& [label, value] : model.TotalsGrid()) values.push_back(value);
  EXPECT_EQ(values, (std::vector<std::string>{"0", "0", "0.00", "0:00:00", "0", "0"}));
}

TEST_F(ConsumptionModelTest, WithoutALogTheTotalsAreEmpty) {
  HandMadeLog data;
  model.Build(data.log, data.transfers);
  testing::TempDir dir;
  // With only veza.stt present, Load fails and drops the earlier Build: there is no log and no
  // rows, and the totals keep their labels with empty values.
  testing::WriteBytes(dir.File("veza.stt"), testing::Encoded(data.transfers[0]));
  EXPECT_FALSE(model.Load(dir.Path()));
  EXPECT_FALSE(model.HasLog());
  EXPECT_EQ(model.RowCount(), 0u);
  for (const auto& [label, value] : model.TotalsGrid()) {
    EXPECT_FALSE(label.empty());
    EXPECT_EQ(value, "");
  }
}

// A reload must not keep transfer figures of an earlier load.
TEST_F(ConsumptionModelTest, ReloadForgetsTransferRecordsThatAreGone) {
  testing::TempDir dir;
  HandMadeLog data;
  std::string log;
  for (const LogRecord& r : data.log) log += testing::Encoded(r);
  testing::WriteBytes(dir.File("veza.dat"), log);
  testing::WriteBytes(dir.File("veza.stt"), testing::Encoded(data.transfers[1]));
  ASSERT_TRUE(model.Load(dir.Path()));
  EXPECT_EQ(model.Cell(0, 8), "49333");
  ::unlink(dir.File("veza.stt").c_str());
  ASSERT_TRUE(model.Load(dir.Path()));
  // The download column and the speed column are empty, and the download total falls to 0.
  EXPECT_EQ(model.Cell(0, 6), "");
  EXPECT_EQ(model.Cell(0, 8), "");
  EXPECT_EQ(model.TotalsGrid()[4].second, "0");
}

TEST_F(ConsumptionModelTest, JoinsOnlyOnTheExactStart) {
  const DateTime start = At(2001, 3, 5, 10, 0, 0);
  model.Build({MakeLogRecord(start, start + kSecond, 0, 0, "A")},
              {Transfer(std::nextafter(start, 0.0), 1024, 0, 1), Transfer(start + kSecond, 2048, 0, 2)});
  EXPECT_EQ(model.TransferFor(0), nullptr);
  EXPECT_EQ(model.Cell(0, 6), "");
}

TEST_F(ConsumptionModelTest, AbsurdRecordsNeitherCrashNorPoisonTheTotals) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // NaN and infinite times and costs, with INT32_MAX impulses twice.
  model.Build({MakeLogRecord(nan, inf, nan, INT32_MAX, "A"),
               MakeLogRecord(-inf, 1e300, inf, INT32_MAX, "B"),
               MakeLogRecord(At(2001, 3, 5, 10, 0, 0), At(2001, 3, 5, 10, 1, 0), 0.5, 1, "C")},
              {Transfer(nan, 1, 1, 1)});
  // Formats every cell only to show that no value crashes it.
  for (std::size_t row = 0; row < model.RowCount(); ++row) RowCells(row);
  // The sum 2 * INT32_MAX + 1 fits, so the impulses are summed in 64 bits.
  EXPECT_EQ(model.Totals().impulses, 2LL * INT32_MAX + 1);
  // Cost and duration totals come only from the finite record C.
  EXPECT_EQ(model.TotalsGrid()[2].second, "0.50");
  EXPECT_EQ(model.TotalsGrid()[3].second, "0:01:00");
  EXPECT_EQ(model.TransferFor(0), nullptr);
}

TEST_F(ConsumptionModelTest, DeletesTheLogButNotTheTransferFile) {
  testing::TempDir dir;
  testing::WriteBytes(dir.File("veza.dat"), testing::Encoded(HandMadeLog().log[0]));
  testing::WriteBytes(dir.File("veza.stt"), "");
  ASSERT_TRUE(model.Load(dir.Path()));
  EXPECT_TRUE(model.DeleteLog(dir.Path()));
  EXPECT_FALSE(model.HasLog());
  EXPECT_EQ(model.RowCount(), 0u);
  EXPECT_FALSE(testing::FileExists(dir.File("veza.dat")));
  EXPECT_TRUE(testing::FileExists(dir.File("veza.stt")));
  // The second delete fails because veza.dat is already gone.
  EXPECT_FALSE(model.DeleteLog(dir.Path()));  // no longer there
}

TEST_F(ConsumptionModelTest, AWriteProtectedLogIsNotDeleted) {
  testing::TempDir dir;
  testing::WriteBytes(dir.File("veza.dat"), testing::Encoded(HandMadeLog().log[0]));
  // Read-only, so DeleteLog fails and the model keeps its one connection and three month rows.
  testing::MakeReadOnly(dir.File("veza.dat"));
  ASSERT_TRUE(model.Load(dir.Path()));
  EXPECT_FALSE(model.DeleteLog(dir.Path()));
  EXPECT_TRUE(testing::FileExists(dir.File("veza.dat")));
  EXPECT_TRUE(model.HasLog());
  EXPECT_EQ(model.RowCount(), 4u);
}

}  // namespace
}  // namespace tarimetar
