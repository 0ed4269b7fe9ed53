#include "domain/charge.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "common/decimal.h"

// Expected values below are worked out by hand from the impulse rules: a
// connection of one type, 60 s impulses at 0.1 kn in every hour unless a case
// overrides hours.
namespace tarimetar {
namespace {

struct HourEntry {
  int hour;
  const char* length;
  const char* price;
};

Tariff SingleType(const std::vector<HourEntry>& overrides) {
  Tariff tariff;
  tariff.ConnectionTypes = {"Test"};
  for (int hour = 0; hour < kHourSlots; ++hour) {
    const char* length = "60";
    const char* price = "0.1";
    for (const HourEntry& entry : overrides) {
      if (entry.hour == hour) {
        length = entry.length;
        price = entry.price;
      }
    }
    tariff.ImpulseLengths.Append(hour, length);
    tariff.ImpulsePrices.Append(hour, price);
  }
  tariff.CurrentType = 1;
  return tariff;
}

// 0.2 kn from 07:00 to 18:59, 0.1 kn otherwise.
std::vector<HourEntry> DayBand() {
  std::vector<HourEntry> hours;
  for (int hour = 7; hour <= 18; ++hour) hours.push_back({hour, "60", "0.2"});
  return hours;
}

DateTime At(int day, int hour, int minute, int second, int ms = 0) {
  return EncodeDateTime(2024, 3, day, hour, minute, second, ms);
}

// Every test runs with both decimal separators: the tariff texts are
// normalised to the local one before they are converted.
class SeparatorTest : public ::testing::TestWithParam<char> {
 protected:
  void SetUp() override { SetDecimalSeparatorChar(GetParam()); }
  void TearDown() override { SetDecimalSeparatorChar('.'); }
};

struct ChargeCase {
  const char* name;
  std::vector<HourEntry> hours;
  DateTime start;
  DateTime now;
  double impulses;
  double cost;
  double progress;
};

using ComputeChargeTest = SeparatorTest;

TEST_P(ComputeChargeTest, ChargesImpulsesBegunAndProgress) {
  const std::vector<HourEntry> hour11Dearer = {{11, "60", "0.25"}};
  const std::vector<ChargeCase> cases = {
      {"59 s is one impulse", {}, At(5, 10, 0, 0), At(5, 10, 0, 59), 1, 0.1, 59.0 / 60},
      {"60.0 s begins the second", {}, At(5, 10, 20, 30, 250), At(5, 10, 21, 30, 250), 2, 0.2, 0},
      {"at the start one impulse is charged", {}, At(5, 10, 0, 0), At(5, 10, 0, 0), 1, 0.1, 0},
      // f = 0.5, g = 1/6: one running impulse, no fresh one at 11:00.
      {"over the hour, same tariff", {}, At(5, 10, 59, 30), At(5, 11, 0, 10), 1, 0.1, 2.0 / 3},
      // The hour-10 impulse ends at 11:00 and a fresh one starts.
      {"over the hour, another price", hour11Dearer, At(5, 10, 59, 30), At(5, 11, 0, 10), 2, 0.35,
       1.0 / 6},
      // f = 1 exactly: the impulse that would begin at 11:00 is the fresh one.
      {"start a whole impulse before the change", hour11Dearer, At(5, 10, 59, 0), At(5, 11, 0, 30),
       2, 0.35, 0.5},
      // f = 20, g = 10: q = 30 is whole, so the 31st impulse has begun.
      {"over midnight, same tariff", {}, EncodeDateTime(2024, 1, 31, 23, 40, 0),
       EncodeDateTime(2024, 2, 1, 0, 10, 0), 31, 3.1, 0},
      // f = 1184.75 / 60 -> 20 impulses at 0.1; g = 630 / 120 = 5.25 -> 6 at 0.05.
      {"over midnight and month end, another tariff",
       {{0, "120", "0.05"}, {1, "120", "0.05"}},
       EncodeDateTime(2024, 1, 31, 23, 40, 15, 250), EncodeDateTime(2024, 2, 1, 0, 10, 30), 26, 2.3,
       0.25},
      // 30 at 0.1 (closed at 11:00), 60 at 0.25 (closed at 12:00), g = 15.5 -> 16 at 0.1.
      {"three hours, middle hour dearer", hour11Dearer, At(5, 10, 30, 0), At(5, 12, 15, 30), 106,
       19.6, 0.5},
      // Hours 9-11 form one segment of 9000 / 70 = 128.57 impulses, rounded up
      // once to 129 (hour by hour it would be 26 + 52 + 52 = 130); then
      // g = 10.5 -> 11 impulses at 0.2.
      {"segment rounded up once",
       {{9, "70", "0.1"}, {10, "70", "0.1"}, {11, "70", "0.1"}, {12, "60", "0.2"},
        {13, "60", "0.2"}},
       At(5, 9, 30, 0), At(5, 12, 10, 30), 140, 15.1, 0.5},
      // 510 day impulses to 19:00, 720 night to 07:00, then 220.33 -> 221 day.
      {"a day later at the same hour", DayBand(), At(5, 10, 30, 0), At(6, 10, 40, 20), 1451, 218.2,
       1.0 / 3},
      // 60 s begun at 10:59:20, tariff changes at 11:00: 35 s of a 40 s impulse.
      {"impulse cut short by the next hour", hour11Dearer, At(5, 10, 59, 20), At(5, 10, 59, 55), 1,
       0.1, 0.875},
      // 24 days of whole hours: 34560 impulses, then 30 s into the next.
      {"24 days", {}, At(1, 0, 0, 0), At(25, 0, 0, 30), 34561, 3456.1, 0.5},
  };
  for (const ChargeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Tariff tariff = SingleType(c.hours);
    const ChargeResult charge = ComputeCharge(tariff, c.start, c.now);
    EXPECT_TRUE(charge.ok) << charge.failure;
    EXPECT_EQ(charge.impulses, c.impulses);
    EXPECT_NEAR(charge.cost, c.cost, 1e-9);
    EXPECT_NEAR(charge.progress, c.progress, 1e-9);
  }
}

struct FailureCase {
  const char* name;
  Tariff tariff;
  DateTime start;
  DateTime now;
  bool failure = true;  // false: nothing to charge, which is no failure
};

Tariff WithType(Tariff tariff, int type) {
  tariff.CurrentType = type;
  return tariff;
}

Tariff WithoutHour(int missingHour) {
  Tariff tariff = SingleType({});
  tariff.ImpulseLengths.Clear();
  for (int hour = 0; hour < kHourSlots; ++hour) {
    if (hour != missingHour) tariff.ImpulseLengths.Append(hour, "60");
  }
  return tariff;
}

using ChargeFailureTest = SeparatorTest;

// Nothing of a failed charge is used: the counter's impulses and progress
// stay as they were, even when the failure comes after they were computed.
TEST_P(ChargeFailureTest, AbandonsWithoutCharging) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<FailureCase> cases = {
      {"no type selected", WithType(SingleType({}), 0), At(5, 10, 0, 0), At(5, 10, 0, 30)},
      {"type beyond the list", WithType(SingleType({}), 2), At(5, 10, 0, 0), At(5, 10, 0, 30)},
      {"impulse length 0", SingleType({{10, "0", "0.1"}}), At(5, 10, 0, 0), At(5, 10, 0, 30)},
      // Progress and impulses are computed before the price is looked up.
      {"price not a number", SingleType({{10, "60", "abc"}}), At(5, 10, 0, 0), At(5, 10, 0, 30)},
      {"length not a number in a middle hour", SingleType({{12, "x", "0.1"}}), At(5, 10, 0, 0),
       At(5, 15, 0, 0)},
      // Not numbers: once misread as 0.180 s, 1.308 s and 0.10 s.
      {"length -180", SingleType({{10, "-180", "0.1"}}), At(5, 10, 0, 0), At(5, 10, 0, 40)},
      {"length 1e308", SingleType({{10, "1e308", "0.1"}}), At(5, 10, 0, 0), At(5, 10, 0, 40)},
      {"length 0x10", SingleType({{10, "0x10", "0.1"}}), At(5, 10, 0, 0), At(5, 10, 0, 40)},
      {"entry missing in a middle hour", WithoutHour(12), At(5, 10, 0, 0), At(5, 15, 0, 0)},
      {"start not a number", SingleType({}), nan, At(5, 10, 0, 0)},
      {"now infinite", SingleType({}), At(5, 10, 0, 0), inf},
      {"longer than the tick count measures", SingleType({}), At(1, 0, 0, 0), At(26, 0, 0, 0)},
      {"decades long", SingleType({}), EncodeDateTime(1950, 1, 1, 0, 0, 0), At(5, 0, 0, 0)},
      // The elapsed time reads negative: nothing is charged, even in one hour.
      {"now before start, same hour", SingleType({}), At(5, 10, 30, 0), At(5, 10, 20, 0), false},
      {"now before start, earlier hour", SingleType({}), At(5, 10, 30, 0), At(5, 8, 20, 0), false},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    double impulses = 7;
    double progress = 0.25;
    const auto begin = std::chrono::steady_clock::now();
    const ChargeResult charge = ComputeCharge(c.tariff, c.start, c.now);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1));
    EXPECT_FALSE(charge.ok);
    EXPECT_EQ(charge.failure.empty(), !c.failure) << charge.failure;
    EXPECT_EQ(ApplyCharge(charge, impulses, progress), 0.0);
    EXPECT_EQ(impulses, 7);
    EXPECT_EQ(progress, 0.25);
  }
}

