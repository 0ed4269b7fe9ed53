/*
 * Converts between the day-count double and calendar fields, using std::chrono's proleptic
 * Gregorian calendar anchored at 1899-12-30. It also converts between that count and time_t
 * through the C library's local time. Encoding adds the time-of-day fraction to the day, or
 * subtracts it when the day is negative. Decoding takes the fraction's absolute value, rounds it
 * to milliseconds and carries a full day into the date. HourOf and DayOfWeek either reuse
 * DecodeDateTime or compute from the raw value by truncation.
 */
#include "common/datetime.h"

#include <chrono>
#include <cmath>
#include <cstdint>

namespace tarimetar {
namespace {

using std::chrono::day;
using std::chrono::days;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

constexpr sys_days kEpoch = sys_days{year{1899} / 12 / 30};
// The lower bound is inclusive and the upper bound is exclusive.
constexpr double kMinValid = -693593.0;  // 0001-01-01
constexpr double kMaxValid = 2958466.0;  // 10000-01-01

}  // namespace

double Trunc(double x) { return std::trunc(x); }
double Frac(double x) { return x - std::trunc(x); }
double Round(double x) { return std::nearbyint(x); }

bool IsValidDateTime(DateTime value) {
  return std::isfinite(value) && value >= kMinValid && value < kMaxValid;
}

DateTime EncodeDate(int y, int m, int d) {
  // Example: EncodeDate(1900, 1, 1) is 2 days after the epoch, so it encodes as 2.
  const sys_days date{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}};
  return static_cast<double>((date - kEpoch).count());
}

DateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  // Example: 06:00:00.000 is 21600000 ms, and 21600000 / 86400000 gives 0.25.
  const double ms = ((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond;
  return ms / kMsPerDay;
}

DateTime EncodeDateTime(int y, int mo, int d, int h, int mi, int s, int ms) {
  // Before 1899-12-30 the time of day still counts forward from the date,
  // so it is subtracted from a negative whole day.
  const double date = EncodeDate(y, mo, d);
  const double time = EncodeTime(h, mi, s, ms);
  // Example: 1899-12-29 06:00 encodes as -1 - 0.25 = -1.25.
  return date < 0 ? date - time : date + time;
}

DateTimeParts DecodeDateTime(DateTime value) {
  DateTimeParts parts;
  if (!IsValidDateTime(value)) return parts;
  const double whole = std::trunc(value);
  // fabs makes negative values yield a positive time of day. Example: -1.25 gives 0.25, which is
  // 06:00 on day -1.
  auto msOfDay = static_cast<std::int64_t>(std::nearbyint(std::fabs(value - whole) * kMsPerDay));
  auto dayNumber = static_cast<std::int64_t>(whole);
  // Rounding can reach a whole day. Example: 0.99999999999 rounds to 86400000 ms and becomes day 1
  // at 00:00. The carry moves away from zero because negative days count backwards.
  if (msOfDay >= static_cast<std::int64_t>(kMsPerDay)) {
    msOfDay -= static_cast<std::int64_t>(kMsPerDay);
    dayNumber += value < 0 ? -1 : 1;
  }
  const sys_days date = kEpoch + days{dayNumber};
  const year_month_day ymd{date};
  parts.year = static_cast<int>(ymd.year());
  parts.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  parts.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  // c_encoding gives 0 for Sunday; adding 1 yields the 1 = Sunday numbering.
  parts.dayOfWeek = static_cast<int>(std::chrono::weekday{date}.c_encoding()) + 1;
  parts.hour = static_cast<int>(msOfDay / 3600000);
  parts.minute = static_cast<int>(msOfDay / 60000 % 60);
  parts.second = static_cast<int>(msOfDay / 1000 % 60);
  parts.millisecond = static_cast<int>(msOfDay % 1000);
  return parts;
}

int HourOf(DateTime value, TimeRounding rounding) {
  if (rounding == TimeRounding::NearestMillisecond) return DecodeDateTime(value).hour;
  // Example: 0.2916666 (a hair below 07:00) times 24 is 6.99999, which truncates to hour 6. A
  // negative value gives a negative hour.
  const double product = (value - Trunc(value)) * 24;
  return std::isfinite(product) ? static_cast<int>(Trunc(product)) : -1;
}

int DayOfWeek(DateTime value, TimeRounding rounding) {
  if (rounding == TimeRounding::NearestMillisecond) return DecodeDateTime(value).dayOfWeek;
  // Day 0, 1899-12-30, was a Saturday.
  const double day = Trunc(value);
  double remainder = 0;
  // The integer modulo is used while the day fits comfortably; larger finite days use fmod, and a
  // day that is not finite leaves the remainder at 0. Example: day 0 gives (0 + 6) % 7 + 1 = 7,
  // Saturday; day 1 gives 1, Sunday.
  if (std::fabs(day) < 2147483647.0) {
    remainder = static_cast<double>(static_cast<std::int64_t>(day) % 7);
  } else if (std::isfinite(day)) {
    remainder = std::fmod(day, 7.0);
  }
  if (remainder < 0) remainder += 7;
  return (static_cast<int>(remainder) + 6) % 7 + 1;
}

DateTime FromTimeT(std::time_t seconds, int millisecond) {
  std::tm local{};
  localtime_r(&seconds, &local);
  return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, local.tm_sec, millisecond);
}

std::time_t ToTimeT(DateTime value) {
  const DateTimeParts p = DecodeDateTime(value);
  std::tm local{};
  local.tm_year = p.year - 1900;
  local.tm_mon = p.month - 1;
  local.tm_mday = p.day;
  local.tm_hour = p.hour;
  local.tm_min = p.minute;
  local.tm_sec = p.second;
  // An isdst of -1 lets mktime decide daylight saving from TZ. Milliseconds are dropped.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

DateTime NowLocal() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  // Nanoseconds are truncated to whole milliseconds.
  return FromTimeT(ts.tv_sec, static_cast<int>(ts.tv_nsec / 1000000));
}

}  // namespace tarimetar
