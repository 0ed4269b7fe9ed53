#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "domain/ports/dialup.h"

// The system's dial-up entries, the number an entry dials, and the table of
// well-known access numbers that maps a number to connection types.
namespace tarimetar {

// 0-based positions in the connection types; -1 when there is no match.
struct TarifIndexes {
  int workday = -1;
  int weekend = -1;
  bool operator==(const TarifIndexes&) const = default;
};

// Appends the names of all dial-up entries to list, in the system's order.
void GetSystemEntries(DialupEntries& entries, std::vector<std::string>& list);

// The decimal digits of text, in order.
std::string KeepDigits(std::string_view text);

// The digits of the number the entry dials: country code, area code and
// local number run together when the entry uses country and area codes,
// else the local number alone. Empty when the number cannot be read; the
// reason, if any, goes to *error.
std::string GetEntryPhoneNumber(DialupEntries& entries, const std::string& entryName,
                                std::string* error = nullptr);

// The access-number table applied to a number's digits: the last rule with
// a pattern occurring in the digits wins.
TarifIndexes TarifIndexesForNumber(std::string_view digits);

// The connection types for the number the entry dials; never fails.
TarifIndexes GetTarifIndexes(DialupEntries& entries, const std::string& entryName);

}  // namespace tarimetar
