// tarimetar-cli charge: the cost of one call with a built-in connection type
// or one of a tariff file.
#include <string>

#include "cli/charge_tariff.h"
#include "cli/commands.h"
#include "cli/date_arg.h"
#include "cli/options.h"
#include "cli/report.h"
#include "common/decimal.h"
#include "domain/charge.h"
#include "domain/tariff.h"

namespace tarimetar::cli {
namespace {

constexpr std::string_view kUsage =
    "Usage: tarimetar-cli charge (--type NAME | --type-index N) [--tariff FILE]\n"
    "                            --start YYYY-MM-DDTHH:MM:SS[.mmm]\n"
    "                            --end YYYY-MM-DDTHH:MM:SS[.mmm] [--json]\n"
    "\n"
    "Impulses, cost (kuna) and progress through the current impulse of a call\n"
    "from --start to --end, both local wall-clock time, charged with the\n"
    "built-in connection type NAME (exact name). --json prints one JSON object.\n"
    "--tariff FILE takes the types from a tariff file (.trf) instead; --type-index\n"
    "picks a type by its position, from 1.\n"
    "Exit status: 0 done, 1 the charge cannot be computed, 2 bad command line.\n"
    "\n"
    "Built-in connection types:\n";

// kUsage ends with the heading "Built-in connection types:", so the preset names printed here
// complete the help text.
void PrintUsage(std::ostream& out) {
  out << kUsage;
  for (const PresetType& preset : PresetTypes()) out << "  " << preset.name << '\n';
}

// Holds the 1-based type from SelectChargeType and the two parsed local times. The times start at
// 0 until ReadRequest fills them in.
struct ChargeRequest {
  int type = 0;
  DateTime start = 0;
  DateTime end = 0;
  bool json = false;
};

// The type is checked before the times, so a bad type is reported even when the dates are also
// wrong. An end equal to the start is accepted and charged as a zero-length call.
ChargeRequest ReadRequest(const Options& options, const Tariff& tariff) {
  ChargeRequest request;
  request.type = SelectChargeType(options, tariff);
  request.start = ParseLocalDateTime(options.Required("start"), "start");
  request.end = ParseLocalDateTime(options.Required("end"), "end");
  if (request.end < request.start) throw UsageError("--end is before --start");
  request.json = options.Flag("json");
  return request;
}

// The cost is scaled to hundredths, passed through Round and scaled back, then printed with two
// decimals. For example, 1.2367 becomes Round(123.67) * 0.01. The exact cost is still reported
// next to it under "cost".
Report ChargeReport(double impulses, double cost, double progress, double elapsedDays) {
  Report report;
  report.Integer("impulses", impulses);
  report.Number("cost", cost);
  report.Fixed("cost_rounded", Round(cost * 100) * 0.01, 2);
  report.Number("progress", progress);
  report.Text("elapsed", FormatElapsed(elapsedDays, BuiltinTexts()));
  return report;
}

}  // namespace

// UsageErrors thrown while the options, tariff or times are read are not caught here; they go to
// the caller. Help is answered before any tariff is loaded, so --help works even without a
// readable tariff or a valid type.
int RunCharge(const std::vector<std::string>& args, Io& io) {
  const Options options = ParseOptions(
      args, {{"type", true}, {"type-index", true}, {"tariff", true}, {"start", true}, {"end", true},
             {"json", false}, {"help", false}});
  if (options.Flag("help")) {
    PrintUsage(io.out);
    return kExitOk;
  }
  // The decimal separator is set to '.' before the tariff is loaded, the charge is computed or the
  // report is written.
  SetDecimalSeparatorChar('.');
  Tariff tariff = LoadChargeTariff(options);
  const ChargeRequest request = ReadRequest(options, tariff);
  // ComputeCharge takes only the tariff and the two times, so the chosen type has to be stored in
  // the tariff first.
  tariff.CurrentType = request.type;

  const ChargeResult charge = ComputeCharge(tariff, request.start, request.end);
  // A non-empty failure text ends the command with exit status 1, and nothing is written to
  // standard output.
  if (!charge.failure.empty()) {
    io.err << "tarimetar-cli charge: cannot compute the charge: " << charge.failure << '\n';
    return kExitFailure;
  }
  // The difference of the two DateTime values is passed as elapsedDays for FormatElapsed.
  ChargeReport(charge.impulses, charge.cost, charge.progress, request.end - request.start)
      .Write(io.out, request.json);
  return kExitOk;
}

}  // namespace tarimetar::cli
