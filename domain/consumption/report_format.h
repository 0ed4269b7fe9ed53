#pragma once

#include <functional>
#include <string>

#include "common/datetime.h"

// How the consumption report writes its numbers, times and dates.
namespace tarimetar {

// How the user's locale writes times and dates; the window injects the
// system's formats, the command-line tool keeps the defaults.
struct ReportFormat {
  // The long time format; default 24-hour "HH:MM:SS".
  std::function<std::string(const DateTimeParts&)> longTime;
  // The short date format (heading of the export); default "D.M.YYYY".
  std::function<std::string(const DateTimeParts&)> shortDate;
  // The decimal separator of money; default the system's.
  char decimalSeparator;

  ReportFormat();
};

std::string DefaultLongTime(const DateTimeParts& parts);
std::string DefaultShortDate(const DateTimeParts& parts);

// A length in days as "h:mm:ss", every part truncated; the hours have no
// leading zeros and may exceed 23. The length is first rounded to 10 µs so
// that the float noise of end - start (about a microsecond) never costs a
// second. A negative length gets a leading "-"; a length that is not finite
// reads as 0.
std::string FormatDuration(double days);

// Money: rounded to hundredths with halves to even, two decimals.
std::string FormatMoney(double value, char decimalSeparator);
// A kilobyte figure: rounded to hundredths with halves to even, then written
// as a whole number with halves away from zero (2.5 shows as 3).
std::string FormatKilobytes(double value);
// "day/month/year" without leading zeros, e.g. 5/3/2001.
std::string FormatDayMonthYear(const DateTimeParts& parts);

}  // namespace tarimetar
