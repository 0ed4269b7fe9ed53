// Runs the real tarimetar-cli (path in TARIMETAR_CLI) as a process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_cli.h"

namespace {

using RunResult = tarimetar::testing::CliRun;
using tarimetar::testing::RunCli;

// Splits each line at its first ": " into key and value; lines without it are dropped, and a
// repeated key keeps its last value.
std::map<std::string, std::string> KeyValues(const std::string& text) {
  std::map<std::string, std::string> values;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const auto colon = line.find(": ");
    if (colon != std::string::npos) values[line.substr(0, colon)] = line.substr(colon + 2);
  }
  return values;
}

// strtod gives 0 for empty or non-numeric text, so a missing key reads as 0 instead of failing
// here.
double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Arguments after the program name for one charge; times take the form YYYY-MM-DDTHH:MM:SS with at
// most three fraction digits, as the rejection cases below require.
std::vector<std::string> Charge(const char* type, const char* start, const char* end) {
  return {"charge", "--type", type, "--start", start, "--end", end};
}

// Cost and progress are doubles compared within 1e-9, while impulses, the rounded cost and the
// elapsed time are compared as the exact text printed.
struct ChargeCase {
  const char* name;
  std::vector<std::string> args;
  const char* impulses;
  double cost;
  const char* costRounded;
  double progress;
  const char* elapsed;
};

TEST(Cli, ChargePrintsOneKeyValueLinePerFigure) {
  // The HiNet figures put its impulse at 60 s and 0.183: 59.999 s is still one impulse at progress
  // 59.999/60, while exactly 60 s, from 10:00:00.5 to 10:01:00.5, starts a second impulse at
  // progress 0, so 0.366 rounds to "0.37". The last case totals 510 + 720 + 221 = 1451 impulses
  // and shows the whole day as "1 dan".
  const std::vector<ChargeCase> cases = {
      // Night 0.1403 until 07:00, a fresh impulse at the day price 0.2806.
      {"hour change with another price",
       Charge("Gradska veza", "2026-12-14T06:59:30", "2026-12-14T07:00:10"), "2", 0.4209, "0.42",
       1.0 / 6, "00:00:40"},
      // Both night hours: f = 20, g = 10, the 31st impulse has just begun.
      {"across midnight and year end",
       Charge("Međugradska veza", "2026-12-31T23:40:00", "2027-01-01T00:10:00"), "31", 4.3493,
       "4.35", 0, "00:30:00"},
      {"milliseconds below a whole impulse",
       Charge("HiNet", "2026-12-14T10:00:00", "2026-12-14T10:00:59.999"), "1", 0.183, "0.18",
       59.999 / 60, "00:00:59"},
      {"a whole impulse",
       Charge("HiNet", "2026-12-14T10:00:00.5", "2026-12-14T10:01:00.500"), "2", 0.366, "0.37",
       0, "00:01:00"},
      // 510 day impulses, 720 night, 221 day.
      {"a day and ten minutes",
       Charge("HiNet", "2026-12-14T10:30:00", "2026-12-15T10:40:20"), "1451", 199.653, "199.65",
       1.0 / 3, "1 dan 00:10:20"},
  };
  for (const ChargeCase& c : cases) {
    // Names the case in any failure inside this pass of the loop.
    SCOPED_TRACE(c.name);
    const RunResult run = RunCli(c.args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    auto values = KeyValues(run.out);
    // Checked before the lookups below, because operator[] inserts an empty entry for each missing
    // key.
    EXPECT_EQ(values.size(), 5u) << run.out;
    EXPECT_EQ(values["impulses"], c.impulses);
    EXPECT_NEAR(Number(values["cost"]), c.cost, 1e-9);
    EXPECT_EQ(values["cost_rounded"], c.costRounded);
    EXPECT_NEAR(Number(values["progress"]), c.progress, 1e-9);
    EXPECT_EQ(values["elapsed"], c.elapsed);
  }
}

// The key-value output carries enough digits to read back the exact double: 1/6 prints with 17
// significant digits, and the cost parses to exactly the double sum 0.1403 + 0.2806 computed here.
TEST(Cli, CostAndProgressCarrySeventeenDigits) {
  const RunResult run =
      RunCli(Charge("Gradska veza", "2026-12-14T06:59:30", "2026-12-14T07:00:10"));
  auto values = KeyValues(run.out);
  EXPECT_EQ(values["progress"], "0.16666666666666666");
  EXPECT_EQ(Number(values["cost"]), 0.1403 + 0.2806);
}

TEST(Cli, JsonPrintsTheSameFiguresAsOneObject) {
  auto args = Charge("Gradska veza", "2026-12-14T06:59:30", "2026-12-14T07:00:10");
  args.push_back("--json");
  const RunResult run = RunCli(args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Key order, spacing and the single trailing newline are fixed; \d* lets cost and progress carry
  // any further digits after 0.42 and 0.1666.
  const std::regex shape(
      R"(\{"impulses": 2, "cost": 0\.42\d*, "cost_rounded": 0\.42, )"
      R"("progress": 0\.1666\d*, "elapsed": "00:00:40"\}\n)");
  EXPECT_TRUE(std::regex_match(run.out, shape)) << run.out;
}

// Every bad command line exits with 2, prints nothing on standard output and puts the offending
// argument, the missing option or, when the end precedes the start, the word "before" on standard
// error.
TEST(Cli, RejectsBadCommandLinesWithStatus2) {
  const char* start = "2026-12-14T10:00:00";
  const char* end = "2026-12-14T10:05:00";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* mentions;
  };
  // Type names must match exactly, case included, and a time allows only T between date and time
  // and no more than three fraction digits.
  const std::vector<Case> cases = {
      {"unknown type", Charge("HiNett", start, end), "HiNett"},
      {"type differs in case", Charge("hinet", start, end), "hinet"},
      {"month 13", Charge("HiNet", "2026-13-01T10:00:00", end), "--start"},
      {"February 30", Charge("HiNet", start, "2026-02-30T10:00:00"), "--end"},
      {"hour 24", Charge("HiNet", start, "2026-12-14T24:00:00"), "--end"},
      {"space instead of T", Charge("HiNet", "2026-12-14 10:00:00", end), "--start"},
      {"four fraction digits", Charge("HiNet", start, "2026-12-14T10:05:00.1234"), "--end"},
      {"end before start", Charge("HiNet", end, start), "before"},
      {"missing end", {"charge", "--type", "HiNet", "--start", start}, "--end"},
      {"missing value", {"charge", "--type", "HiNet", "--start", start, "--end"}, "--end"},
      {"unknown option", {"charge", "--type", "HiNet", "--start", start, "--end", end, "--x"},
       "--x"},
      {"unknown command", {"chrage"}, "chrage"},
      {"no command", {}, "Usage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult run = RunCli(c.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
  }
}

// Two months of HiNet is a well-formed command line, so the refusal is exit status 1 rather than
// 2, with only an error message.
TEST(Cli, RefusesACallLongerThanTheTickCountMeasures) {
  const RunResult run = RunCli(Charge("HiNet", "2026-01-01T00:00:00", "2026-03-01T00:00:00"));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err, "");
}

// Both the top-level help and the charge help print usage on standard output and exit 0; only the
// charge help is also checked for a built-in type name.
TEST(Cli, HelpPrintsUsage) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, std::vector<std::string>{"charge", "--help"}}) {
    const RunResult run = RunCli(args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("charge"), std::string::npos);
    EXPECT_NE(run.out.find("Usage"), std::string::npos);
  }
  EXPECT_NE(RunCli({"charge", "--help"}).out.find("Međugradska veza"), std::string::npos);
}

}  // namespace
