// Runs the real tarimetar-cli stats (path in TARIMETAR_CLI) on hand-made logs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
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

// Builds a DateTime at a whole minute with zero seconds. A DateTime counts days, so the difference
// of two of them is a fraction of a day: the 3 hours of Čakovec give 0.125.
DateTime At(int year, int month, int day, int hour, int minute) {
  return EncodeDateTime(year, month, day, hour, minute, 0);
}

// Prints with 17 significant digits, which is enough to tell any two doubles apart. The expected
// text therefore fixes the exact double the command must print for a span such as 40 minutes, or
// 40/1440 days.
std::string G17(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

// Splits on newlines, and getline drops each newline. A trailing newline adds no empty element, so
// "a\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Lokalni on Monday 5 March 2001 22:30 to 01:15 (10 impulses), HiNet on
// Saturday 10 March 23:40 to 00:20 with 3000 bytes received, "Čakovec" on
// 20 March 09:00 to 12:00.
class StatsCliTest : public ::testing::Test {
 protected:
  // The MakeLogRecord arguments are start, end, cost, impulses and name, as the expected columns
  // show. The single transfer record shares HiNet's start, and its 3000 received and 1000 sent
  // bytes appear only on the HiNet lines.
  void SetUp() override {
    const DateTime cakovecStart = At(2001, 3, 20, 9, 0);
    const DateTime cakovecEnd = At(2001, 3, 20, 12, 0);
    testing::WriteBytes(log(),
                        Encoded(MakeLogRecord(kLokalniStart, kLokalniEnd, 16.5, 10, "Lokalni")) +
                            Encoded(MakeLogRecord(kHiNetStart, kHiNetEnd, 4, 9, "HiNet")) +
                            Encoded(MakeLogRecord(cakovecStart, cakovecEnd, 3, 10, "Čakovec")));
    testing::WriteBytes(dir.File("log.stt"), Encoded(TransferRecord{kHiNetStart, 3000, 1000, 0}));
  }

  std::string log() const { return dir.File("log.dat"); }

  // Splits the whole command text into arguments. The other overload wraps the log path in single
  // quotes.
  CliRun Stats(const std::string& arguments) const {
    return testing::RunCli(testing::SplitArguments("stats " + arguments));
  }

  // Appends more directly after the --to value, so it must begin with a space, as " --json" does.
  CliRun Stats(const std::string& kind, const std::string& from, const std::string& to,
               const std::string& more = "") const {
    return Stats("--log '" + log() + "' --kind " + kind + " --from " + from + " --to " + to + more);
  }

  // These members are initialised when the fixture is constructed, before SetUp reads them.
  const DateTime kLokalniStart = At(2001, 3, 5, 22, 30);
  const DateTime kLokalniEnd = At(2001, 3, 6, 1, 15);
  const DateTime kHiNetStart = At(2001, 3, 10, 23, 40);
  const DateTime kHiNetEnd = At(2001, 3, 11, 0, 20);
  testing::TempDir dir;
};

TEST_F(StatsCliTest, TypesInTheOrderFirstCounted) {
  const CliRun run = Stats("types", "2001-03-01T00:00:00", "2001-03-31T23:59:59");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The columns are bucket, name, time in days, cost, impulses, received, sent and count. The type
  // kind puts every line in bucket 0, in the order the types first appear in the log.
  EXPECT_EQ(run.out,
            "0\tLokalni\t" + G17(kLokalniEnd - kLokalniStart) + "\t16.5\t10\t0\t0\t1\n"
            "0\tHiNet\t" + G17(kHiNetEnd - kHiNetStart) + "\t4\t9\t3000\t1000\t1\n"
            "0\tČakovec\t0.125\t3\t10\t0\t0\t1\n");
}

TEST_F(StatsCliTest, HoursSplitAConnectionAcrossMidnight) {
  const CliRun run = Stats("hours", "2001-03-05T00:00:00", "2001-03-07T00:00:00");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Lokalni spends 30 minutes in hour 22, 60 in hour 23, 60 in hour 0 and 15 in hour 1, and the
  // lines come sorted by bucket.
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 4U) << run.out;
  // Buckets 0, 1, 22, 23 with 3, 0, 1 and 3 of the 10 impulses.
  const std::vector<std::string> starts = {"0\tLokalni\t", "1\tLokalni\t", "22\tLokalni\t",
                                           "23\tLokalni\t"};
  const std::vector<std::string> impulses = {"\t3\t", "\t0\t", "\t1\t", "\t3\t"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A call to rfind(prefix, 0) returning 0 is a starts-with check.
    EXPECT_EQ(lines[i].rfind(starts[i], 0), 0U) << lines[i];
    // Each piece carries received 0, sent 0 and count 1, so every hour bucket counts the
    // connection once.
    EXPECT_NE(lines[i].find(impulses[i] + "0\t0\t1"), std::string::npos) << lines[i];
  }
}

