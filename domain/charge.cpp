#include "domain/charge.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace tarimetar {
namespace {

constexpr double kSecondsPerHour = 3600.0;
constexpr std::int64_t kMsPerDayInt = 86400000;

[[noreturn]] void Fail(const char* what) { throw ChargeLookupError(what); }

double Checked(double value) {
  if (!std::isfinite(value)) Fail("the result is not a finite number");
  return value;
}

// For x >= 0: x itself when whole, otherwise the next whole number up.
double Ceil(double x) { return Trunc(x) == x ? x : Trunc(x) + 1; }

int HourOfDay(std::int64_t absoluteHour) {
  return static_cast<int>((absoluteHour % kHourSlots + kHourSlots) % kHourSlots);
}

// An instant as the charge uses it: the wall-clock parts rounded to the
// millisecond, and absolute millisecond and hour numbers built from the same
// parts, so the hour number and the hour of day always agree.
struct Instant {
  DateTimeParts parts;
  std::int64_t absoluteMs = 0;
  std::int64_t absoluteHour = 0;
};

Instant Split(DateTime value) {
  if (!IsValidDateTime(value)) Fail("the instant is not a valid date-time");
  Instant instant;
  instant.parts = DecodeDateTime(value);
  const DateTimeParts& p = instant.parts;
  const auto day = static_cast<std::int64_t>(EncodeDate(p.year, p.month, p.day));
  const std::int64_t msOfDay =
      ((p.hour * 60LL + p.minute) * 60 + p.second) * 1000 + p.millisecond;
  instant.absoluteMs = day * kMsPerDayInt + msOfDay;
  instant.absoluteHour = day * kHourSlots + p.hour;
  return instant;
}

// Lookups of one connection type. Comparisons of an hour with the next are
// remembered, so walking many days of hours touches each text pair once.
class TypeTariff {
 public:
  TypeTariff(const Tariff& tariff, int type) : tariff_(tariff), index_(type - 1) {
    sameAsNext_.fill(kUnknown);
  }

  double Length(int hour) const {
    const double value = Number(tariff_.ImpulseLengths, hour);
    if (!(value > 0)) Fail("the impulse length is not positive");
    return value;
  }

  double Price(int hour) const { return Number(tariff_.ImpulsePrices, hour); }

  // Whether the hour and the one after it have the same tariff: equal length
  // texts and equal price texts, compared as texts.
  bool SameAsNext(int hour) {
    signed char& known = sameAsNext_[static_cast<std::size_t>(hour)];
    if (known == kUnknown) known = Compare(hour, (hour + 1) % kHourSlots) ? 1 : 0;
    return known == 1;
  }

 private:
  static constexpr signed char kUnknown = -1;

  const TariffCell& Entry(const TariffTable& table, int hour) const {
    const TariffCell* cell = table.Cell(hour, index_);
    if (cell == nullptr) Fail("no tariff entry for the connection type");
    return *cell;
  }

  double Number(const TariffTable& table, int hour) const {
    const TariffCell& cell = Entry(table, hour);
    if (!cell.number) Fail("a tariff entry is not a number");
    return *cell.number;
  }

  bool Compare(int a, int b) const {
    return Entry(tariff_.ImpulseLengths, a).text == Entry(tariff_.ImpulseLengths, b).text &&
           Entry(tariff_.ImpulsePrices, a).text == Entry(tariff_.ImpulsePrices, b).text;
  }

  const Tariff& tariff_;
  int index_;
  std::array<signed char, kHourSlots> sameAsNext_{};
};

double Rebase(TypeTariff& tariff, const DateTimeParts& now, double p) {
  const int h = now.hour;
  const int nh = (h + 1) % kHourSlots;
  if (tariff.SameAsNext(h)) return Checked(p);
  const double d = EncodeTime(now.hour, now.minute, now.second, now.millisecond);
  const double e = nh / 24.0 + (nh < h ? 1.0 : 0.0);
  const double length = tariff.Length(h);
  if (d + length * (1 - p) / kSecondsPerDay <= e) return Checked(p);
  const double s0 = d - p * length / kSecondsPerDay;
  if (e - s0 != 0) return Checked((d - s0) / (e - s0));
  return Checked(p);
}

// One evaluation of the charge. Impulses and progress are assigned in the
// order the steps compute them; a failure leaves the rest untouched.
class Calculation {
 public:
  Calculation(const Tariff& tariff, DateTime start, DateTime now, double& impulses,
              double& progress)
      : tariff_(tariff, tariff.CurrentType),
        s_(Split(start)),
        n_(Split(now)),
        impulses_(impulses),
        progress_(progress) {}

  double Run() {
    if (n_.absoluteMs < s_.absoluteMs) return 0.0;  // elapsed time reads negative
    if (static_cast<double>(n_.absoluteMs - s_.absoluteMs) > kMaxChargedMs) {
      Fail("the connection is longer than the tick count can measure");
    }
    if (n_.absoluteHour == s_.absoluteHour) return SameHour();
    const DateTimeParts& s = s_.parts;
    const DateTimeParts& n = n_.parts;
    // Impulses that fit from the start to the end of its hour, and impulses
    // since the top of the current hour.
    const double f = Checked((kSecondsPerHour - 60.0 * s.minute - s.second - 0.001 * s.millisecond) /
                             tariff_.Length(s.hour));
    const double g = Checked((60.0 * n.minute + n.second + 0.001 * n.millisecond) /
                             tariff_.Length(n.hour));
    if (n_.absoluteHour - s_.absoluteHour == 1) return NextHour(f, g);
    return SeveralHours(f, g);
  }

