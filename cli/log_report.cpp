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

constexpr std::string_view kUsage =
    "Usage: tarimetar-cli report [--dir DIR]\n"
    "\n"
    "Prints the connection log (veza.dat, with the transfer file veza.stt) by\n"
    "month with totals, exactly as the text export writes veze.txt, in UTF-8.\n"
    "DIR is the directory of the log; the default is the data directory.\n"
    "Exit status: 0 done, 1 no connection log, 2 bad command line.\n";

}  // namespace

std::string LogDirectory(const Options& options) {
  if (auto dir = options.Value("dir")) {
    if (dir->empty()) throw UsageError("--dir needs a directory");
    return *dir;
  }
  return ResolveDirectories().data;
}

bool LoadLog(ConsumptionModel& model, const std::string& dir, Io& io) {
  if (model.Load(dir)) return true;
  io.err << "tarimetar-cli: Ne postoji datoteka s informacijama o vezama: "
         << LogFilePath(dir) << '\n';
  return false;
}

int RunLogReport(const std::vector<std::string>& args, Io& io) {
  const Options options = ParseOptions(args, {{"dir", true}, {"help", false}});
  if (options.Flag("help")) {
    io.out << kUsage;
    return kExitOk;
  }
  InitDecimalSeparatorFromLocale();
  const BuiltinTexts texts;
  ConsumptionModel model(texts);
  if (!LoadLog(model, LogDirectory(options), io)) return kExitFailure;
  for (const std::string& line : model.ExportLines(ExportTarget::File, NowLocal())) {
    io.out << line << '\n';
  }
  return kExitOk;
}

}  // namespace tarimetar::cli
