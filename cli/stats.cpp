// tarimetar-cli stats: the statistics viewer's accumulators for a period.
#include <charconv>
#include <cmath>
#include <string>

#include "cli/commands.h"
#include "cli/date_arg.h"
#include "cli/options.h"
#include "cli/report.h"
#include "common/codepage.h"
#include "domain/viewer/connection_cont.h"
#include "storage/file_io.h"

namespace tarimetar::cli {
namespace {

// Help text for --help. It fixes the tab-separated column order that Printer::Line writes and the
// JSON keys of Printer::Json.
constexpr std::string_view kUsage =
    "Usage: tarimetar-cli stats --log FILE --kind types|weekdays|days|hours\n"
    "                           --from YYYY-MM-DDTHH:MM:SS --to YYYY-MM-DDTHH:MM:SS [--json]\n"
    "\n"
    "Loads the connection log FILE and its transfer file (FILE with its last\n"
    "three characters replaced by \"stt\") as the statistics viewer does, counts\n"
    "the period FROM..TO (local times) and prints every accumulator of the\n"
    "kind, bucket by bucket, one per line:\n"
    "  BUCKET<TAB>NAME<TAB>TIME<TAB>COST<TAB>IMPULSES<TAB>RECEIVED<TAB>SENT<TAB>COUNT\n"
    "TIME is in days; TIME, COST, RECEIVED and SENT have 17 significant digits.\n"
    "BUCKET is 0 for types, 1 (Sunday) to 7 (Saturday) for weekdays, the day\n"
    "of the period from 0 for days (32 holds what runs past day 31), and the\n"
    "hour 0 to 23 for hours. Connections crossing midnight or a full hour are\n"
    "split in proportion to their time. Within a bucket the connection types\n"
    "come in the order they were first counted. Control characters in a\n"
    "type name are printed as '?'. --json prints an array of objects.\n"
    "Exit status: 0 done, 2 bad command line or a log that cannot be loaded.\n";

// A kind pairs its --kind name with a function that returns that kind's bucket statistics from the
// loaded container. "types" returns null instead.
struct Kind {
  std::string_view name;
  const BucketStatistics* (*of)(const STRConnectionCont&);
};

// The buckets of every kind but "types", whose one bucket is apart.
const BucketStatistics* Weekdays(const STRConnectionCont& c) { return &c.ByDays(); }
const BucketStatistics* Days(const STRConnectionCont& c) { return &c.ByDaysPeriod(); }
const BucketStatistics* Hours(const STRConnectionCont& c) { return &c.ByHours(); }
// A null result tells RunStats to print the single by-connections bucket as bucket 0.
const BucketStatistics* NoBuckets(const STRConnectionCont&) { return nullptr; }

constexpr Kind kKinds[] = {
    {"types", NoBuckets}, {"weekdays", Weekdays}, {"days", Days}, {"hours", Hours}};

// Matching is exact and case-sensitive. An unknown name throws UsageError listing the accepted
// ones.
const Kind& ParseKind(const std::string& name) {
  for (const Kind& kind : kKinds) {
    if (kind.name == name) return kind;
  }
  throw UsageError("--kind must be types, weekdays, days or hours, not \"" + name + "\"");
}

// The viewer's transfer file: the log's name with its last three characters
// replaced.
std::string TransferFileOf(const std::string& log) {
  // "veza.dat" becomes "veza.stt". A name shorter than three characters is dropped whole, so "ab"
  // becomes "stt".
  return log.substr(0, log.size() >= 3 ? log.size() - 3 : 0) + "stt";
}

// General format with 17 significant digits, so 0.1 prints as 0.10000000000000001. In text lines a
// NaN or infinity is written as to_chars spells it.
std::string Number17(double value) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
  return std::string(buffer, result.ptr);
}

// JSON has no NaN or infinity, so those values are printed as null.
std::string JsonNumber17(double value) { return std::isfinite(value) ? Number17(value) : "null"; }

// After conversion to UTF-8, bytes below 0x20 and 0x7F become '?'. This keeps a tab or newline in
// a name from breaking the tab-separated columns. The JSON path escapes through JsonString
// instead.
std::string PrintableName(const PeriodTotals& e) {
  std::string name = Cp1250ToUtf8(e.NameView());
  for (char& c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return name;
}

// Writes every PeriodTotals entry of each bucket it is given, either as one tab-separated line or
// as one JSON object. first_ records whether any JSON object has been written yet.
class Printer {
 public:
  Printer(Io& io, bool json) : io_(io), json_(json) {}

  void Bucket(std::size_t bucket, const TotalsByConnections& totals) {
    for (const PeriodTotals& e : totals.Items()) {
      if (json_) {
        Json(bucket, e);
      } else {
        Line(bucket, e);
      }
    }
  }
  void Finish() {
    // Prints "[]" when no object was written. Otherwise it closes the array that the first object
    // opened.
    if (json_) io_.out << (first_ ? "[]\n" : "\n]\n");
  }

 private:
  void Line(std::size_t bucket, const PeriodTotals& e) {
    io_.out << bucket << '\t' << PrintableName(e) << '\t' << Number17(e.Time) << '\t'
            << Number17(e.Cost) << '\t' << e.Impulses << '\t' << Number17(e.Received) << '\t'
            << Number17(e.Sent) << '\t' << e.Count << '\n';
  }
  void Json(std::size_t bucket, const PeriodTotals& e) {
    // The opening bracket is written together with the first object, which is why Finish has to
    // handle the empty case.
    io_.out << (first_ ? "[\n  {" : ",\n  {") << "\"bucket\": " << bucket
            << ", \"name\": " << JsonString(Cp1250ToUtf8(e.NameView()))
            << ", \"time\": " << JsonNumber17(e.Time) << ", \"cost\": " << JsonNumber17(e.Cost)
            << ", \"impulses\": " << e.Impulses << ", \"received\": " << JsonNumber17(e.Received)
            << ", \"sent\": " << JsonNumber17(e.Sent) << ", \"count\": " << e.Count << "}";
    first_ = false;
  }

  Io& io_;
  bool json_;
  bool first_ = true;
};

}  // namespace

// Requires --log, --kind, --from and --to. It loads the log and its derived transfer file into the
// viewer's container, sets the period, then prints each bucket of the chosen kind through one
// Printer.
int RunStats(const std::vector<std::string>& args, Io& io) {
  const Options options = ParseOptions(args, {{"log", true},
                                              {"kind", true},
                                              {"from", true},
                                              {"to", true},
                                              {"json", false},
                                              {"help", false}});
  if (options.Flag("help")) {
    io.out << kUsage;
    return kExitOk;
  }
  const std::string log = options.Required("log");
  const Kind& kind = ParseKind(options.Required("kind"));
  const DateTime from = ParseLocalDateTime(options.Required("from"), "from");
  const DateTime to = ParseLocalDateTime(options.Required("to"), "to");
  // from equal to to is accepted. Only a from that lies after to is a usage error.
  if (from > to) throw UsageError("--from is after --to");

  STRConnectionCont statistics;
  // A failed load is reported on standard error and returns kExitUsage before anything is printed
  // on standard output.
  if (!statistics.Load(log, TransferFileOf(log), 24)) {
    io.err << "tarimetar-cli stats: cannot load \"" << log
           << "\": the log or its transfer file is empty or not made of whole records\n";
    return kExitUsage;
  }
  // After a successful load, an unreadable log path only adds a note on standard error. Counting
  // and printing still run, and the status stays kExitOk.
  if (!IsReadableFile(log)) {
    io.err << "tarimetar-cli stats: no readable connection log \"" << log
           << "\"; nothing to count\n";
  }
  // The period is set before any bucket is read and printed.
  statistics.SetPeriod(from, to);
  Printer printer(io, options.Flag("json"));
  if (const BucketStatistics* buckets = kind.of(statistics)) {
    // Buckets are printed in index order from 0 to BucketCount() - 1, and b is the BUCKET value
    // printed. A bucket with no entries prints nothing.
    for (std::size_t b = 0; b < buckets->BucketCount(); ++b) printer.Bucket(b, buckets->Bucket(b));
  } else {
    // For "types", the single by-connections bucket is printed as bucket 0.
    printer.Bucket(0, statistics.ByConnections().Bucket());
  }
  printer.Finish();
  return kExitOk;
}

}  // namespace tarimetar::cli
