/*
 * Tests how a dial-up entry's phone number is read and matched against access-number rules to give
 * workday and weekend tariff indexes. A parameterized suite feeds local numbers through
 * FakeDialupEntries into GetTarifIndexes. Two further tests cover numbers built from country and
 * area codes, and entries whose properties cannot be read or throw.
 */
#include "domain/dialup/dialup_entries.h"

#include <gtest/gtest.h>

#include "platform/fakes/dialup_fakes.h"

namespace tarimetar {
namespace {

struct NumberCase {
  const char* localNumber;
  TarifIndexes expected;
};

class TarifIndexesTest : public ::testing::TestWithParam<NumberCase> {};

// Only the digits of the number are matched. When several rules match, the rule later in order
// decides, as the paired cases below show, and no match gives -1 for both indexes.
TEST_P(TarifIndexesTest, LastMatchingRuleWins) {
  FakeDialupEntries entries;
  entries.AddLocal("Veza", GetParam().localNumber);
  EXPECT_EQ(GetTarifIndexes(entries, "Veza"), GetParam().expected) << GetParam().localNumber;
}

INSTANTIATE_TEST_SUITE_P(
    AccessNumbers, TarifIndexesTest,
    ::testing::Values(NumberCase{"0-77700000-1", {6, 7}},    // digits run together
                      NumberCase{"077790000", {6, 7}},       // second pattern of a rule
                      NumberCase{"0 7712 0000", {4, 11}},
                      NumberCase{"9762", {5, 5}},
                      NumberCase{"076144444", {16, 17}},
                      NumberCase{"(01) 100-222", {21, 22}},
                      NumberCase{"76433333", {33, 34}},      // the last rule
                      NumberCase{"9761 77300000", {8, 8}},   // rule 4 comes after rule 2
                      NumberCase{"77700000 9762", {5, 5}},   // rule 3 comes after rule 1
                      NumberCase{"76222222 9761", {14, 15}},  // rule 8 comes after rule 2
                      NumberCase{"01 2345 678", {-1, -1}},   // a plain local number
                      NumberCase{"", {-1, -1}},
                      NumberCase{"ATDT-*#", {-1, -1}}));     // no digits at all

TEST(EntryPhoneNumberTest, CountryAndAreaCodesRunTogetherWhenTheEntryUsesThem) {
  FakeDialupEntries entries;
  EntryProperties isdn;
  isdn.useCountryAndAreaCodes = true;
  isdn.countryCode = 385;
  isdn.areaCode = "1";
  isdn.localPhoneNumber = "77300000";
  entries.Add("ISDN", isdn);
  // The same properties with the flag cleared ignore the country and area codes.
  isdn.useCountryAndAreaCodes = false;
  entries.Add("Lokalno", isdn);

  // 385, 1 and 77300000 are joined without separators, and the joined number still matches the
  // rule that gives 8 and 8.
  EXPECT_EQ(GetEntryPhoneNumber(entries, "ISDN"), "385177300000");
  EXPECT_EQ(GetTarifIndexes(entries, "ISDN"), (TarifIndexes{8, 8}));
  EXPECT_EQ(GetEntryPhoneNumber(entries, "Lokalno"), "77300000");
}

TEST(EntryPhoneNumberTest, UnreadableEntriesGiveNoNumberAndNeverRaise) {
  FakeDialupEntries entries;
  entries.AddUnreadable("Zaključano", "Error opening /etc/ppp/peers/Zaključano");
  std::string error;
  // Passing an error string lets the caller receive the reader's message while the number comes
  // back empty.
  EXPECT_EQ(GetEntryPhoneNumber(entries, "Zaključano", &error), "");
  EXPECT_EQ(error, "Error opening /etc/ppp/peers/Zaključano");
  EXPECT_EQ(GetTarifIndexes(entries, "Zaključano"), (TarifIndexes{-1, -1}));
  // A missing entry, like an unreadable one, gives -1 and -1.
  EXPECT_EQ(GetTarifIndexes(entries, "Nepostojeći"), (TarifIndexes{-1, -1}));

  entries.AddLocal("HiNet", "0777000000");
  // Even when reading properties throws, GetTarifIndexes returns -1 and -1 instead of letting the
  // exception out.
  entries.throwOnProperties = true;
  EXPECT_EQ(GetTarifIndexes(entries, "HiNet"), (TarifIndexes{-1, -1}));
}

}  // namespace
}  // namespace tarimetar
