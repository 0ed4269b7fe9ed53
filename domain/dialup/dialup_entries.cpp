/*
 * Reads the system's dial-up entries and maps the number an entry dials to a pair of
 * connection-type positions. GetTarifIndexes fetches the number with GetEntryPhoneNumber, which
 * keeps only its digits. It then runs those digits against the fixed access-number table, where
 * every rule is tried and a later match replaces an earlier one. An entry that cannot be read, or
 * that throws, leaves the digits empty, which gives -1 for both days.
 */
#include "domain/dialup/dialup_entries.h"

#include <array>
#include <exception>
#include <vector>

namespace tarimetar {
namespace {

struct TarifRule {
  std::vector<std::string_view> patterns;
  TarifIndexes indexes;
};

// Croatian access numbers of Internet providers, tested in this order.
const std::array<TarifRule, 15>& TarifRules() {
  // Built once on the first call and shared by every later call; rule order matters because the
  // last matching rule wins.
  static const std::array<TarifRule, 15> rules{{
      {{"77700000", "77790000"}, {6, 7}},           // HiNet PLUS
      {{"77100000", "077120000", "9761"}, {4, 11}},  // HiNet
      {{"077200000", "9762"}, {5, 5}},              // HiNet (gost)
      {{"77300000"}, {8, 8}},                       // HiNet ISDN
      {{"76610000"}, {9, 12}},                      // Iskon Optimal
      {{"76410000"}, {18, 18}},                     // Iskon Gost
      {{"76210000", "76710000"}, {10, 13}},         // Iskon Gold
      {{"76222222"}, {14, 15}},                     // GlobalNet
      {{"76144444"}, {16, 17}},                     // Net4U
      {{"76700000", "77600000"}, {19, 20}},         // HiNet super+
      {{"100222", "76767676"}, {21, 22}},           // Carnet
      {{"76111111"}, {23, 24}},                     // VIP Go
      {{"76733333"}, {29, 30}},                     // Europro Surf
      {{"76633333"}, {31, 32}},                     // Europro Start
      {{"76433333"}, {33, 34}},                     // Europro Gost
  }};
  return rules;
}

// A pattern may occur anywhere in the digits, so a prefix before it still matches: "01077700000"
// contains "77700000".
bool Matches(const TarifRule& rule, std::string_view digits) {
  for (std::string_view pattern : rule.patterns) {
    if (digits.find(pattern) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

void GetSystemEntries(DialupEntries& entries, std::vector<std::string>& list) {
  for (std::string& name : entries.EnumerateEntries()) list.push_back(std::move(name));
}

std::string KeepDigits(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  return digits;
}

std::string GetEntryPhoneNumber(DialupEntries& entries, const std::string& entryName,
                                std::string* error) {
  EntryPropertiesResult result = entries.Properties(entryName);
  if (error != nullptr) *error = result.error;
  // No properties gives an empty number; any error text has already been copied to *error above.
  if (!result.properties) return {};
  const EntryProperties& entry = *result.properties;
  if (!entry.useCountryAndAreaCodes) return KeepDigits(entry.localPhoneNumber);
  // The country code is numeric and the rest is text, so separators drop out afterwards: country
  // 1, area "2", local "34-5" give "12345".
  return KeepDigits(std::to_string(entry.countryCode) + entry.areaCode + entry.localPhoneNumber);
}

TarifIndexes TarifIndexesForNumber(std::string_view digits) {
  TarifIndexes indexes;
  // An empty number returns -1, -1 without scanning the table.
  if (digits.empty()) return indexes;
  for (const TarifRule& rule : TarifRules()) {
    // No break here: when the digits hold patterns of two rules, the later rule's indexes are the
    // ones returned.
    if (Matches(rule, digits)) indexes = rule.indexes;
  }
  return indexes;
}

TarifIndexes GetTarifIndexes(DialupEntries& entries, const std::string& entryName) {
  std::string digits;
  try {
    digits = GetEntryPhoneNumber(entries, entryName);
  } catch (const std::exception&) {
    // An entry that cannot be read has no number: no rule matches.
  }
  return TarifIndexesForNumber(digits);
}

}  // namespace tarimetar
