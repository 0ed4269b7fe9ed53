// tarimetar-cli reprice: what the logged connections would have cost under
// every plan of the tariff, cheapest first.
#include "cli/reprice.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/settings_loader.h"
#include "cli/charge_tariff.h"
#include "cli/date_arg.h"
#include "cli/log_commands.h"
#include "cli/options.h"
#include "cli/report.h"
#include "domain/plans/repricing.h"
#include "domain/tariff_file_tables.h"
#include "platform/linux/directories.h"
#include "platform/linux/registry_file_store.h"
#include "storage/atomic_file.h"
#include "storage/file_io.h"

namespace tarimetar::cli {
namespace {

// Help text for --help. It lists the JSON keys that WriteJson prints and the exit statuses from
// StreamLog.
constexpr std::string_view kUsage =
    "Usage: tarimetar-cli reprice [--dir DIR] [--tariff FILE]\n"
    "                             [--from YYYY-MM-DDTHH:MM:SS] [--to YYYY-MM-DDTHH:MM:SS] [--json]\n"
    "\n"
    "Charges every logged connection that starts in [--from, --to) (local\n"
    "times; the whole log by default) again under every plan of the tariff and\n"
    "prints the plans cheapest first. A plan is a workday type W and a weekend\n"
    "type V: every type alone, and every type \"N\" paired with \"N (vikend)\"\n"
    "when that type exists. Connections that start on a Sunday are charged\n"
    "with V, all others with W.\n"
    "Each line: plan name, connections, impulses, cost and the difference to\n"
    "what the log says was paid; the last line is what was paid.\n"
    "--json prints {\"paid\", \"connections\", \"skipped\", \"plans\": [{\"workday\",\n"
    "\"workday_index\", \"weekend\", \"weekend_index\", \"impulses\", \"cost\"}]}\n"
    "with unrounded costs.\n"
    "The tariff is FILE, else the data directory's current tariff file, else\n"
    "the built-in types. DIR is the directory of the log; the default is the\n"
    "data directory. Records that end before they start or whose span cannot\n"
    "be charged are skipped and counted on standard error.\n"
    "Exit status: 0 done, 1 no connection log, 2 bad command line or a log\n"
    "that is not a regular file.\n";

// The infinite defaults leave a side of the period open when --from or --to is absent.
struct Period {
  DateTime from = -std::numeric_limits<double>::infinity();
  DateTime to = std::numeric_limits<double>::infinity();
  // A start that is not a number lies in every period, so it is counted
  // as skipped rather than lost without a word.
  bool Holds(DateTime start) const { return std::isnan(start) || (start >= from && start < to); }
};

// Each given bound is parsed with ParseLocalDateTime. Equal bounds are accepted and give an empty
// half-open period that holds no finite start.
Period PeriodOf(const Options& options) {
  Period period;
  if (const auto from = options.Value("from")) period.from = ParseLocalDateTime(*from, "--from");
  if (const auto to = options.Value("to")) period.to = ParseLocalDateTime(*to, "--to");
  if (period.to < period.from) throw UsageError("--to lies before --from");
  return period;
}

// Adds a trailing '/' so the directory reaches TariffFilePath ending in a separator. "/data"
// becomes "/data/", and an empty text stays empty.
std::string WithSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// --tariff FILE; else the current tariff file the counter uses for this data
// directory; else the built-in types.
Tariff RepriceTariff(const Options& options) {
  // A given --tariff is loaded entirely by LoadChargeTariff, with no fallback to the data
  // directory's file or the built-in types.
  if (options.Has("tariff")) return LoadChargeTariff(options);
  const RegistryFileStore store(RegistryFilePath(ResolveDirectories()));
  const std::string path = TariffFilePath(store, WithSlash(LogDirectory(options)));
  Tariff tariff;
  // An unreadable file, or one that yields no connection types, leaves ConnectionTypes empty, so
  // the built-in types are loaded instead.
  if (const auto bytes = ReadFileBytes(path)) ApplyTariffTypes(ParseTariffFile(*bytes), tariff);
  if (tariff.ConnectionTypes.empty()) LoadDefaultTariff(tariff);
  return tariff;
}

// JSON has no NaN or infinity: a damaged log's sum shows as null.
std::string JsonNumber(double value) {
  if (!std::isfinite(value)) return "null";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars without a precision writes the shortest text that reads back as the same double.
  return std::string(buffer, result.ptr);
}

std::string Fixed(double value, const char* format) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Characters, not bytes, so names with č and ž line up.
std::size_t Width(const std::string& utf8) {
  std::size_t width = 0;
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). "č" is two bytes but
  // counts once.
  for (const char c : utf8) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return width;
}

void WriteText(const Tariff& tariff, const Repricer& repricer, const std::vector<PlanTotals>& plans,
               std::ostream& out) {
  // The minimum of 4 is the width of the header word "plan". Every name is padded to the widest
  // plus two spaces, so a widest name of 10 characters gives "plan" followed by 8 spaces.
  std::size_t nameWidth = 4;
  for (const PlanTotals& p : plans) nameWidth = std::max(nameWidth, Width(PlanName(tariff, p.plan)));
  auto pad = [&](const std::string& name) { return name + std::string(nameWidth - Width(name) + 2, ' '); };
  out << pad("plan") << "connections      impulses          cost    difference\n";
  for (const PlanTotals& p : plans) {
    // The connection count is the repricer's total, so it is the same on every plan's row.
    out << pad(PlanName(tariff, p.plan)) << Fixed(static_cast<double>(repricer.Counted()), "%11.0f")
        << Fixed(p.impulses, "%14.0f") << Fixed(p.cost, "%14.2f")
        << Fixed(p.cost - repricer.Paid(), "%+14.2f") << '\n';
  }
  out << "paid: " << Fixed(repricer.Paid(), "%.2f") << '\n';
}

void WriteJson(const Tariff& tariff, const Repricer& repricer, const std::vector<PlanTotals>& plans,
               std::ostream& out) {
  out << "{\"paid\": " << JsonNumber(repricer.Paid()) << ", \"connections\": " << repricer.Counted()
      << ", \"skipped\": " << repricer.Skipped() << ", \"plans\": [";
  const char* separator = "";
  for (const PlanTotals& p : plans) {
    out << separator << "\n  {\"workday\": " << JsonString(tariff.TypeName(p.plan.workday))
        << ", \"workday_index\": " << p.plan.workday
        << ", \"weekend\": " << JsonString(tariff.TypeName(p.plan.weekend))
        << ", \"weekend_index\": " << p.plan.weekend << ", \"impulses\": " << JsonNumber(p.impulses)
        << ", \"cost\": " << JsonNumber(p.cost) << '}';
    // The separator is empty before the first plan and a comma after, so there is no trailing
    // comma.
    separator = ",";
  }
  // An empty plan list closes on the same line as "[", giving "[]}".
  out << (plans.empty() ? "]}\n" : "\n]}\n");
}

}  // namespace

