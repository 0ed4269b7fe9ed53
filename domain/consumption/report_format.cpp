/*
 * Formats durations, money, kilobyte figures, times and dates for the report, and supplies the
 * defaults a ReportFormat starts with. The duration, money and kilobyte formatters read a value
 * that is not finite as zero.
 */
#include "domain/consumption/report_format.h"

#include <cmath>
#include <cstdio>

#include "common/decimal.h"

namespace tarimetar {
namespace {

// Seconds are multiplied by this, rounded to the nearest whole number and divided back.
constexpr double kNoiseGrid = 1e5;      // 10 µs steps per second
constexpr double kLargestRounded = 1e12;  // seconds; beyond, the grid means nothing

double FiniteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

std::string Printf(const char* format, double a, double b, double c) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, format, a, b, c);
  return buffer;
}

}  // namespace

ReportFormat::ReportFormat()
    : longTime(DefaultLongTime), shortDate(DefaultShortDate),
      decimalSeparator(DecimalSeparatorChar()) {}

std::string DefaultLongTime(const DateTimeParts& p) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", p.hour, p.minute, p.second);
  return buffer;
}

std::string DefaultShortDate(const DateTimeParts& p) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%d.%d.%d", p.day, p.month, p.year);
  return buffer;
}

std::string FormatDuration(double days) {
  double seconds = FiniteOrZero(days * kSecondsPerDay);
  // Above 1e12 seconds, seconds × 1e5 passes 2^53, where doubles no longer hold every integer.
  // Example: 59.9999996 s becomes 6000000 steps, which is 60 s, and reads "0:01:00" instead of
  // "0:00:59".
  if (std::fabs(seconds) < kLargestRounded) seconds = std::nearbyint(seconds * kNoiseGrid) / kNoiseGrid;
  // The sign is taken after rounding, so tiny negative noise that rounds to −0 gets no "-".
  const char* sign = seconds < 0 ? "-" : "";
  seconds = std::fabs(seconds);
  const double hours = std::trunc(seconds / 3600);
  const double rest = std::fmod(seconds, 3600.0);
  const double minutes = std::trunc(rest / 60);
  const double secs = std::trunc(std::fmod(rest, 60.0));
  return sign + Printf("%.0f:%02.0f:%02.0f", hours, minutes, secs);
}

std::string FormatMoney(double value, char decimalSeparator) {
  value = FiniteOrZero(value);
  // If value × 100 overflows to infinity, the unrounded value is written instead.
  double rounded = Round(value * 100) / 100;
  if (!std::isfinite(rounded)) rounded = value;
  return FormatFixed(rounded, 2, decimalSeparator);
}

std::string FormatKilobytes(double value) {
  value = FiniteOrZero(value);
  double rounded = Round(value * 100) / 100;
  if (!std::isfinite(rounded)) rounded = value;
  char buffer[400];
  // std::round takes halves away from zero.
  std::snprintf(buffer, sizeof buffer, "%.0f", std::round(rounded));
  return buffer;
}

std::string FormatDayMonthYear(const DateTimeParts& p) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%d/%d/%d", p.day, p.month, p.year);
  return buffer;
}

}  // namespace tarimetar
