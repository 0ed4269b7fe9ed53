// tarimetar-cli status: what the connection logger has on disk: the log
// files, the journal of a connection in progress, connections waiting to be
// logged and journals set aside as damaged.
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "cli/commands.h"
#include "cli/log_commands.h"
#include "cli/options.h"
#include "storage/connection_journal.h"
#include "storage/connection_log.h"

namespace tarimetar::cli {
namespace {

constexpr std::string_view kUsage =
    "Usage: tarimetar-cli status [--dir DIR]\n"
    "\n"
    "Shows the connection logger's state in DIR (default: the data directory):\n"
    "the connection log and the transfer file with their record counts, the\n"
    "journal of a connection being counted, finished connections waiting to be\n"
    "logged (the counter logs them, in order, as soon as the files can be\n"
    "written) and damaged journals set aside.\n"
    "Exit status: 0 everything is logged, 1 connections wait or journals were\n"
    "set aside, 2 bad command line.\n";

// Reports the file size as whole records, with any leftover bytes noted as a partial record. A
// missing path or one that is not a regular file is reported as text instead. Example: 250 bytes
// with recordSize 100 gives "2 records, 50 bytes of a partial record". recordSize must not be
// zero.
std::string RecordCount(const std::string& path, std::size_t recordSize) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return "missing";
  if (!S_ISREG(info.st_mode)) return "not a regular file";
  const auto size = static_cast<unsigned long long>(info.st_size);
  std::string text = std::to_string(size / recordSize) + " records";
  if (size % recordSize != 0) text += ", " + std::to_string(size % recordSize) + " bytes of a partial record";
  return text;
}

// DecodeDateTime rounds to the millisecond first and turns an invalid instant into 1899-12-30
// 00:00:00. Milliseconds are not printed.
std::string TimeText(DateTime instant) {
  const DateTimeParts p = DecodeDateTime(instant);
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                p.minute, p.second);
  return buffer;
}

// One journal: its path and the connection it holds, or why it cannot be
// logged.
std::string JournalLine(const std::string& path) {
  const Result<JournalEntry> entry = ConnectionJournal::AtPath(path).Read();
  // An unreadable journal is shown by its error message alone, without the path.
  if (!entry) return "  " + entry.error().message + "\n";
  char cost[40];
  std::snprintf(cost, sizeof cost, "%.2f", entry->log.cost);
  return "  " + path + ": " + TimeText(entry->log.start) + " - " + TimeText(entry->log.end) + ", " +
         std::to_string(entry->log.impulses) + " impulses, cost " + cost + ", " + entry->log.NameUtf8() + "\n";
}

}  // namespace

int RunStatus(const std::vector<std::string>& args, Io& io) {
  const Options options = ParseOptions(args, {{"dir", true}, {"help", false}});
  if (options.Flag("help")) {
    io.out << kUsage;
    return kExitOk;
  }
  const std::string dir = LogDirectory(options);
  io.out << "Connection log: " << LogFilePath(dir) << " (" << RecordCount(LogFilePath(dir), kLogRecordSize)
         << ")\n";
  io.out << "Transfer file: " << TransferFilePath(dir) << " ("
         << RecordCount(TransferFilePath(dir), kTransferRecordSize) << ")\n";

  const ConnectionJournal inProgress(dir);
  // When a journal exists, the label ends without a newline and the entry follows on its own line;
  // otherwise "none" completes the line.
  io.out << "Connection being counted or cut short: " << (inProgress.Exists() ? "" : "none\n");
  if (inProgress.Exists()) io.out << "\n" << JournalLine(inProgress.Path());

  const std::vector<NumberedJournal> waiting = UnloggedJournals(dir);
  io.out << "Connections waiting to be logged: " << waiting.size() << "\n";
  for (const NumberedJournal& journal : waiting) io.out << JournalLine(journal.path);

  const std::vector<std::string> setAside = SetAsideJournals(dir);
  io.out << "Damaged journals set aside: " << setAside.size() << "\n";
  for (const std::string& path : setAside) io.out << "  " << path << "\n";
  // Only waiting and set-aside journals decide the exit status. A connection in progress and
  // partial records do not affect it.
  return waiting.empty() && setAside.empty() ? kExitOk : kExitFailure;
}

}  // namespace tarimetar::cli