// Parses the options, the period and the tariff. It then streams the log, adds only records whose
// start lies in the period to one Repricer, and prints its totals as text or JSON. Transfer
// records and type names are ignored.
int RunReprice(const std::vector<std::string>& args, Io& io) {
  const Options options = ParseOptions(
      args, {{"dir", true}, {"tariff", true}, {"from", true}, {"to", true}, {"json", false}, {"help", false}});
  if (options.Flag("help")) {
    io.out << kUsage;
    return kExitOk;
  }
  // The period and tariff are resolved before the log is read, so a bad --from or --to fails as a
  // usage error before anything is printed.
  const Period period = PeriodOf(options);
  const Tariff tariff = RepriceTariff(options);
  Repricer repricer(tariff);
  const int status = StreamLog(LogDirectory(options), "reprice", io,
                               [&](const LogRecord& record, const TransferRecord*, const std::string&) {
                                 if (period.Holds(record.start)) repricer.Add(record.start, record.end, record.cost);
                               });
  // A failed read returns its status without printing any table.
  if (status != kExitOk) return status;
  // The skipped count goes to standard error, so standard output holds only the table or the JSON.
  if (repricer.Skipped() > 0) {
    io.err << "tarimetar-cli reprice: " << repricer.Skipped()
           << " records skipped: they end before they start or their span cannot be charged\n";
  }
  const std::vector<PlanTotals> plans = repricer.Totals();
  if (options.Flag("json")) {
    WriteJson(tariff, repricer, plans, io.out);
  } else {
    WriteText(tariff, repricer, plans, io.out);
  }
  return kExitOk;
}

}  // namespace tarimetar::cli