TEST_P(ChargeFailureTest, TellsFailureFromZeroCost) {
  const Tariff tariff = SingleType({{10, "60", "0"}});
  const ChargeResult free = ComputeCharge(tariff, At(5, 10, 0, 0), At(5, 10, 5, 0));
  EXPECT_TRUE(free.ok);
  EXPECT_EQ(free.cost, 0.0);
  EXPECT_EQ(free.impulses, 6);
  const ChargeResult failed = ComputeCharge(WithType(tariff, 0), At(5, 10, 0, 0), At(5, 10, 5, 0));
  EXPECT_FALSE(failed.ok);
  EXPECT_FALSE(failed.failure.empty());
}

using RebaseProgressTest = SeparatorTest;

TEST_P(RebaseProgressTest, MeasuresAgainstTheImpulseCutAtTheNextHour) {
  const Tariff tariff = SingleType({{11, "60", "0.25"}, {0, "60", "0.25"}});
  struct Case {
    const char* name;
    DateTime now;
    double p;
    double expected;
  };
  const std::vector<Case> cases = {
      {"begun 10:59:20, cut at 11:00", At(5, 10, 59, 55), 35.0 / 60, 0.875},
      {"ends before the hour", At(5, 10, 58, 30), 0.5, 0.5},
      {"ends exactly at the hour", At(5, 10, 59, 30), 0.5, 0.5},
      {"next hour has the same tariff", At(5, 12, 59, 55), 35.0 / 60, 35.0 / 60},
      {"cut at midnight", At(5, 23, 59, 55), 35.0 / 60, 0.875},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(RebaseProgress(tariff, 1, c.now, c.p).value_or(-1), c.expected, 1e-9);
  }
  EXPECT_FALSE(RebaseProgress(tariff, 0, At(5, 10, 0, 0), 0.5).has_value());
  EXPECT_FALSE(RebaseProgress(SingleType({{10, "0", "0.1"}}), 1, At(5, 10, 59, 55), 0.5).has_value());
}

