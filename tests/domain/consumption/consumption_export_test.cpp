/*
 * Tests the fixed-column text report that a ConsumptionModel exports from two connections in March
 * 2001. The fixture builds the model once, and each test calls ExportLines or SaveTextExport with
 * a fixed day, so the report's date heading never changes. The tests cover the file layout line by
 * line, a printout that differs only in its column heading, long language texts being overwritten
 * and cut at 89 characters, saving as Windows-1250 with CRLF line ends, and an empty log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/codepage.h"
#include "domain/consumption/consumption_model.h"
#include "platform/fakes/fakes.h"
#include "tests/storage/log_files.h"

namespace tarimetar {
namespace {

using testing::MakeLogRecord;

std::string Spaces(std::size_t n) { return std::string(n, ' '); }
std::string Equals(std::size_t n) { return std::string(n, '='); }

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10; "č" is the
// two bytes C4 8D, and only C4 counts, so it gives 1.
std::size_t Characters(const std::string& utf8) {
  std::size_t count = 0;
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

class ConsumptionExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const DateTime march5 = EncodeDateTime(2001, 3, 5, 10, 0, 0);
    const DateTime march20 = EncodeDateTime(2001, 3, 20, 23, 59, 0);
    // The second connection starts at 23:59 and ends after midnight on the next day; the one
    // transfer record carries the first connection's start, so only that connection is joined with
    // it.
    model.Build({MakeLogRecord(march5, EncodeDateTime(2001, 3, 5, 10, 5, 1), 0.375, 3, "HiNet"),
                 MakeLogRecord(march20, EncodeDateTime(2001, 3, 21, 0, 1, 0), 0.125, 2,
                               "Pošta Đurđevac ččćžš")},
                {{march5, 2560, 1024, 49333}});
  }

  // Fixed so the heading reads "Na dan: 7.6.2024" on any run.
  const DateTime today = EncodeDate(2024, 6, 7);
  MapTextSource texts;
  ConsumptionModel model{texts};
};

TEST_F(ConsumptionExportTest, FileLinesAreLaidOutInFixedColumns) {
  // Connection rows and month rows are padded with spaces to a width of 89 characters. The month
  // total adds 5:01 and 2:00 to give 0:07:01, and 0.375 plus 0.125 to give 0.50.
  const std::vector<std::string> expected = {
      "",
      " Tarimetar 3.0 - ostvarene veze      Na dan: 7.6.2024",
      "",
      "",
      " Datum      Početak   Kraj       Dužina    imp    Utrošak    Vrsta veze",
      "",
      "5/3/2001    10:00:00  10:05:01   0:05:01    3       0.38     HiNet" + Spaces(23),
      "20/3/2001   23:59:00  00:01:00   0:02:00    2       0.12     Pošta Đurđevac ččćžš" +
          Spaces(8),
      "Ukupno za:  " + Equals(20) + " Dužina     Impulsa Cijena Kn" + Equals(20) + Spaces(8),
      "  3/2001    " + Equals(20) + " 0:07:01    5       0.50     " + Equals(20) + Spaces(8),
      Spaces(89),
      "",
      "",
      "Broj veza: 2",
      "Utrošeno impulsa: 5",
      "Ukupna cijena: 0.50",
      "Provedeno na vezi: 0:07:01",
  };
  EXPECT_EQ(model.ExportLines(ExportTarget::File, today), expected);
}

TEST_F(ConsumptionExportTest, ThePrintoutDiffersOnlyInItsHeading) {
  std::vector<std::string> file = model.ExportLines(ExportTarget::File, today);
  const std::vector<std::string> print = model.ExportLines(ExportTarget::Printout, today);
  // The printout heading drops the marks from č and š (Pocetak, Utrosak) but keeps the ž in
  // Dužina.
  EXPECT_EQ(print[4], " Datum      Pocetak   Kraj       Dužina    imp    Utrosak    Vrsta veze");
  // The file's heading is overwritten with the printout's, so whole-vector equality proves that no
  // other line differs.
  file[4] = print[4];
  EXPECT_EQ(print, file);
}

// A long language text: later fields overwrite it, and the line is cut
// after 89 characters.
TEST_F(ConsumptionExportTest, LaterFieldsOverwriteAndTheLineIsCut) {
  texts.Set("IDS_INFO_TOTALFOR", "Ukupno za razdoblje:");
  texts.Set("IDS_INFO_TOTALCOST", "Cijena u kunama za cijeli mjesec, s porezom");
  const std::string heading = model.ExportLines(ExportTarget::File, today)[8];
  // The next field starts 12 characters in, so only "Ukupno za ra" is left. The cost text keeps
  // "Cijena u ", loses its next 20 characters under the equals run, shows again from "sec" and is
  // cut at 89 characters.
  EXPECT_EQ(heading, "Ukupno za ra" + Equals(20) + " Dužina     Impulsa Cijena u " + Equals(20) +
                         "sec, s p");
  EXPECT_EQ(Characters(heading), 89u);
}

TEST_F(ConsumptionExportTest, SavedAsWindows1250WithCrLf) {
  testing::TempDir dir;
  // This older file is longer than the new export, so an exact match below shows the save replaces
  // the whole file rather than leaving its old tail.
  testing::WriteBytes(dir.File("veze.txt"), "an older export that is longer than the new one");
  ASSERT_TRUE(model.SaveTextExport(dir.Path(), today));
  std::string expected;
  for (const std::string& line : model.ExportLines(ExportTarget::File, today)) {
    expected += Utf8ToCp1250(line) + "\r\n";
  }
  const std::string saved = testing::ReadBytes(dir.File("veze.txt"));
  EXPECT_EQ(saved, expected);
  // In Windows-1250 each character of "Pošta Đurđevac ččćžš" is one byte, so this padded row
  // measures 89 bytes up to its CRLF.
  const std::size_t nameLine = saved.find("20/3/2001");
  ASSERT_NE(nameLine, std::string::npos);
  EXPECT_EQ(saved.find("\r\n", nameLine) - nameLine, 89u);
  // A path inside a directory that does not exist makes the save report failure.
  EXPECT_FALSE(model.SaveTextExport(dir.File("missing/"), today));
}

TEST_F(ConsumptionExportTest, AnEmptyLogExportsHeadingsAndZeroTotals) {
  model.Build({}, {});
  const std::vector<std::string> lines = model.ExportLines(ExportTarget::File, today);
  // With no connections there are no connection or month rows, only headings and the summary, 12
  // lines in all.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[8], "Broj veza: 0");
  EXPECT_EQ(lines[10], "Ukupna cijena: 0.00");
  EXPECT_EQ(lines[11], "Provedeno na vezi: 0:00:00");
}

}  // namespace
}  // namespace tarimetar
