#pragma once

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
// Loads the log of dir; without one, says so on the error stream.
bool LoadLog(ConsumptionModel& model, const std::string& dir, Io& io);

// Every logged connection joined with its transfer record. CSV has a header
// row, RFC 4180 quoting and CR LF line ends; JSON is an array of objects.
// Numbers use a decimal point; what is unknown is empty (CSV) or null (JSON).
std::string ConnectionsCsv(const ConsumptionModel& model);
std::string ConnectionsJson(const ConsumptionModel& model);

}  // namespace tarimetar::cli
