// Runs the real tarimetar-cli reprice (path in TARIMETAR_CLI) on hand-made
// logs and tariff files in a temporary directory.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "domain/charge.h"
#include "domain/tariff_file_tables.h"
#include "tests/storage/log_files.h"
#include "tests/support/run_cli.h"
#include "tests/support/three_types.h"

namespace tarimetar {
namespace {

using testing::CliRun;
using testing::Encoded;
using testing::MakeLogRecord;
using testing::ThreeTypes;

// All fixture dates fall in March 2001, where 10 March is a Saturday and 11 March a Sunday.
DateTime At(int day, int hour, int minute, int second = 0) {
  return EncodeDateTime(2001, 3, day, hour, minute, second);
}

// Writes a tariff file with the type tables of the given tariff and no associations.
void WriteTariff(const std::string& path, const Tariff& tariff) {
  const std::vector<TariffAssociation> none;
  ASSERT_TRUE(WriteTariffFile(path, {"0.1", tariff.ConnectionTypes, tariff.ImpulseLengths,
                                     tariff.ImpulsePrices, none}));
}

// Saturday 10 March 2001 23:58 to Sunday 00:02:30 (a workday connection by
// its start, 5 impulses), Sunday 10:00 to 10:04:30 (5), Monday 10:00 to
// 10:09:30 (10), and a record that ends before it starts.
class RepriceCliTest : public ::testing::Test {
 protected:
  // Paid costs are 1, 2, 3 and 50; only the first three, 6 in all, count, since the fourth ends an
  // hour before it starts and is skipped.
  void SetUp() override {
    testing::WriteBytes(dir.File("veza.dat"),
                        Encoded(MakeLogRecord(At(10, 23, 58), At(11, 0, 2, 30), 1, 5, "A")) +
                            Encoded(MakeLogRecord(At(11, 10, 0), At(11, 10, 4, 30), 2, 5, "A")) +
                            Encoded(MakeLogRecord(At(12, 10, 0), At(12, 10, 9, 30), 3, 10, "A")) +
                            Encoded(MakeLogRecord(At(13, 10, 0), At(13, 9, 0), 50, 1, "A")));
    WriteTariff(dir.File("three.trf"), ThreeTypes());
  }

  // Points TARIMETAR_HOME and XDG_CONFIG_HOME into the temporary directory so no settings or
  // tariff from outside it reach the tool.
  CliRun Reprice(const std::string& arguments) const {
    return testing::RunCli(testing::SplitArguments("reprice --dir '" + dir.Path() + "' " + arguments),
                           {"TARIMETAR_HOME=" + dir.Path(), "XDG_CONFIG_HOME=" + dir.File("config")});
  }

  // Over the three types of three.trf.
  CliRun RepriceThreeTypes(const std::string& options = {}) const {
    return Reprice(options + " --tariff '" + dir.File("three.trf") + "'");
  }

  testing::TempDir dir;
};

// A costs 20 for 20 impulses and A (vikend) 2.50, so 1 and 0.125 per impulse; in the mixed plan
// only the Sunday connection's 5 impulses take the weekend price: 15 × 1 + 5 × 0.125 = 15.625,
// shown as 15.62. Each difference is cost minus the 6.00 paid, e.g. 2.50 − 6.00 = −3.50.
TEST_F(RepriceCliTest, TextListsThePlansCheapestFirstWithTheDifferenceToPaid) {
  const CliRun run = RepriceThreeTypes();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "plan            connections      impulses          cost    difference\n"
            "A (vikend)                3            20          2.50         -3.50\n"
            "B                         3            20         10.00         +4.00\n"
            "A + A (vikend)            3            20         15.62         +9.62\n"
            "A                         3            20         20.00        +14.00\n"
            "paid: 6.00\n");
  // The skipped record is reported on standard error and does not stop the run.
  EXPECT_NE(run.err.find("tarimetar-cli reprice: 1 records skipped: they end before they start "
                         "or their span cannot be charged\n"),
            std::string::npos)
      << run.err;
}

// Costs appear unrounded (15.625), paid 6 has no decimals, and the indexes pair each name with one
// number: A 1, A (vikend) 2, B 3.
TEST_F(RepriceCliTest, JsonHasUnroundedCostsAndBothIndexes) {
  const CliRun run = RepriceThreeTypes("--json");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "{\"paid\": 6, \"connections\": 3, \"skipped\": 1, \"plans\": [\n"
            "  {\"workday\": \"A (vikend)\", \"workday_index\": 2, \"weekend\": \"A (vikend)\", "
            "\"weekend_index\": 2, \"impulses\": 20, \"cost\": 2.5},\n"
            "  {\"workday\": \"B\", \"workday_index\": 3, \"weekend\": \"B\", \"weekend_index\": 3, "
            "\"impulses\": 20, \"cost\": 10},\n"
            "  {\"workday\": \"A\", \"workday_index\": 1, \"weekend\": \"A (vikend)\", "
            "\"weekend_index\": 2, \"impulses\": 20, \"cost\": 15.625},\n"
            "  {\"workday\": \"A\", \"workday_index\": 1, \"weekend\": \"A\", \"weekend_index\": 1, "
            "\"impulses\": 20, \"cost\": 20}\n"
            "]}\n");
}