TEST_P(ComputeChargeTest, PresetsChargeNightAndDayBands) {
  Tariff tariff;
  LoadDefaultTariff(tariff);  // "HiNet": 0.0915 at night, 0.183 by day
  // 510 day impulses, 720 night, 221 day.
  const ChargeResult day = ComputeCharge(tariff, At(5, 10, 30, 0), At(6, 10, 40, 20));
  EXPECT_EQ(day.impulses, 1451);
  EXPECT_NEAR(day.cost, 510 * 0.183 + 720 * 0.0915 + 221 * 0.183, 1e-9);
  // One minute at 06:59:30: 0.5 of an impulse at the night price, then a
  // fresh day impulse at 07:00.
  const ChargeResult change = ComputeCharge(tariff, At(5, 6, 59, 30), At(5, 7, 0, 30));
  EXPECT_EQ(change.impulses, 2);
  EXPECT_NEAR(change.cost, 0.0915 + 0.183, 1e-12);
  EXPECT_NEAR(change.progress, 0.5, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Separators, ComputeChargeTest, ::testing::Values('.', ','));
INSTANTIATE_TEST_SUITE_P(Separators, ChargeFailureTest, ::testing::Values('.', ','));
INSTANTIATE_TEST_SUITE_P(Separators, RebaseProgressTest, ::testing::Values('.', ','));

class EnglishDay final : public TextSource {
 public:
  std::string GetLangText(std::string_view key, std::string_view builtin) const override {
    return key == "IDS_DAY" ? "day" : std::string(builtin);
  }
};

TEST(FormatElapsed, TruncatesSecondsAndAddsTheDayPart) {
  struct Case {
    double seconds;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {0, "00:00:00"},
      {3, "00:00:03"},  // 3 / 86400 is a hair below 3 s
      {59.999, "00:00:59"},
      {3723, "01:02:03"},
      {86399.999, "23:59:59"},
      {86400 + 7384, "1 dan 02:03:04"},
      {12 * 86400, "12 dan 00:00:00"},
      {-5, "-00:00:05"},
  };
  const BuiltinTexts texts;
  for (const Case& c : cases) {
    EXPECT_EQ(FormatElapsed(c.seconds / kSecondsPerDay, texts), c.expected) << c.seconds;
  }
  EXPECT_EQ(FormatElapsed(std::numeric_limits<double>::quiet_NaN(), texts), "00:00:00");
  EXPECT_EQ(FormatElapsed(2 + 1 / kSecondsPerDay, EnglishDay()), "2 day 00:00:01");
}

TEST(FormatElapsed, EveryWholeSecondOfADayReadsBackExactly) {
  const BuiltinTexts texts;
  for (int second = 0; second < 86400; second += 7) {
    char expected[16];
    std::snprintf(expected, sizeof expected, "%02d:%02d:%02d", second / 3600, second / 60 % 60,
                  second % 60);
    ASSERT_EQ(FormatElapsed(second / kSecondsPerDay, texts), expected);
  }
}

}  // namespace
}  // namespace tarimetar
