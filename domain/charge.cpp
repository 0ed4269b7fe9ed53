#include "domain/charge.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace tarimetar {
namespace {

constexpr double kSecondsPerHour = 3600.0;
constexpr std::int64_t kMsPerDayInt = 86400000;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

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

// The value must be a valid date-time. Kept out of line: inlined twice into
// the charge, it made a short charge a fifth slower.
[[gnu::noinline]] Instant Split(DateTime value) {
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
// A lookup that fails records the first failure and answers NaN (or "not
// the same"), which the caller checks with Failed() before using a result.
class TypeTariff {
 public:
  TypeTariff(const Tariff& tariff, int type) : tariff_(tariff), index_(type - 1) {
    sameAsNext_.fill(kUnknown);
  }

  double Length(int hour) {
    const double value = Number(tariff_.ImpulseLengths, hour);
    if (!(value > 0)) return Fail("the impulse length is not positive");
    return value;
  }

  double Price(int hour) { return Number(tariff_.ImpulsePrices, hour); }

  // Whether the hour and the one after it have the same tariff: equal length
  // texts and equal price texts, compared as texts.
  bool SameAsNext(int hour) {
    signed char& known = sameAsNext_[static_cast<std::size_t>(hour)];
    if (known == kUnknown) known = Compare(hour, (hour + 1) % kHourSlots) ? 1 : 0;
    return known == 1;
  }

  // The value, or a failure when it is not finite.
  double Checked(double value) {
    return std::isfinite(value) ? value : Fail("the result is not a finite number");
  }

  // Records the first failure; answers NaN for the caller to carry. Kept out
  // of line: the charge's hot path never fails.
  [[gnu::cold, gnu::noinline]] double Fail(const char* what) {
    if (failure_ == nullptr) failure_ = what;
    return kNaN;
  }
  bool Failed() const { return failure_ != nullptr; }
  const char* Failure() const { return failure_; }

 private:
  static constexpr signed char kUnknown = -1;

  const TariffCell* Entry(const TariffTable& table, int hour) {
    const TariffCell* cell = table.Cell(hour, index_);
    if (cell == nullptr) Fail("no tariff entry for the connection type");
    return cell;
  }

  double Number(const TariffTable& table, int hour) {
    const TariffCell* cell = Entry(table, hour);
    if (cell == nullptr) return kNaN;
    if (!cell->number) return Fail("a tariff entry is not a number");
    return *cell->number;
  }

  bool SameText(const TariffTable& table, int a, int b) {
    const TariffCell* first = Entry(table, a);
    const TariffCell* second = first ? Entry(table, b) : nullptr;
    return first && second && first->text == second->text;
  }

  bool Compare(int a, int b) {
    return SameText(tariff_.ImpulseLengths, a, b) && SameText(tariff_.ImpulsePrices, a, b);
  }

  const Tariff& tariff_;
  int index_;
  std::array<signed char, kHourSlots> sameAsNext_{};
  const char* failure_ = nullptr;
};

double Rebase(TypeTariff& tariff, const DateTimeParts& now, double p) {
  const int h = now.hour;
  const int nh = (h + 1) % kHourSlots;
  if (tariff.SameAsNext(h)) return tariff.Checked(p);
  const double d = EncodeTime(now.hour, now.minute, now.second, now.millisecond);
  const double e = nh / 24.0 + (nh < h ? 1.0 : 0.0);
  const double length = tariff.Length(h);
  if (d + length * (1 - p) / kSecondsPerDay <= e) return tariff.Checked(p);
  const double s0 = d - p * length / kSecondsPerDay;
  if (e - s0 != 0) return tariff.Checked((d - s0) / (e - s0));
  return tariff.Checked(p);
}

// One evaluation of the charge between two valid instants. A failed lookup
// is carried to the end, where the whole result is dropped.
class Calculation {
 public:
  Calculation(const Tariff& tariff, DateTime start, DateTime now)
      : tariff_(tariff, tariff.CurrentType), s_(Split(start)), n_(Split(now)) {}

  ChargeResult Run() {
    ChargeResult result;
    if (n_.absoluteMs < s_.absoluteMs) return result;  // elapsed time reads negative
    if (static_cast<double>(n_.absoluteMs - s_.absoluteMs) > kMaxChargedMs) {
      result.failure = "the connection is longer than the tick count can measure";
      return result;
    }
    result.cost = Charge();
    if (tariff_.Failed()) return {0, 0, 0, false, tariff_.Failure()};
    result.impulses = impulses_;
    result.progress = progress_;
    result.ok = true;
    return result;
  }

 private:
  double Charge() {
    if (n_.absoluteHour == s_.absoluteHour) return SameHour();
    const DateTimeParts& s = s_.parts;
    const DateTimeParts& n = n_.parts;
    // Impulses that fit from the start to the end of its hour, and impulses
    // since the top of the current hour.
    const double f = tariff_.Checked(
        (kSecondsPerHour - 60.0 * s.minute - s.second - 0.001 * s.millisecond) / tariff_.Length(s.hour));
    const double g =
        tariff_.Checked((60.0 * n.minute + n.second + 0.001 * n.millisecond) / tariff_.Length(n.hour));
    if (n_.absoluteHour - s_.absoluteHour == 1) return NextHour(f, g);
    return SeveralHours(f, g);
  }

  // A new impulse is charged at the start and at every whole multiple of L.
  double SameHour() {
    const int hs = s_.parts.hour;
    const double seconds = static_cast<double>(n_.absoluteMs - s_.absoluteMs) / 1000.0;
    const double x = tariff_.Checked(seconds / tariff_.Length(hs));
    progress_ = Rebase(tariff_, n_.parts, Frac(x));
    impulses_ = Trunc(x) + 1;
    return tariff_.Checked((Trunc(x) + 1) * tariff_.Price(hs));
  }

  double NextHour(double f, double g) {
    const int hs = s_.parts.hour;
    const int hn = n_.parts.hour;
    if (tariff_.SameAsNext(hs)) {
      const double q = f + g;
      impulses_ = Trunc(q) + 1;
      const double cost = tariff_.Checked((Trunc(q) + 1) * tariff_.Price(hs));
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
    const double cost = tariff_.Checked(before * tariff_.Price(hs) + after * tariff_.Price(hn));
    progress_ = Rebase(tariff_, n_.parts, Frac(g));
    return cost;
  }

  // Runs of hours with the same tariff form one segment, rounded up once
  // when the tariff changes.
  double SeveralHours(double f, double g) {
    double run = f;
    double impulses = 0;
    double cost = 0;
    for (std::int64_t k = s_.absoluteHour + 1; k < n_.absoluteHour && !tariff_.Failed(); ++k) {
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
    tariff_.Checked(run);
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
    impulses_ = tariff_.Checked(impulses);
    return tariff_.Checked(cost);
  }

  TypeTariff tariff_;
  Instant s_;
  Instant n_;
  double impulses_ = 0;
  double progress_ = 0;
};

std::string TwoDigits(std::int64_t value) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(value));
  return buffer;
}

}  // namespace

ChargeResult ComputeCharge(const Tariff& tariff, DateTime start, DateTime now) {
  if (!IsValidDateTime(start) || !IsValidDateTime(now)) {
    return {0, 0, 0, false, "the instant is not a valid date-time"};
  }
  return Calculation(tariff, start, now).Run();
}

double ApplyCharge(const ChargeResult& charge, double& impulses, double& progress) {
  if (charge.ok) {
    impulses = charge.impulses;
    progress = charge.progress;
  }
  return charge.cost;
}

std::optional<double> RebaseProgress(const Tariff& tariff, int type, DateTime now, double progress) {
  if (!IsValidDateTime(now)) return std::nullopt;
  TypeTariff lookups(tariff, type);
  const double rebased = Rebase(lookups, Split(now).parts, progress);
  if (lookups.Failed()) return std::nullopt;
  return rebased;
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