// --from is inclusive and --to exclusive, both by start: the Saturday 23:58 connection counts
// before 11 March 00:00 although it ends after it, and 10:00 to 10:00 is empty even though a
// connection starts at 10:00. The skipped count covers only records in the range.
TEST_F(RepriceCliTest, PeriodCountsConnectionsByTheirStart) {
  struct Case {
    const char* options;
    const char* head;
  };
  const Case cases[] = {
      {"--from 2001-03-11T00:00:00", "{\"paid\": 5, \"connections\": 2, \"skipped\": 1,"},
      {"--to 2001-03-11T00:00:00", "{\"paid\": 1, \"connections\": 1, \"skipped\": 0,"},
      {"--from 2001-03-11T00:00:00 --to 2001-03-12T00:00:00",
       "{\"paid\": 2, \"connections\": 1, \"skipped\": 0,"},
      {"--from 2001-03-11T10:00:00 --to 2001-03-11T10:00:00",
       "{\"paid\": 0, \"connections\": 0, \"skipped\": 0,"},
  };
  for (const Case& c : cases) {
    const CliRun run = RepriceThreeTypes(std::string("--json ") + c.options);
    ASSERT_EQ(run.exitCode, 0) << c.options << run.err;
    EXPECT_EQ(run.out.substr(0, std::string(c.head).size()), c.head) << c.options;
  }
}

// Command-line errors exit with 2; a directory without veza.dat exits with 1 and names the file.
TEST_F(RepriceCliTest, RefusesABadCommandLineAndAMissingLog) {
  struct Case {
    const char* options;
    int exitCode;
  };
  const Case cases[] = {
      {"--from 2001-03-12T00:00:00 --to 2001-03-11T00:00:00", 2},
      {"--from 2001-02-30T00:00:00", 2},
      {"--tariff /nonexistent.trf", 2},
      {"--frob", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(Reprice(c.options).exitCode, c.exitCode) << c.options;
  const testing::TempDir empty;
  const CliRun run = testing::RunCli({"reprice", "--dir", empty.Path()},
                                     {"TARIMETAR_HOME=" + empty.Path(), "XDG_CONFIG_HOME=" + empty.File("c")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("veza.dat"), std::string::npos) << run.err;
}

// Without --tariff the data directory's current tariff file is used, and
// without one the built-in types.
TEST_F(RepriceCliTest, TariffFromTheDataDirectoryElseThePresets) {
  // Before any tariff file exists, the preset plans include "HiNet + HiNet (vikend)".
  const CliRun presets = Reprice("");
  ASSERT_EQ(presets.exitCode, 0) << presets.err;
  EXPECT_NE(presets.out.find("\nHiNet + HiNet (vikend) "), std::string::npos) << presets.out;
  // Once default35.trf is in the data directory, its types replace the presets entirely, so no
  // "Gradska" plan remains.
  WriteTariff(dir.File("default35.trf"), ThreeTypes());
  const CliRun current = Reprice("");
  ASSERT_EQ(current.exitCode, 0) << current.err;
  EXPECT_NE(current.out.find("\nA + A (vikend) "), std::string::npos) << current.out;
  EXPECT_EQ(current.out.find("Gradska"), std::string::npos);
}

// Random connections over the presets, some across midnight and on
// Sundays: every plan's totals equal the charges of each connection
// computed directly with its plan's type.
TEST(RepriceCliRandom, TotalsEqualTheChargeOfEachConnection) {
  const testing::TempDir dir;
  Tariff tariff;
  LoadDefaultTariff(tariff);
  // Fixed seed, so every run draws the same 400 connections, each up to 0.2 day (4.8 hours) long,
  // starting anywhere in 2001.
  std::mt19937 random(21);
  std::uniform_real_distribution<double> day(EncodeDate(2001, 1, 1), EncodeDate(2001, 12, 31));
  std::uniform_real_distribution<double> length(0, 0.2);
  std::vector<std::pair<DateTime, DateTime>> connections;
  std::string log;
  for (int i = 0; i < 400; ++i) {
    const DateTime start = day(random);
    connections.emplace_back(start, start + length(random));
    log += Encoded(MakeLogRecord(start, connections.back().second, 1, 1, "x"));
  }
  testing::WriteBytes(dir.File("veza.dat"), log);
  const CliRun run = testing::RunCli({"reprice", "--json", "--dir", dir.Path()},
                                     {"TARIMETAR_HOME=" + dir.Path(), "XDG_CONFIG_HOME=" + dir.File("c")});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const std::regex plan(
      R"(\"workday_index\": (\d+), \"weekend\": \"[^\"]*\", \"weekend_index\": (\d+), \"impulses\": ([^,]+), \"cost\": ([^}]+)\})");
  int plans = 0;
  for (auto m = std::sregex_iterator(run.out.begin(), run.out.end(), plan); m != std::sregex_iterator(); ++m) {
    ++plans;
    Tariff workday = tariff;
    Tariff weekend = tariff;
    workday.CurrentType = std::stoi((*m)[1]);
    weekend.CurrentType = std::stoi((*m)[2]);
    double impulses = 0;
    double cost = 0;
    for (const auto& [start, end] : connections) {
      // Same rule as the tool: a connection whose start has DayOfWeek 1 (Sunday) takes the weekend
      // type, any other the workday type.
      const ChargeResult charge = ComputeCharge(DayOfWeek(start) == 1 ? weekend : workday, start, end);
      ASSERT_TRUE(charge.ok);
      impulses += charge.impulses;
      cost += charge.cost;
    }
    EXPECT_DOUBLE_EQ(std::stod((*m)[3]), impulses) << m->str();
    // Relative tolerance, since 400 costs summed in another order may differ in the last bits.
    EXPECT_NEAR(std::stod((*m)[4]), cost, 1e-9 * cost) << m->str();
  }
  // The 35 types alone and the 13 whose "(vikend)" partner carries their
  // exact name ("Gradska veza" has none: its partner is "Gradska (vikend)").
  EXPECT_EQ(plans, 35 + 13);
  // None of the random connections may be skipped.
  EXPECT_NE(run.out.find("\"connections\": 400,"), std::string::npos);
}

}  // namespace
}  // namespace tarimetar
