#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "common/datetime.h"
#include "domain/ports/text_source.h"
#include "domain/tariff.h"

// Turns the time a connection has lasted into impulses, money and progress
// through the current impulse. Everything is recomputed from the start and
// current instants on every call.
namespace tarimetar {

// A tariff lookup that cannot be used: no entry for the type, a text that is
// not a number, an impulse length of 0, a result that is not finite, or
// instants that cannot be charged.
class ChargeLookupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The longest connection that is charged: what the signed 32-bit millisecond
// tick count can measure (about 24.8 days). Longer spans are a failure.
inline constexpr double kMaxChargedMs = 2147483647.0;

// Cost in kuna of a call of tariff.CurrentType from start to now (local
// date-times). impulses and progress are updated in place; on a failure
// (no such type, a text that is not a number, a zero impulse length, an
// instant that is not a valid date-time, a span longer than kMaxChargedMs)
// the computation stops, returns 0 and leaves what was not yet assigned as
// it was. When now is before start nothing is charged: 0, both untouched.
double ComputeCharge(const Tariff& tariff, DateTime start, DateTime now, double& impulses,
                     double& progress);

// ComputeCharge that tells a failure apart: empty on failure, with the reason
// in *failure when given.
std::optional<double> TryComputeCharge(const Tariff& tariff, DateTime start, DateTime now,
                                       double& impulses, double& progress,
                                       std::string* failure = nullptr);

// Progress p re-expressed against an impulse cut short at a tariff change at
// the top of the next hour. Throws ChargeLookupError when a lookup fails.
double RebaseProgress(const Tariff& tariff, int type, DateTime now, double progress);

// "[D dan ]HH:MM:SS" (the day word from IDS_DAY), seconds truncated after
// rounding the duration to the millisecond. A negative duration gets a
// leading "-"; a duration that is not finite reads "00:00:00".
std::string FormatElapsed(double days, const TextSource& texts);

}  // namespace tarimetar