TEST_F(StatsCliTest, DaysOfAClippedPeriod) {
  // The period starts at midnight inside Lokalni: its 75 minutes after
  // midnight count, with its whole cost and impulses.
  const CliRun run = Stats("days", "2001-03-06T00:00:00", "2001-03-31T23:59:59");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const DateTime midnight = At(2001, 3, 6, 0, 0);
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 4U) << run.out;
  // Day buckets count from --from: 6 March is 0, so 10 and 11 March are 4 and 5 and 20 March is
  // 14. The 75 minutes equal 75/1440 days.
  EXPECT_EQ(lines[0], "0\tLokalni\t" + G17(kLokalniEnd - midnight) + "\t16.5\t10\t0\t0\t1");
  EXPECT_EQ(lines[1].rfind("4\tHiNet\t", 0), 0U) << lines[1];
  EXPECT_EQ(lines[2].rfind("5\tHiNet\t", 0), 0U) << lines[2];
  EXPECT_EQ(lines[3], "14\tČakovec\t0.125\t3\t10\t0\t0\t1");
}

TEST_F(StatsCliTest, WeekdaysAsJson) {
  // Weekday buckets start with 1 for Sunday and end with 7 for Saturday, so HiNet appears in both
  // bucket 7 and bucket 1.
  const CliRun run = Stats("weekdays", "2001-03-10T00:00:00", "2001-03-12T00:00:00", " --json");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Sunday's piece from midnight carries its share of the amounts.
  const DateTime midnight = At(2001, 3, 11, 0, 0);
  // The share is 20 of 40 minutes, or 0.5. That gives a cost of 2, received 1500 and sent 500,
  // with the byte counts truncated toward zero.
  const double share = (kHiNetEnd - midnight) / (kHiNetEnd - kHiNetStart);
  const std::string sunday = "{\"bucket\": 1, \"name\": \"HiNet\", \"time\": " +
                             G17(kHiNetEnd - midnight) + ", \"cost\": " + G17(4 * share) +
                             ", \"impulses\": 4, \"received\": " + G17(std::trunc(3000 * share)) +
                             ", \"sent\": " + G17(std::trunc(1000 * share)) + ", \"count\": 1}";
  // The output is a JSON array with one object per indented line, closed by "}\n]\n".
  EXPECT_EQ(run.out.substr(0, 4), "[\n  ");
  EXPECT_NE(run.out.find(sunday), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("{\"bucket\": 7, \"name\": \"HiNet\""), std::string::npos) << run.out;
  EXPECT_EQ(run.out.substr(run.out.size() - 4), "}\n]\n");

  // A period with no connections still prints an empty array, not nothing.
  const CliRun empty = Stats("weekdays", "2002-01-01T00:00:00", "2002-01-02T00:00:00", " --json");
  EXPECT_EQ(empty.out, "[]\n");
}

TEST_F(StatsCliTest, Failures) {
  struct Case {
    const char* what;
    std::string logBytes;
    std::string arguments;
    int exitCode;
    std::string errorPart;
  };
  // The good bytes are read before any case overwrites log.dat. Each case then writes its own log,
  // so the cases do not depend on their order.
  const std::string good = testing::ReadBytes(log());
  const std::string period = " --from 2001-03-01T00:00:00 --to 2001-03-31T00:00:00";
  const std::vector<Case> cases = {
      {"a log of 53 bytes", good.substr(0, 53), "--kind types" + period, 2, "cannot load"},
      {"an unknown kind", good, "--kind months" + period, 2, "--kind must be"},
      {"a period ending before it starts", good,
       "--kind types --from 2001-03-02T00:00:00 --to 2001-03-01T00:00:00", 2,
       "--from is after --to"},
      {"no period", good, "--kind types", 2, "missing option --from"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::WriteBytes(log(), c.logBytes);
    const CliRun run = Stats("--log '" + log() + "' " + c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode);
    // Every failure exits with 2, names the problem on stderr and prints nothing on stdout.
    EXPECT_NE(run.err.find(c.errorPart), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// An empty log.stt fails the whole load even though log.dat is intact.
TEST_F(StatsCliTest, AnEmptyTransferFileFailsTheLoad) {
  testing::WriteBytes(dir.File("log.stt"), "");
  const CliRun run = Stats("types", "2001-03-01T00:00:00", "2001-03-31T00:00:00");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("cannot load"), std::string::npos) << run.err;
}

// A missing log is not an error: the command exits 0 with no lines and only a warning on stderr.
TEST_F(StatsCliTest, AMissingLogCountsNothing) {
  const CliRun run = Stats("--log '" + dir.File("none.dat") +
                           "' --kind hours --from 2001-03-01T00:00:00 --to 2001-03-31T00:00:00");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("no readable connection log"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace tarimetar
