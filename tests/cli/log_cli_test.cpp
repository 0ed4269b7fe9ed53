// Runs the real tarimetar-cli (path in TARIMETAR_CLI) on hand-made logs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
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
    // Crosses midnight and has a name with a comma, double quotes and a non-ASCII letter, to
    // exercise CSV and JSON quoting.
    log += Encoded(MakeLogRecord(EncodeDateTime(2001, 3, 20, 23, 59, 0),
                                 EncodeDateTime(2001, 3, 21, 0, 1, 0), 0.125, 2,
                                 "Net, \"Plus\" č"));
    // Lasts 59.9999 s: the report shows its length cut to 0:00:59 with end 08:01:00, while the
    // exports print 60.000 s.
    log += Encoded(MakeLogRecord(april1, april1 + 59.9999 / kSecondsPerDay, 0.1, 1, ""));
    // The 4 trailing bytes "torn" form an incomplete record, which the tool skips with a warning.
    testing::WriteBytes(dir.File("veza.dat"), log + "torn");
    // Nothing for the March 20 connection, so its received, sent and speed come out empty in CSV
    // and null in JSON.
    testing::WriteBytes(dir.File("veza.stt"), Encoded(TransferRecord{march5, 2560, 1024, 49333}) +
                                                  Encoded(TransferRecord{april1, 0, 0, 0}));
  }

  // Runs the tool with a command line after its name; environment holds
  // NAME=value entries.
  CliRun Cli(const std::string& arguments, const std::vector<std::string>& environment = {}) const {
    // Paths are wrapped in single quotes in the arguments text handed to SplitArguments.
    return testing::RunCli(testing::SplitArguments(arguments), environment);
  }

  testing::TempDir dir;
};

