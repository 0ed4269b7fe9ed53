#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "domain/consumption/consumption_model.h"

// The connection log on the command line: the consumption report as the
// text export writes it, and every connection as CSV or JSON.
namespace tarimetar::cli {

int RunLogReport(const std::vector<std::string>& args, Io& io);
int RunLogExport(const std::vector<std::string>& args, Io& io);

class Options;
// The directory named by --dir, or the data directory.
std::string LogDirectory(const Options& options);

// Every whole record of a log in file order, with its transfer record (or
// nullptr) and its type name in UTF-8.
using LogVisitor =
    std::function<void(const LogRecord& record, const TransferRecord* transfer, const std::string& nameUtf8)>;

// Reads the log of dir (veza.dat, joined with veza.stt) record by record, so
// memory is bounded by the transfer join, not by the log. Answers the exit
// status: without a log, says so (kExitFailure); a log or transfer file that
// is not a regular file (a directory, a FIFO) is refused (kExitUsage); a
// partial last record and connections without transfer figures are warned
// about on the error stream, and the rest is good (kExitOk).
int StreamLog(const std::string& dir, std::string_view command, Io& io, const LogVisitor& visit);

enum class ConnectionsFormat { Csv, Json };

// Every logged connection joined with its transfer record, written as it
// comes. CSV has a header row, RFC 4180 quoting and CR LF line ends; a type
// that a spreadsheet would read as a formula gets a leading apostrophe, and
// control characters other than CR and LF in it show as '?'. JSON is an
// array of objects with control characters escaped. Numbers use a decimal
// point; what is unknown is empty (CSV) or null (JSON).
class ConnectionsWriter {
 public:
  ConnectionsWriter(std::ostream& out, ConnectionsFormat format);
  void Add(const LogRecord& record, const TransferRecord* transfer, const std::string& nameUtf8);
  void Finish();

 private:
  void Begin();

  std::ostream& out_;
  ConnectionsFormat format_;
  bool begun_ = false;
  std::size_t rows_ = 0;
};

// The same for a whole loaded report, as one text.
std::string ConnectionsCsv(const ConsumptionModel& model);
std::string ConnectionsJson(const ConsumptionModel& model);

}  // namespace tarimetar::cli
