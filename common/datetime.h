#pragma once

#include <cstdint>
#include <ctime>

// Date-times are days since 1899-12-30 00:00 local time as a double; the
// fraction is the time of day. This is the representation stored in the
// connection log, so it is kept exactly rather than replaced by std::chrono.
namespace tarimetar {

using DateTime = double;

struct DateTimeParts {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int dayOfWeek = 7;  // 1 = Sunday ... 7 = Saturday
};

inline constexpr double kMsPerDay = 86400000.0;
inline constexpr double kSecondsPerDay = 86400.0;

// Cuts toward zero; Frac(x) = x - Trunc(x).
double Trunc(double x);
double Frac(double x);
// Rounds to the nearest whole number, halves to the even neighbour (the
// floating-point environment's round-to-nearest-even).
double Round(double x);

// True for date-times between years 1 and 9999 (finite, decodable).
bool IsValidDateTime(DateTime value);

DateTime EncodeDate(int year, int month, int day);
DateTime EncodeTime(int hour, int minute, int second, int millisecond);
DateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                        int millisecond = 0);

// Rounds to the nearest millisecond first, then splits, so an instant stored a
// hair below 07:00:00.000 decodes as 07:00:00.000. Invalid values decode as
// 1899-12-30 00:00.
DateTimeParts DecodeDateTime(DateTime value);

// How HourOf and DayOfWeek treat an instant stored a hair below a boundary.
enum class TimeRounding {
  // As the clock shows it: rounded to the nearest millisecond first, so a
  // hair below 07:00 is hour 7 (see DecodeDateTime). What the counter's
  // tariff slots use.
  NearestMillisecond,
  // The whole part of the day fraction times 24 formed in double precision:
  // a hair below a full hour counts to the hour before, and the day is the
  // whole part of the value. Hours are negative before 1899-12-30; any finite
  // day has a weekday. The statistics split connections at these boundaries.
  Truncate,
};

// The hour of the day, 0..23 (-1 for a value that is not finite when
// truncating).
int HourOf(DateTime value, TimeRounding rounding = TimeRounding::NearestMillisecond);
// 1 = Sunday ... 7 = Saturday (proleptic Gregorian).
int DayOfWeek(DateTime value, TimeRounding rounding = TimeRounding::NearestMillisecond);

// Conversion between the local calendar (the C library's, respecting TZ) and
// the system clock.
DateTime FromTimeT(std::time_t seconds, int millisecond = 0);
std::time_t ToTimeT(DateTime value);
DateTime NowLocal();

}  // namespace tarimetar
