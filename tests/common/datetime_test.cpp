/*
 * Checks the DateTime helpers, which count days since 1899-12-30 as a double with the time of day
 * as the fraction. The tests cover decoding into calendar parts with millisecond rounding and
 * carry, weekdays numbered from Sunday, and the hour and weekday rounded to the clock or
 * truncated. They also cover invalid values falling back to 1899, half-to-even rounding, and
 * conversion to and from time_t in the local time zone.
 */
#include "common/datetime.h"

#include <cmath>
#include <limits>
#include <gtest/gtest.h>

namespace tarimetar {
namespace {

TEST(DateTime, EncodesDaysSince18991230) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
  // Day 0 is 1899-12-30, so 1900-01-01 is day 2, and noon adds 0.5.
  EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
  EXPECT_EQ(EncodeDate(2000, 1, 1), 36526.0);
  EXPECT_DOUBLE_EQ(EncodeDateTime(2000, 1, 1, 12, 0, 0), 36526.5);
}

TEST(DateTime, DecodeRoundsToTheMillisecondBeforeSplitting) {
  // A hair below 07:00:00.000 must not decode as 06:59:59.999.
  const double justBelow = std::nextafter(EncodeDateTime(2003, 5, 6, 7, 0, 0), 0.0);
  const DateTimeParts p = DecodeDateTime(justBelow);
  EXPECT_EQ(p.hour, 7);
  EXPECT_EQ(p.minute, 0);
  EXPECT_EQ(p.second, 0);
  EXPECT_EQ(p.millisecond, 0);
}

TEST(DateTime, DecodeCarriesIntoTheNextDay) {
  // 1e-10 of a day is about 8.6 microseconds. It rounds up to 24:00:00.000, which carries into the
  // next day, month and year.
  const double almostMidnight = EncodeDate(2003, 12, 31) + 0.9999999999;
  const DateTimeParts p = DecodeDateTime(almostMidnight);
  EXPECT_EQ(p.year, 2004);
  EXPECT_EQ(p.month, 1);
  EXPECT_EQ(p.day, 1);
  EXPECT_EQ(p.hour, 0);
}

TEST(DateTime, RoundTripsCalendarParts) {
  const DateTimeParts p = DecodeDateTime(EncodeDateTime(2024, 2, 29, 23, 59, 58, 123));
  EXPECT_EQ(p.year, 2024);
  EXPECT_EQ(p.month, 2);
  EXPECT_EQ(p.day, 29);
  EXPECT_EQ(p.hour, 23);
  EXPECT_EQ(p.minute, 59);
  EXPECT_EQ(p.second, 58);
  EXPECT_EQ(p.millisecond, 123);
  // Weekdays run from 1 for Sunday, so 5 is Thursday.
  EXPECT_EQ(p.dayOfWeek, 5);  // Thursday
}

TEST(DateTime, DayOfWeekStartsOnSunday) {
  EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 13)), 1);  // Sunday
  EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 12)), 7);  // Saturday
}

// A hair below a full hour or midnight: the clock's hour and day, or the
// exact ones the statistics split at.
TEST(DateTime, HourAndWeekdayRoundToTheClockOrTruncate) {
  const DateTime midnight = EncodeDate(2026, 12, 13);  // a Sunday
  const DateTime nine = EncodeDateTime(2026, 12, 13, 9, 0, 0);
  // 1e-11 of a day is under a microsecond. The clock rounds it away, while truncation drops back
  // to the previous hour and, at midnight, to Saturday. -0.5 truncates toward zero to day 0, a
  // Saturday, with hour -12, while the clock reads 12.
  const struct {
    DateTime value;
    int clockHour, exactHour, clockDay, exactDay;
  } cases[] = {
      {nine, 9, 9, 1, 1},
      {nine - 1e-11, 9, 8, 1, 1},
      {midnight - 1e-11, 0, 23, 1, 7},
      {-0.5, 12, -12, 7, 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HourOf(c.value), c.clockHour) << c.value;
    EXPECT_EQ(HourOf(c.value, TimeRounding::Truncate), c.exactHour) << c.value;
    EXPECT_EQ(DayOfWeek(c.value), c.clockDay) << c.value;
    EXPECT_EQ(DayOfWeek(c.value, TimeRounding::Truncate), c.exactDay) << c.value;
  }
  // An infinite value has no truncated hour and yields -1.
  EXPECT_EQ(HourOf(std::numeric_limits<double>::infinity(), TimeRounding::Truncate), -1);
}

TEST(DateTime, InvalidValuesDecodeSafely) {
  // Each value is rejected by IsValidDateTime, yet decoding still returns parts, with year 1899.
  for (double bad : {double{NAN}, double{INFINITY}, -double{INFINITY}, 1e300, -1e300}) {
    EXPECT_FALSE(IsValidDateTime(bad));
    const DateTimeParts p = DecodeDateTime(bad);
    EXPECT_EQ(p.year, 1899);
  }
}

TEST(DateTime, RoundIsHalfToEven) {
  // Exact halves round to the even neighbour, so 0.5 gives 0 and 2.5 gives 2. Trunc goes toward
  // zero, and Frac keeps the sign.
  EXPECT_EQ(Round(0.5), 0.0);
  EXPECT_EQ(Round(1.5), 2.0);
  EXPECT_EQ(Round(2.5), 2.0);
  EXPECT_EQ(Round(-0.5), -0.0);
  EXPECT_EQ(Trunc(-1.7), -1.0);
  EXPECT_DOUBLE_EQ(Frac(-1.25), -0.25);
}

TEST(DateTime, LocalCalendarFollowsTimeZone) {
  // 2021-03-28 01:30 UTC is 03:30 CEST in Europe/Zagreb (the tests' TZ).
  const DateTime local = FromTimeT(1616895000);
  const DateTimeParts p = DecodeDateTime(local);
  EXPECT_EQ(p.hour, 3);
  EXPECT_EQ(p.minute, 30);
  // ToTimeT inverts FromTimeT exactly for this local time.
  EXPECT_EQ(ToTimeT(local), 1616895000);
}

}  // namespace
}  // namespace tarimetar
