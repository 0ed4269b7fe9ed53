#pragma once

#include <string>

#include "common/datetime.h"
#include "counter/core/tariff.h"
#include "counter/core/ports/text_source.h"

// Turns the time a connection has lasted into impulses, money and progress
// through the current impulse. Everything is recomputed from the start and
// current instants on every call.
namespace tarimetar {

// Cost in kuna of a call of tariff.CurrentType from start to now (local
// date-times). impulses and progress are updated in place; on a failure
// (no such type, a text that is not a number, a zero impulse length) the
// computation stops and returns what it had, leaving the rest as it was.
double ComputeCharge(const Tariff& tariff, DateTime start, DateTime now, double& impulses,
                     double& progress);

// Progress p re-expressed against an impulse cut short at a tariff change at
// the top of the next hour. Throws ChargeLookupError when a lookup fails.
double RebaseProgress(const Tariff& tariff, int type, DateTime now, double progress);

// "[D dan ]HH:MM:SS", seconds truncated.
std::string FormatElapsed(double days, const TextSource& texts);

}  // namespace tarimetar
