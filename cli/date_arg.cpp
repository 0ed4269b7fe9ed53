/*
 * Turns the --start and --end arguments into DateTime values, reading them as local wall-clock
 * time. The text is checked in stages: first its length and the fixed separator positions, then
 * each fixed-width digit field and the optional fraction, then the calendar date and the time of
 * day, and only then is it encoded. A failure at any stage throws a UsageError that quotes the
 * option and the text.
 */
#include "cli/date_arg.h"

#include <chrono>
#include <string>

#include "cli/cli.h"

namespace tarimetar::cli {
namespace {

constexpr std::string_view kPattern = "YYYY-MM-DDTHH:MM:SS";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits of text[from, from + count) as a number, or -1 when one is not a digit.
int Digits(std::string_view text, std::size_t from, std::size_t count) {
  // Callers check the length first, so text[from, from + count) is always in range. At most 4
  // digits are read, so the value never exceeds 9999.
  int value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (!IsDigit(text[i])) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool SeparatorsMatch(std::string_view text) {
  return text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[13] == ':' &&
         text[16] == ':';
}

// The fraction after the seconds in milliseconds, or -1 when malformed.
int Milliseconds(std::string_view fraction) {
  // The fraction scales to milliseconds: ".5" gives 500, ".05" gives 50 and ".123" gives 123. A
  // lone "." or ".1234" is rejected, and so is any suffix that does not start with '.', such as
  // "Z".
  if (fraction.empty()) return 0;
  if (fraction[0] != '.' || fraction.size() < 2 || fraction.size() > 4) return -1;
  const std::size_t digits = fraction.size() - 1;
  const int value = Digits(fraction, 1, digits);
  if (value < 0) return -1;
  return digits == 1 ? value * 100 : digits == 2 ? value * 10 : value;
}

bool DateExists(int year, int month, int day) {
  using namespace std::chrono;
  // Four digits can give year 0, which is excluded here. year_month_day::ok checks month 1 to 12
  // and the day against that month, leap years included, so 2024-02-29 passes and 2023-02-29 does
  // not.
  return year >= 1 && year <= 9999 &&
         year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                        std::chrono::day{static_cast<unsigned>(day)}}
             .ok();
}

}  // namespace

DateTime ParseLocalDateTime(std::string_view text, std::string_view option) {
  const auto invalid = [&](const std::string& why) {
    return UsageError("--" + std::string(option) + " \"" + std::string(text) + "\": " + why);
  };
  // The length is checked before the separators, so the indexes up to 18 that SeparatorsMatch and
  // the Digits calls read are always in range.
  if (text.size() < kPattern.size() || !SeparatorsMatch(text)) {
    throw invalid("expected YYYY-MM-DDTHH:MM:SS[.mmm]");
  }
  const int year = Digits(text, 0, 4);
  const int month = Digits(text, 5, 2);
  const int day = Digits(text, 8, 2);
  const int hour = Digits(text, 11, 2);
  const int minute = Digits(text, 14, 2);
  const int second = Digits(text, 17, 2);
  const int ms = Milliseconds(text.substr(kPattern.size()));
  if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || ms < 0) {
    throw invalid("expected YYYY-MM-DDTHH:MM:SS[.mmm]");
  }
  if (!DateExists(year, month, day)) throw invalid("no such date");
  // A seconds value of 60 is rejected along with the other out-of-range fields.
  if (hour > 23 || minute > 59 || second > 59) throw invalid("no such time of day");
  return EncodeDateTime(year, month, day, hour, minute, second, ms);
}

}  // namespace tarimetar::cli
