// tarimetar-cli export: every logged connection as CSV or JSON.
#include <string>

#include "cli/commands.h"
#include "cli/log_commands.h"
#include "cli/options.h"
#include "domain/ports/text_source.h"

namespace tarimetar::cli {
namespace {

constexpr std::string_view kUsage =
    "Usage: tarimetar-cli export [--dir DIR] --format csv|json\n"
    "\n"
    "Prints every connection of the log (veza.dat) joined with its transfer\n"
    "record (veza.stt): start and end as local ISO date-times, duration in\n"
    "seconds, cost in kuna (full precision), impulses, connection type, bytes\n"
    "received and sent, speed in bit/s. CSV has a header row; JSON is an array\n"
    "of objects. Figures without a transfer record are empty (CSV) or null.\n"
    "DIR is the directory of the log; the default is the data directory.\n"
    "Exit status: 0 done, 1 no connection log, 2 bad command line.\n";

}  // namespace

int RunLogExport(const std::vector<std::string>& args, Io& io) {
  const Options options = ParseOptions(args, {{"dir", true}, {"format", true}, {"help", false}});
  if (options.Flag("help")) {
    io.out << kUsage;
    return kExitOk;
  }
  const std::string format = options.Required("format");
  if (format != "csv" && format != "json") {
    throw UsageError("--format must be csv or json, not \"" + format + "\"");
  }
  const BuiltinTexts texts;
  ConsumptionModel model(texts);
  if (!LoadLog(model, LogDirectory(options), io)) return kExitFailure;
  io.out << (format == "csv" ? ConnectionsCsv(model) : ConnectionsJson(model));
  return kExitOk;
}

}  // namespace tarimetar::cli