// Everything after the title line is compared exactly; the title is checked only as a prefix
// because it ends with a date.
TEST_F(LogCliTest, ReportPrintsTheTextExportLines) {
  const CliRun run = Cli("report --dir '" + dir.Path() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string title = " Tarimetar 3.0 - ostvarene veze      Na dan: ";
  ASSERT_EQ(run.out.compare(0, 1 + title.size(), "\n" + title), 0) << run.out;
  // Skips the leading newline and the title line.
  const std::string afterTitle = run.out.substr(run.out.find('\n', 1) + 1);
  const std::string s8(8, ' ');
  const std::string eq20(20, '=');
  const std::string heading =
      "Ukupno za:  " + eq20 + " Dužina     Impulsa Cijena Kn" + eq20 + s8 + "\n";
  // Worked totals: 0.375 prints as 0.38 but 0.125 as 0.12; March sums 5:01 + 2:00 = 0:07:01 and 3
  // + 2 impulses; the grand total adds April's 0:00:59 for 0:08:00 and 0.375 + 0.125 + 0.1 = 0.60.
  // Rows are space-padded, and each month closes with a heading, a total line and an 89-space
  // line.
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

// Lines end in CR LF and costs are unrounded; the name with a comma and quotes is wrapped in
// quotes with each inner quote doubled, and the empty name stays an empty field.
TEST_F(LogCliTest, ExportCsvHasAHeaderAndQuotesAsRfc4180) {
  const CliRun run = Cli("export --format csv --dir '" + dir.Path() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "start,end,duration_seconds,cost,impulses,type,received,sent,speed\r\n"
            "2001-03-05T10:00:00,2001-03-05T10:05:01,301.000,0.375,3,HiNet,2560,1024,49333\r\n"
            "2001-03-20T23:59:00,2001-03-21T00:01:00,120.000,0.125,2,\"Net, \"\"Plus\"\" č\",,,\r\n"
            "2001-04-01T08:00:00,2001-04-01T08:01:00,60.000,0.1,1,,0,0,0\r\n");
}

// The same figures as the CSV, but quotes in names are backslash-escaped and missing transfer
// figures are null.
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

// Without --dir the tool reads the log from the directory named by TARIMETAR_HOME.
TEST_F(LogCliTest, TheDataDirectoryIsTheDefault) {
  const CliRun run = Cli("export --format csv", {"TARIMETAR_HOME=" + dir.Path()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("HiNet"), std::string::npos);
}

// A missing veza.dat exits with 1; an unknown or missing --format, a --dir without a value and an
// option report does not take exit with 2; each prints only to standard error.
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
  // An empty log is not a missing one: it exports as an empty array.
  testing::WriteBytes(empty.File("veza.dat"), "");
  EXPECT_EQ(Cli("export --format json --dir '" + empty.Path() + "'").out, "[]\n");
}

// A log or transfer file that is a directory or a FIFO is refused with exit
// status 2 and nothing on standard output; a FIFO is refused at once, not
// read until a writer comes.
TEST_F(LogCliTest, RefusesWhatIsNotARegularFile) {
  const std::vector<std::string> commands = {"report", "export --format csv", "export --format json"};
  // Every combination runs in its own directory with copies of both fixture files, so only the
  // file under test is odd.
  for (const char* file : {"veza.dat", "veza.stt"}) {
    for (const bool fifo : {false, true}) {
      for (const std::string& command : commands) {
        SCOPED_TRACE(std::string(file) + (fifo ? " as a FIFO, " : " as a directory, ") + command);
        testing::TempDir odd;
        testing::WriteBytes(odd.File("veza.dat"), testing::ReadBytes(dir.File("veza.dat")));
        testing::WriteBytes(odd.File("veza.stt"), testing::ReadBytes(dir.File("veza.stt")));
        const std::string path = odd.File(file);
        ::unlink(path.c_str());
        // The copied file is removed first, since mkfifo and mkdir fail on an existing path.
        ASSERT_EQ(fifo ? ::mkfifo(path.c_str(), 0600) : ::mkdir(path.c_str(), 0700), 0);
        // Should the tool wait for a writer, one comes after a while, so the
        // test fails instead of hanging.
        std::atomic<bool> done = false;
        std::thread writer;
        if (fifo) {
          // Waits up to 100 × 50 ms = 5 s, or until the run is over, then opens the FIFO for
          // writing so that a reader blocked in open wakes; with O_NONBLOCK the open fails when no
          // reader waits, so a negative fd is just ignored.
          writer = std::thread([path, &done] {
            for (int k = 0; k < 100 && !done; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
          });
        }
        const auto started = std::chrono::steady_clock::now();
        const CliRun run = Cli(command + " --dir '" + odd.Path() + "'");
        // The bound is below the writer's 5 s delay, so a tool that blocks until the writer comes
        // fails it.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
        done = true;
        // Joined before the next pass, because the thread holds done by reference.
        if (writer.joinable()) writer.join();
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("not a regular file: " + path), std::string::npos) << run.err;
      }
    }
  }
}

// The fixture's log ends in 4 torn bytes and its March 20 connection has no
// transfer record: the rest is printed, and both are said on standard error.
TEST_F(LogCliTest, WarnsAboutAPartialRecordAndMissingTransferFigures) {
  // Each command goes on past both faults, prints the good records and exits 0.
  for (const std::string command : {"report", "export --format csv", "export --format json"}) {
    SCOPED_TRACE(command);
    const CliRun run = Cli(command + " --dir '" + dir.Path() + "'");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("HiNet"), std::string::npos);
    EXPECT_NE(run.err.find(dir.File("veza.dat") + " ends in 4 bytes of an incomplete record"),
              std::string::npos) << run.err;
    EXPECT_NE(run.err.find("1 of 3 connections have no record in " + dir.File("veza.stt")),
              std::string::npos) << run.err;
  }
  ::unlink(dir.File("veza.stt").c_str());
  const CliRun run = Cli("report --dir '" + dir.Path() + "'");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.err.find("3 of 3 connections have no record"), std::string::npos) << run.err;
  testing::WriteBytes(dir.File("veza.dat"), testing::ReadBytes(dir.File("veza.dat")).substr(0, 52));
  EXPECT_EQ(Cli("export --format csv --dir '" + dir.Path() + "'").err.find("incomplete"), std::string::npos);
}

