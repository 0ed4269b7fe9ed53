// tarimetar-cli report: the consumption report as the text export lays it out.
#include <string>

#include "cli/commands.h"
#include "cli/log_commands.h"
#include "cli/options.h"
#include "common/decimal.h"
#include "domain/ports/text_source.h"
#include "platform/linux/directories.h"

namespace tarimetar::cli {
namespace {

// Help text for --help. The exit statuses it lists are the ones StreamLog returns.
constexpr std::string_view kUsage =
    "Usage: tarimetar-cli report [--dir DIR]\n"
    "\n"
    "Prints the connection log (veza.dat, with the transfer file veza.stt) by\n"
    "month with totals, exactly as the text export writes veze.txt, in UTF-8.\n"
    "Control characters in a type name show as '?'.\n"
    "DIR is the directory of the log; the default is the data directory.\n"
    "A partial last record and connections without a transfer record are\n"
    "warned about on standard error.\n"
    "Exit status: 0 done, 1 no connection log, 2 bad command line or a log\n"
    "that is not a regular file.\n";

}  // namespace

// Used by report, export and reprice. An explicit --dir wins, but an empty one such as "--dir="
// throws UsageError. Without --dir, the resolved data directory is used.
std::string LogDirectory(const Options& options) {
  if (auto dir = options.Value("dir")) {
    if (dir->empty()) throw UsageError("--dir needs a directory");
    return *dir;
  }
  return ResolveDirectories().data;
}

// Builds one ExportLineWriter for the file target, stamped with the current local time. Each line
// it produces goes to standard output followed by a newline. Every streamed record is passed to
// Add.
int RunLogReport(const std::vector<std::string>& args, Io& io) {
  const Options options = ParseOptions(args, {{"dir", true}, {"help", false}});
  if (options.Flag("help")) {
    io.out << kUsage;
    return kExitOk;
  }
  // The decimal separator is set from the locale before the writer is built and before any record
  // is added.
  InitDecimalSeparatorFromLocale();
  const BuiltinTexts texts;
  const ReportFormat format;
  ExportLineWriter writer(texts, format, ExportTarget::File, NowLocal(),
                          [&io](const std::string& line) { io.out << line << '\n'; });
  const int status = StreamLog(LogDirectory(options), "report", io, [&](const LogRecord& record, const TransferRecord* transfer, const std::string& name) {
    writer.Add(record, transfer, name);
  });
  // As with export, Finish runs only on success. On a failed read, no closing totals are written.
  if (status == kExitOk) writer.Finish();
  return status;
}

}  // namespace tarimetar::cli
