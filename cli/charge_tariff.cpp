/*
 * Builds the tariff for the charge command and picks its connection type from the command line.
 * LoadChargeTariff must run first, because SelectChargeType checks the name or index against the
 * types it loaded. Every problem is thrown as a UsageError, so the command stops before any charge
 * is computed.
 */
#include "cli/charge_tariff.h"

#include <string>

#include "cli/cli.h"
#include "common/decimal.h"
#include "storage/atomic_file.h"
#include "domain/tariff_file_tables.h"

namespace tarimetar::cli {

Tariff LoadChargeTariff(const Options& options) {
  Tariff tariff;
  const auto file = options.Value("tariff");
  if (!file) {
    LoadDefaultTariff(tariff);
    return tariff;
  }
  const auto bytes = ReadFileBytes(*file);
  if (!bytes) throw UsageError("cannot read the tariff file \"" + *file + "\"");
  ApplyTariffTypes(ParseTariffFile(*bytes), tariff);
  // Rejecting a file with no types means the valid --type-index range 1..count is never empty when
  // SelectChargeType reads it.
  if (tariff.ConnectionTypes.empty()) throw UsageError("no connection types in \"" + *file + "\"");
  return tariff;
}

int SelectChargeType(const Options& options, const Tariff& tariff) {
  const auto name = options.Value("type");
  const auto index = options.Value("type-index");
  if (name && index) throw UsageError("give --type or --type-index, not both");
  const int count = static_cast<int>(tariff.ConnectionTypes.size());
  if (index) {
    const auto number = ParseInteger(*index);
    // With 3 types, "0", "4" and "x" are all rejected and "2" is returned unchanged, so the index
    // uses the same 1-based numbering as the type returned by FindType.
    if (!number || *number < 1 || *number > count) {
      throw UsageError("--type-index must be a whole number from 1 to " + std::to_string(count));
    }
    return *number;
  }
  if (!name) throw UsageError("missing --type NAME or --type-index N");
  const int type = tariff.FindType(*name);
  // FindType reports a name it does not know by returning 0.
  if (type == 0) {
    throw UsageError("unknown connection type \"" + *name +
                     "\" (tarimetar-cli charge --help lists the built-in types)");
  }
  return type;
}

}  // namespace tarimetar::cli