// Sets the name bytes and the one-byte length directly, so a name can hold NUL, CR and other
// control bytes unchanged; each record lasts 0.01 day at 1 impulse.
LogRecord NamedRecord(DateTime start, double cost, std::string_view name) {
  LogRecord record = MakeLogRecord(start, start + 0.01, cost, 1, "");
  record.nameLength = static_cast<std::uint8_t>(name.size());
  std::copy(name.begin(), name.end(), record.nameBytes.begin());
  return record;
}

// Type names are free text in the log: control characters never reach the
// output raw, and in CSV a name a spreadsheet would run as a formula is
// shown as text. Figures, negative ones included, stay numbers.
TEST(LogCliNames, ControlCharactersAndFormulasAreNeutralised) {
  struct Case {
    std::string_view name;
    std::string csvField;
  };
  using namespace std::string_view_literals;
  // CSV keeps "a\r\nb" raw inside quotes, as RFC 4180 allows; other control bytes become "?", and
  // names starting with =, +, - or @ get a leading apostrophe and quotes.
  const std::vector<Case> cases = {
      {"=1+2", "\"'=1+2\""},
      {"+A", "\"'+A\""},
      {"-B", "\"'-B\""},
      {"@C", "\"'@C\""},
      {"x\x1b]0;t\x07y", "x?]0;t?y"},
      {"n\0l"sv, "n?l"},
      {"\tT", "?T"},
      {"a\r\nb", "\"a\r\nb\""},
      {"Plain", "Plain"},
  };
  testing::TempDir dir;
  std::string log;
  const DateTime day = EncodeDateTime(2001, 3, 5, 10, 0, 0);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Starts 0.02 day apart keep the records in the order of the cases; the cost -0.5 must print
    // as a plain number, without a prefix.
    log += Encoded(NamedRecord(day + static_cast<double>(i) * 0.02, -0.5, cases[i].name));
  }
  testing::WriteBytes(dir.File("veza.dat"), log);
  testing::WriteBytes(dir.File("veza.stt"), "");

  const CliRun csv = testing::RunCli({"export", "--format", "csv", "--dir", dir.Path()});
  ASSERT_EQ(csv.exitCode, 0) << csv.err;
  // Searching starts after the header line and each search goes on from the end of the last match,
  // so the rows must appear in the order of the cases.
  std::size_t at = csv.out.find("\r\n") + 2;
  for (const Case& c : cases) {
    const std::string expected = ",-0.5,1," + c.csvField + ",,,\r\n";
    const std::size_t found = csv.out.find(expected, at);
    EXPECT_NE(found, std::string::npos) << "name " << ::testing::PrintToString(std::string(c.name));
    if (found != std::string::npos) at = found + expected.size();
  }
  const CliRun report = testing::RunCli({"report", "--dir", dir.Path()});
  const CliRun json = testing::RunCli({"export", "--format", "json", "--dir", dir.Path()});
  // CSV is left out here, since its quoted field keeps a raw CR LF.
  for (const CliRun* run : {&report, &json}) {
    ASSERT_EQ(run->exitCode, 0) << run->err;
    for (const char c : run->out) {
      // Flags any byte below 0x20 other than newline, and DEL.
      EXPECT_FALSE((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F)
          << "raw control character " << static_cast<int>(c);
    }
  }
  EXPECT_NE(report.out.find("x?]0;t?y"), std::string::npos);
  // The report turns CR and LF inside a name into one "?" each.
  EXPECT_NE(report.out.find("a??b"), std::string::npos);
  EXPECT_NE(json.out.find("\"x\\u001b]0;t\\u0007y\""), std::string::npos);
}

}  // namespace
}  // namespace tarimetar