 private:
  // A new impulse is charged at the start and at every whole multiple of L.
  double SameHour() {
    const int hs = s_.parts.hour;
    const double seconds = static_cast<double>(n_.absoluteMs - s_.absoluteMs) / 1000.0;
    const double x = Checked(seconds / tariff_.Length(hs));
    progress_ = Rebase(tariff_, n_.parts, Frac(x));
    impulses_ = Trunc(x) + 1;
    return Checked((Trunc(x) + 1) * tariff_.Price(hs));
  }

  double NextHour(double f, double g) {
    const int hs = s_.parts.hour;
    const int hn = n_.parts.hour;
    if (tariff_.SameAsNext(hs)) {
      const double q = f + g;
      impulses_ = Trunc(q) + 1;
      const double cost = Checked((Trunc(q) + 1) * tariff_.Price(hs));
      progress_ = Rebase(tariff_, n_.parts, Frac(q));
      return cost;
    }
    // The impulse running at the top of the hour ends there and a fresh one
    // starts. An impulse that would begin exactly at the top of the hour is
    // that fresh one, so the start hour's impulses are Ceil(f), not
    // Trunc(f) + 1; the count then also agrees with the hours that follow.
    const double before = Ceil(f);
    const double after = Trunc(g) + 1;
    impulses_ = before + after;
    const double cost = Checked(before * tariff_.Price(hs) + after * tariff_.Price(hn));
    progress_ = Rebase(tariff_, n_.parts, Frac(g));
    return cost;
  }

  // Runs of hours with the same tariff form one segment, rounded up once
  // when the tariff changes.
  double SeveralHours(double f, double g) {
    double run = f;
    double impulses = 0;
    double cost = 0;
    for (std::int64_t k = s_.absoluteHour + 1; k < n_.absoluteHour; ++k) {
      const int hk = HourOfDay(k);
      const int hp = HourOfDay(k - 1);
      if (tariff_.SameAsNext(hp)) {
        run += kSecondsPerHour / tariff_.Length(hk);
      } else {
        run = Ceil(run);
        impulses += run;
        cost += tariff_.Price(hp) * run;
        run = kSecondsPerHour / tariff_.Length(hk);
      }
    }
    Checked(run);
    const int hl = HourOfDay(n_.absoluteHour - 1);
    if (tariff_.SameAsNext(hl)) {
      run += g;
      progress_ = Rebase(tariff_, n_.parts, Frac(run));
      run = Ceil(run);
      impulses += run;
      cost += tariff_.Price(hl) * run;
    } else {
      run = Ceil(run);
      impulses += run;
      cost += tariff_.Price(hl) * run;
      progress_ = Rebase(tariff_, n_.parts, Frac(g));
      impulses += Ceil(g);
      cost += tariff_.Price(n_.parts.hour) * Ceil(g);
    }
    impulses_ = Checked(impulses);
    return Checked(cost);
  }

  TypeTariff tariff_;
  Instant s_;
  Instant n_;
  double& impulses_;
  double& progress_;
};

std::string TwoDigits(std::int64_t value) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(value));
  return buffer;
}

}  // namespace

std::optional<double> TryComputeCharge(const Tariff& tariff, DateTime start, DateTime now,
                                       double& impulses, double& progress,
                                       std::string* failure) {
  try {
    return Calculation(tariff, start, now, impulses, progress).Run();
  } catch (const ChargeLookupError& error) {
    if (failure != nullptr) *failure = error.what();
    return std::nullopt;
  }
}

double ComputeCharge(const Tariff& tariff, DateTime start, DateTime now, double& impulses,
                     double& progress) {
  return TryComputeCharge(tariff, start, now, impulses, progress).value_or(0.0);
}

double RebaseProgress(const Tariff& tariff, int type, DateTime now, double progress) {
  TypeTariff lookups(tariff, type);
  return Rebase(lookups, Split(now).parts, progress);
}

std::string FormatElapsed(double days, const TextSource& texts) {
  if (!std::isfinite(days)) return "00:00:00";
  // Rounded to the millisecond first: a duration of whole seconds is often
  // a hair below them as a fraction of a day, and must not lose a second.
  double totalMs = std::nearbyint(days * kMsPerDay);
  std::string text;
  if (totalMs < 0) {
    text = "-";
    totalMs = -totalMs;
  }
  const double msOfDay = std::fmod(totalMs, kMsPerDay);
  const double wholeDays = (totalMs - msOfDay) / kMsPerDay;
  if (wholeDays > 0) {
    char buffer[320];
    std::snprintf(buffer, sizeof buffer, "%.0f", wholeDays);
    text += buffer;
    text += " " + texts.GetLangText("IDS_DAY", "dan") + " ";
  }
  const auto ms = static_cast<std::int64_t>(msOfDay);
  text += TwoDigits(ms / 3600000) + ":" + TwoDigits(ms / 60000 % 60) + ":" +
          TwoDigits(ms / 1000 % 60);
  return text;
}

}  // namespace tarimetar
