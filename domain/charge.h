#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/datetime.h"
#include "domain/ports/text_source.h"
#include "domain/tariff.h"

// Turns the time a connection has lasted into impulses, money and progress
// through the current impulse. Everything is recomputed from the start and
// current instants on every call.
namespace tarimetar {

// The longest connection that is charged: what the signed 32-bit millisecond
// tick count can measure (about 24.8 days). Longer spans are a failure.
inline constexpr double kMaxChargedMs = 2147483647.0;

// The charge of a call: impulses begun, progress through the current
// impulse (0..1) and cost in kuna.
struct ChargeResult {
  double impulses = 0;
  double progress = 0;
  double cost = 0;
  // False when nothing was charged: all three are then 0. Either the
  // elapsed time reads negative (now before start; failure empty), or the
  // charge failed: no such type, a text that is not a number, a zero
  // impulse length, an instant that is not a valid date-time, a span longer
  // than kMaxChargedMs, a result that is not finite.
  bool ok = false;
  std::string_view failure;  // a fixed text
};

// A call of tariff.CurrentType from start to now (local date-times).
ChargeResult ComputeCharge(const Tariff& tariff, DateTime start, DateTime now);

// The charge's cost; impulses and progress take its values when it was
// charged and stay as they were when it was not.
double ApplyCharge(const ChargeResult& charge, double& impulses, double& progress);

// Progress p re-expressed against an impulse cut short at a tariff change at
// the top of the next hour; nothing when a lookup fails.
std::optional<double> RebaseProgress(const Tariff& tariff, int type, DateTime now, double progress);

// "[D dan ]HH:MM:SS" (the day word from IDS_DAY), seconds truncated after
// rounding the duration to the millisecond. A negative duration gets a
// leading "-"; a duration that is not finite reads "00:00:00".
std::string FormatElapsed(double days, const TextSource& texts);

}  // namespace tarimetar
