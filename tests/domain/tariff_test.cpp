/*
 * Runs the tariff table and default tariff tests twice, once with a point and once with a comma as
 * the process-wide decimal separator. TariffTable keeps each entry's text next to its parsed
 * value; when the entry is a number, the text is rewritten to the current separator. Normalize
 * redoes that rewrite after the separator changes. LoadDefaultTariff replaces whatever a Tariff
 * held with the 35 preset connection types and their per-hour impulse lengths and prices. FindType
 * and TypeName map between names and 1-based type numbers.
 */
#include "domain/tariff.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "common/decimal.h"

namespace tarimetar {
namespace {

// The separator is global state, so TearDown puts the point back to keep it from leaking into
// tests that run later.
class TariffTest : public ::testing::TestWithParam<char> {
 protected:
  void SetUp() override { SetDecimalSeparatorChar(GetParam()); }
  void TearDown() override { SetDecimalSeparatorChar('.'); }

  // "0.1403" written with the local separator.
  std::string Local(std::string text) const {
    for (char& c : text) {
      if (c == '.') c = GetParam();
    }
    return text;
  }
};

// Invalid and empty entries still take a place in the slot, so indices stay aligned. The Append to
// slot 24 is dropped, and Cell answers null for any slot or index outside what was filled.
TEST_P(TariffTest, EntriesAreNormalisedAndConvertedOnEveryFill) {
  TariffTable table;
  table.Append(3, "0.5");
  table.Append(3, "0,25");
  table.Append(3, "abc");
  table.Append(3, "");
  table.Append(24, "1");  // no such slot
  ASSERT_EQ(table.Count(3), 4);
  EXPECT_EQ(table.Cell(3, 0)->text, Local("0.5"));
  EXPECT_EQ(table.Cell(3, 0)->number, 0.5);
  EXPECT_EQ(table.Cell(3, 1)->text, Local("0.25"));
  EXPECT_EQ(table.Cell(3, 1)->number, 0.25);
  EXPECT_EQ(table.Cell(3, 2)->text, "abc");
  EXPECT_FALSE(table.Cell(3, 2)->number);
  EXPECT_FALSE(table.Cell(3, 3)->number);
  EXPECT_EQ(table.Cell(3, 4), nullptr);
  EXPECT_EQ(table.Cell(24, 0), nullptr);
  EXPECT_EQ(table.Cell(-1, 0), nullptr);

  // Set converts and normalises the same way Append does, turning the non-number at index 2 into
  // 1.5.
  table.Set(3, 2, "1,5");
  EXPECT_EQ(table.Cell(3, 2)->text, Local("1.5"));
  EXPECT_EQ(table.Cell(3, 2)->number, 1.5);
}

// Only a point or a comma separates the fraction; any other character makes
// the entry not a number (the charge then fails), and the text is kept as
// written so that it goes back to the file unchanged.
TEST_P(TariffTest, EntriesWithOtherCharactersAreNotNumbers) {
  struct Case {
    const char* text;
    std::optional<double> number;
  };
  // Accepted: digits with at most one point or comma, which may come first or last. Rejected:
  // signs, exponents, hexadecimal, whitespace anywhere, other separators, a bare point, and the
  // words inf and nan.
  const Case cases[] = {
      {"60", 60},      {"0.0915", 0.0915}, {"0,0915", 0.0915}, {"60.", 60},  {",5", 0.5},
      {"-180", {}},    {"+60", {}},        {"1e308", {}},      {"1E3", {}},  {"0x10", {}},
      {"", {}},        {" 60", {}},        {"60 ", {}},        {"6 0", {}},  {"1;5", {}},
      {"1.5.3", {}},   {"1,5.3", {}},      {".", {}},          {"inf", {}},  {"nan", {}},
      {"\t60", {}},   {"60\x01", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TariffTable table;
    table.Append(0, c.text);
    EXPECT_EQ(table.Cell(0, 0)->number, c.number);
    // Texts holding a point or a comma are not compared, since a number's separator is rewritten
    // to the local one.
    if (!c.number && std::string_view(c.text).find_first_of(".,") == std::string_view::npos) {
      EXPECT_EQ(table.Cell(0, 0)->text, c.text);
    }
  }
}

// A table filled under one separator is rewritten to the other by Normalize, while its value stays
// 0.75.
TEST_P(TariffTest, NormalizeFollowsAChangedSeparator) {
  TariffTable table;
  table.Append(0, "0.75");
  const char other = GetParam() == '.' ? ',' : '.';
  SetDecimalSeparatorChar(other);
  table.Normalize();
  EXPECT_EQ(table.Cell(0, 0)->text, std::string("0") + other + "75");
  EXPECT_EQ(table.Cell(0, 0)->number, 0.75);
}

// The stale values set first show that each of them is overwritten, not merged.
TEST_P(TariffTest, DefaultTariffHasThe35PresetsInBothBands) {
  Tariff tariff;
  tariff.ConnectionTypes = {"stale"};
  tariff.EditImpulsePrices.Append(0, "9");
  tariff.CurrentType = 1;
  tariff.ImpulseCost = 1;
  LoadDefaultTariff(tariff);

  ASSERT_EQ(tariff.ConnectionTypes.size(), 35u);
  EXPECT_EQ(tariff.TypeName(1), "Gradska veza");
  EXPECT_EQ(tariff.TypeName(3), "Međugradska veza");
  EXPECT_EQ(tariff.TypeName(4), "Međugradska (vikend)");
  EXPECT_EQ(tariff.TypeName(21), "HiNet super+ (vik)");
  EXPECT_EQ(tariff.TypeName(35), "Europro Gost (vikend)");
  EXPECT_EQ(std::set<std::string>(tariff.ConnectionTypes.begin(), tariff.ConnectionTypes.end())
                .size(),
            35u);
  EXPECT_EQ(tariff.CurrentType, 5);
  EXPECT_EQ(tariff.CurrentTypeName(), "HiNet");
  EXPECT_EQ(tariff.ImpulseCost, 0.2684);

  // All four tables hold 35 entries in every hour slot. Prices differ by band, with hours 7 to 18
  // being the day band, while entry 1 costs the same at every hour.
  for (int hour = 0; hour < kHourSlots; ++hour) {
    SCOPED_TRACE(hour);
    for (const TariffTable* table : {&tariff.ImpulseLengths, &tariff.ImpulsePrices,
                                     &tariff.EditImpulseLengths, &tariff.EditImpulsePrices}) {
      ASSERT_EQ(table->Count(hour), 35);
    }
    const bool day = hour >= 7 && hour <= 18;
    EXPECT_EQ(tariff.ImpulseLengths.Cell(hour, 0)->text, "60");
    EXPECT_EQ(tariff.ImpulsePrices.Cell(hour, 4)->text, Local(day ? "0.183" : "0.0915"));
    EXPECT_EQ(tariff.ImpulsePrices.Cell(hour, 0)->text, Local(day ? "0.2806" : "0.1403"));
    EXPECT_EQ(tariff.ImpulsePrices.Cell(hour, 1)->text, Local("0.1403"));
    // Compared as a number, so this check holds under either separator.
    EXPECT_EQ(tariff.ImpulsePrices.Cell(hour, 34)->number, 0.122);
    EXPECT_EQ(tariff.EditImpulsePrices.Cell(hour, 4)->text,
              tariff.ImpulsePrices.Cell(hour, 4)->text);
  }
}

// The lookup is exact: a different case or a missing diacritic gives 0, the answer for no match.
// TypeName answers an empty string outside 1 to 35.
TEST_P(TariffTest, FindsTypesByExactName) {
  Tariff tariff;
  LoadDefaultTariff(tariff);
  EXPECT_EQ(tariff.FindType("Međugradska veza"), 3);
  EXPECT_EQ(tariff.FindType("HiNet"), 5);
  EXPECT_EQ(tariff.FindType("hinet"), 0);
  EXPECT_EQ(tariff.FindType("Medugradska veza"), 0);
  EXPECT_EQ(tariff.TypeName(0), "");
  EXPECT_EQ(tariff.TypeName(36), "");
}

INSTANTIATE_TEST_SUITE_P(Separators, TariffTest, ::testing::Values('.', ','));

}  // namespace
}  // namespace tarimetar
