#pragma once

#include "cli/options.h"
#include "domain/tariff.h"

// The tariff and connection type of tarimetar-cli charge: the built-in
// presets, or the types of a tariff file (--tariff FILE); the type by name
// (--type NAME) or by its 1-based position (--type-index N).
namespace tarimetar::cli {

// Throws UsageError when the file cannot be read or holds no types.
Tariff LoadChargeTariff(const Options& options);

// The 1-based type; throws UsageError for an unknown name, an index out of
// range, or when neither or both options are given.
int SelectChargeType(const Options& options, const Tariff& tariff);

}  // namespace tarimetar::cli
