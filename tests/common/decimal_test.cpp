/*
 * Checks the decimal text helpers for both separators through a parameterised suite. It covers
 * turning a point or a comma into the chosen separator and strict parsing that rejects spaces,
 * lone signs, repeated separators and the other separator. It also covers fixed formatting, strict
 * whole-number parsing, and a process-wide separator used when none is passed.
 */
#include "common/decimal.h"

#include <gtest/gtest.h>
#include <vector>

namespace tarimetar {
namespace {

class DecimalTest : public ::testing::TestWithParam<char> {};

TEST_P(DecimalTest, NormalizesAPointOrACommaToTheSeparator) {
  const char sep = GetParam();
  const std::string expected = std::string("0") + sep + "1403";
  EXPECT_EQ(NormalizeDecimal("0.1403", sep), expected);
  EXPECT_EQ(NormalizeDecimal("0,1403", sep), expected);
  EXPECT_EQ(NormalizeDecimal("60", sep), "60");
}

TEST_P(DecimalTest, ConvertsStrictly) {
  const char sep = GetParam();
  const std::string half = std::string("0") + sep + "5";
  EXPECT_EQ(ParseLocaleNumber(half, sep), 0.5);
  EXPECT_EQ(ParseLocaleNumber("60", sep), 60.0);
  EXPECT_EQ(ParseLocaleNumber("-2", sep), -2.0);
  // The rejected inputs include surrounding spaces, a lone sign and a lone separator.
  const std::vector<std::string> bads = {"", "abc", "1.2.3", "1,2,3", " 1", "1 ", "-", "+", std::string(1, sep)};
  for (const std::string& bad : bads) {
    EXPECT_FALSE(ParseLocaleNumber(bad, sep).has_value()) << '"' << bad << '"';
  }
  // NormalizeDecimal accepts both separators, but ParseLocaleNumber rejects the one not chosen.
  const char other = sep == '.' ? ',' : '.';
  EXPECT_FALSE(ParseLocaleNumber(std::string("0") + other + "5", sep).has_value());
}

TEST_P(DecimalTest, FormatsWithTheSeparator) {
  const char sep = GetParam();
  EXPECT_EQ(FormatFixed(1.5, 2, sep), std::string("1") + sep + "50");
}

INSTANTIATE_TEST_SUITE_P(Separators, DecimalTest, ::testing::Values('.', ','));

TEST(Decimal, ParsesWholeNumbersStrictly) {
  EXPECT_EQ(ParseInteger("15"), 15);
  EXPECT_EQ(ParseInteger("-1"), -1);
  EXPECT_EQ(ParseInteger("+7"), 7);
  // The rejected inputs include an 11-digit value, a fraction and a doubled sign.
  for (const char* bad : {"", "1.5", "x", "99999999999", " 1", "++1"}) {
    EXPECT_FALSE(ParseInteger(bad).has_value()) << bad;
  }
}

TEST(Decimal, ProcessSeparatorIsSettable) {
  SetDecimalSeparatorChar(',');
  EXPECT_EQ(NormalizeDecimal("0.5"), "0,5");
  EXPECT_EQ(ParseLocaleNumber("0,5"), 0.5);
  // Sets the separator back to '.', since the setting applies to the whole process and other tests
  // share it.
  SetDecimalSeparatorChar('.');
  EXPECT_EQ(NormalizeDecimal("0,5"), "0.5");
}

}  // namespace
}  // namespace tarimetar
