// Runs the real tarimetar-cli (path in TARIMETAR_CLI) on hand-made logs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "tests/storage/log_files.h"
#include "tests/support/run_cli.h"

namespace tarimetar {
namespace {

using testing::Encoded;
using testing::MakeLogRecord;

using testing::CliRun;

class LogCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const DateTime march5 = EncodeDateTime(2001, 3, 5, 10, 0, 0);
    const DateTime april1 = EncodeDateTime(2001, 4, 1, 8, 0, 0);
    std::string log;
    log += Encoded(MakeLogRecord(march5, EncodeDateTime(2001, 3, 5, 10, 5, 1), 0.375, 3, "HiNet"));
    log += Encoded(MakeLogRecord(EncodeDateTime(2001, 3, 20, 23, 59, 0),
                                 EncodeDateTime(2001, 3, 21, 0, 1, 0), 0.125, 2,
                                 "Net, \"Plus\" č"));
    log += Encoded(MakeLogRecord(april1, april1 + 59.9999 / kSecondsPerDay, 0.1, 1, ""));
    testing::WriteBytes(dir.File("veza.dat"), log + "torn");
    testing::WriteBytes(dir.File("veza.stt"), Encoded(TransferRecord{march5, 2560, 1024, 49333}) +
                                                  Encoded(TransferRecord{april1, 0, 0, 0}));
  }

  // Runs the tool with a command line after its name; environment holds
  // NAME=value entries.
  CliRun Cli(const std::string& arguments, const std::vector<std::string>& environment = {}) const {
    return testing::RunCli(testing::SplitArguments(arguments), environment);
  }

  testing::TempDir dir;
};

TEST_F(LogCliTest, ReportPrintsTheTextExportLines) {
  const CliRun run = Cli("report --dir '" + dir.Path() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string title = " Tarimetar 3.0 - ostvarene veze      Na dan: ";
  ASSERT_EQ(run.out.compare(0, 1 + title.size(), "\n" + title), 0) << run.out;
  const std::string afterTitle = run.out.substr(run.out.find('\n', 1) + 1);
  const std::string s8(8, ' ');
  const std::string eq20(20, '=');
  const std::string heading =
      "Ukupno za:  " + eq20 + " Dužina     Impulsa Cijena Kn" + eq20 + s8 + "\n";
  EXPECT_EQ(afterTitle,
            "\n\n Datum      Početak   Kraj       Dužina    imp    Utrošak    Vrsta veze\n\n"
            "5/3/2001    10:00:00  10:05:01   0:05:01    3       0.38     HiNet" + std::string(23, ' ') + "\n"
            "20/3/2001   23:59:00  00:01:00   0:02:00    2       0.12     Net, \"Plus\" č" + std::string(15, ' ') + "\n" +
            heading +
            "  3/2001    " + eq20 + " 0:07:01    5       0.50     " + eq20 + s8 + "\n" +
            std::string(89, ' ') + "\n"
            "1/4/2001    08:00:00  08:01:00   0:00:59    1       0.10" + std::string(33, ' ') + "\n" +
            heading +
            "  4/2001    " + eq20 + " 0:00:59    1       0.10     " + eq20 + s8 + "\n" +
            std::string(89, ' ') + "\n"
            "\n\n"
            "Broj veza: 3\nUtrošeno impulsa: 6\nUkupna cijena: 0.60\nProvedeno na vezi: 0:08:00\n");
}

TEST_F(LogCliTest, ExportCsvHasAHeaderAndQuotesAsRfc4180) {
  const CliRun run = Cli("export --format csv --dir '" + dir.Path() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "start,end,duration_seconds,cost,impulses,type,received,sent,speed\r\n"
            "2001-03-05T10:00:00,2001-03-05T10:05:01,301.000,0.375,3,HiNet,2560,1024,49333\r\n"
            "2001-03-20T23:59:00,2001-03-21T00:01:00,120.000,0.125,2,\"Net, \"\"Plus\"\" č\",,,\r\n"
            "2001-04-01T08:00:00,2001-04-01T08:01:00,60.000,0.1,1,,0,0,0\r\n");
}

TEST_F(LogCliTest, ExportJsonIsAnArrayOfObjects) {
  const CliRun run = Cli("export --dir='" + dir.Path() + "' --format json");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "[\n"
            "  {\"start\": \"2001-03-05T10:00:00\", \"end\": \"2001-03-05T10:05:01\", "
            "\"duration_seconds\": 301.000, \"cost\": 0.375, \"impulses\": 3, \"type\": \"HiNet\", "
            "\"received\": 2560, \"sent\": 1024, \"speed\": 49333},\n"
            "  {\"start\": \"2001-03-20T23:59:00\", \"end\": \"2001-03-21T00:01:00\", "
            "\"duration_seconds\": 120.000, \"cost\": 0.125, \"impulses\": 2, "
            "\"type\": \"Net, \\\"Plus\\\" č\", \"received\": null, \"sent\": null, \"speed\": null},\n"
            "  {\"start\": \"2001-04-01T08:00:00\", \"end\": \"2001-04-01T08:01:00\", "
            "\"duration_seconds\": 60.000, \"cost\": 0.1, \"impulses\": 1, \"type\": \"\", "
            "\"received\": 0, \"sent\": 0, \"speed\": 0}\n"
            "]\n");
}

TEST_F(LogCliTest, TheDataDirectoryIsTheDefault) {
  const CliRun run = Cli("export --format csv", {"TARIMETAR_HOME=" + dir.Path()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("HiNet"), std::string::npos);
}

TEST_F(LogCliTest, MissingLogAndBadCommandLines) {
  testing::TempDir empty;
  struct Case {
    std::string arguments;
    int exitCode;
  };
  const std::vector<Case> cases = {
      {"report --dir '" + empty.Path() + "'", 1},
      {"export --format json --dir '" + empty.Path() + "'", 1},
      {"export --format xml --dir '" + dir.Path() + "'", 2},
      {"export --dir '" + dir.Path() + "'", 2},
      {"report --dir", 2},
      {"report --json", 2},
  };
  for (const Case& c : cases) {
    const CliRun run = Cli(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
    EXPECT_NE(run.err, "") << c.arguments;
  }
  testing::WriteBytes(empty.File("veza.dat"), "");
  EXPECT_EQ(Cli("export --format json --dir '" + empty.Path() + "'").out, "[]\n");
}

}  // namespace
}  // namespace tarimetar
