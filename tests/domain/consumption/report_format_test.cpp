/*
 * Checks the text formatters used for connection reports. FormatDuration turns a fraction of a day
 * into hours:minutes:seconds, truncating every part. FormatMoney rounds half cents to the even
 * cent and uses a chosen decimal separator. FormatKilobytes rounds to whole units. The default
 * ReportFormat gives the time and date strings. Each test walks a table of inputs and streams the
 * input on failure, so a failing row names itself.
 */
#include "domain/consumption/report_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <vector>

namespace tarimetar {
namespace {

TEST(FormatDuration, TruncatesEveryPart) {
  struct Case {
    double seconds;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {0, "0:00:00"},         {59.9999, "0:00:59"},   {307, "0:05:07"},
      {3599.999, "0:59:59"},  {27 * 3600, "27:00:00"}, {1000 * 3600 + 61, "1000:01:01"},
      {-90, "-0:01:30"},
  };
  for (const Case& c : cases) {
    // Inputs are given in seconds and divided by kSecondsPerDay, because the formatter takes a
    // fraction of a day. For example, 307 s must read 0:05:07, and -90 s puts the sign before the
    // hours.
    EXPECT_EQ(FormatDuration(c.seconds / kSecondsPerDay), c.expected) << c.seconds;
  }
  // NaN and infinity both fall back to the zero duration. A huge finite value must still give some
  // text rather than an empty string.
  EXPECT_EQ(FormatDuration(std::numeric_limits<double>::quiet_NaN()), "0:00:00");
  EXPECT_EQ(FormatDuration(std::numeric_limits<double>::infinity()), "0:00:00");
  EXPECT_FALSE(FormatDuration(1e300).empty());
}

// end - start of two stored instants is often a hair below the whole seconds
// between them; the length must still show them.
TEST(FormatDuration, WholeSecondsBetweenTwoInstantsReadBackExactly) {
  const DateTime start = EncodeDateTime(2001, 3, 5, 10, 0, 0);
  for (int second = 0; second < 2 * 86400; second += 7) {
    // end is built by adding whole seconds, as a fraction of a day, to the same instant, so end -
    // start can fall a hair short of the whole second. The formatter must still show second 7 as
    // 0:00:07, not 0:00:06.
    const DateTime end = EncodeDateTime(2001, 3, 5, 10, 0, 0) + second / kSecondsPerDay;
    char expected[32];
    // The expected text uses integer arithmetic, e.g. 3607 gives 1:00:07. Hours do not wrap at 24,
    // since the loop runs over two days.
    std::snprintf(expected, sizeof expected, "%d:%02d:%02d", second / 3600, second / 60 % 60,
                  second % 60);
    ASSERT_EQ(FormatDuration(end - start), expected) << second;
  }
  EXPECT_EQ(FormatDuration(EncodeDateTime(2001, 3, 5, 10, 5, 1) - start), "0:05:01");
}

TEST(FormatMoney, RoundsHalvesToTheEvenCent) {
  struct Case {
    double value;
    char separator;
    const char* expected;
  };
  // Half cents go to the even cent: 0.125 gives 0.12 but 0.375 gives 0.38. The separator only
  // changes the character before the cents, and NaN prints as 0.00.
  const std::vector<Case> cases = {
      {0.125, '.', "0.12"}, {0.375, '.', "0.38"}, {0.375, ',', "0,38"}, {0, '.', "0.00"},
      {12.3456, ',', "12,35"}, {1234567.891, '.', "1234567.89"},
      {std::numeric_limits<double>::quiet_NaN(), '.', "0.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatMoney(c.value, c.separator), c.expected) << c.value;
}

TEST(FormatKilobytes, RoundsHundredthsToEvenThenHalvesAwayFromZero) {
  struct Case {
    double value;
    const char* expected;
  };
  // Values are first rounded to hundredths half-to-even, then a remaining half goes away from
  // zero. So 2.4951 becomes 2.50 and then 3, and 2.4949 becomes 2.49 and then 2.
  const std::vector<Case> cases = {
      {2.5, "3"}, {3.5, "4"}, {2.4949, "2"}, {2.4951, "3"} /* 2.50 after the hundredths */,
      {0, "0"},   {976.5625, "977"}, {4194303.999, "4194304"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatKilobytes(c.value), c.expected) << c.value;
}

TEST(ReportFormat, DefaultsAreTwentyFourHourTimeAndDayMonthYear) {
  const DateTimeParts parts = DecodeDateTime(EncodeDateTime(2001, 3, 5, 7, 4, 9));
  const ReportFormat format;
  // The default format pads each time part to two digits but writes the day and month of a date
  // unpadded. FormatDayMonthYear uses slashes where shortDate uses dots.
  EXPECT_EQ(format.longTime(parts), "07:04:09");
  EXPECT_EQ(format.shortDate(parts), "5.3.2001");
  EXPECT_EQ(FormatDayMonthYear(parts), "5/3/2001");
}

}  // namespace
}  // namespace tarimetar
