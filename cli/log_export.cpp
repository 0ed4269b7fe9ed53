// tarimetar-cli export: every logged connection as CSV or JSON.
#include <string>

#include "cli/commands.h"
#include "cli/log_commands.h"
#include "cli/options.h"

namespace tarimetar::cli {
namespace {

// Help text printed by --help. It describes the columns, how the type name is guarded in CSV, and
// the exit statuses that RunLogExport and StreamLog produce.
constexpr std::string_view kUsage =
    "Usage: tarimetar-cli export [--dir DIR] --format csv|json\n"
    "\n"
    "Prints every connection of the log (veza.dat) joined with its transfer\n"
    "record (veza.stt): start and end as local ISO date-times, duration in\n"
    "seconds, cost in kuna (full precision), impulses, connection type, bytes\n"
    "received and sent, speed in bit/s. CSV has a header row; JSON is an array\n"
    "of objects. Figures without a transfer record are empty (CSV) or null.\n"
    "In CSV a type starting with =, +, - or @ gets a leading apostrophe (so a\n"
    "spreadsheet shows it as text) and control characters in it show as '?'.\n"
    "DIR is the directory of the log; the default is the data directory.\n"
    "A partial last record and connections without a transfer record are\n"
    "warned about on standard error.\n"
    "Exit status: 0 done, 1 no connection log, 2 bad command line or a log\n"
    "that is not a regular file.\n";

}  // namespace

// Parses the options and checks the format first. It then streams each log record, with its
// matching transfer record (or null) and its UTF-8 type name, into one ConnectionsWriter that
// writes straight to standard output.
int RunLogExport(const std::vector<std::string>& args, Io& io) {
  const Options options = ParseOptions(args, {{"dir", true}, {"format", true}, {"help", false}});
  if (options.Flag("help")) {
    io.out << kUsage;
    return kExitOk;
  }
  // Required throws UsageError when --format is absent. Dispatch turns that into a message and
  // kExitUsage.
  const std::string format = options.Required("format");
  if (format != "csv" && format != "json") {
    throw UsageError("--format must be csv or json, not \"" + format + "\"");
  }
  ConnectionsWriter writer(io.out, format == "csv" ? ConnectionsFormat::Csv : ConnectionsFormat::Json);
  const int status = StreamLog(LogDirectory(options), "export", io, [&](const LogRecord& record, const TransferRecord* transfer, const std::string& name) {
    writer.Add(record, transfer, name);
  });
  // Finish runs only when StreamLog returned kExitOk. On a failure status nothing is closed, so
  // JSON gets no closing bracket and an empty CSV gets no header.
  if (status == kExitOk) writer.Finish();
  return status;
}

}  // namespace tarimetar::cli
