/*
 * Generates a repeatable sample connection log and matching transfer file for the chart tests. A
 * fixed-seed generator walks every day from SampleLogStart to SampleLogEnd and draws zero to four
 * calls per day. Each call gets one of five type names, weighted by kTypeShare. Each call's
 * encoded LogRecord is appended to one byte string and its transfer record to another. Both
 * strings are written out only after the whole span has been generated.
 */
#include "tests/gui/widgets/chart/sample_log.h"

#include <array>
#include <cmath>
#include <fstream>
#include <random>

#include "storage/connection_log.h"

namespace tarimetar::testing {

namespace {

// Indexed in step with kTypeShare: entry k is drawn with weight kTypeShare[k], and index 4 is
// charged at half rate below.
constexpr std::array<const char*, 5> kTypes = {"HT Internet", "Iskon", "Globalnet", "Čakovec-net",
                                               "Posao"};
constexpr std::array<double, 5> kTypeShare = {0.45, 0.25, 0.15, 0.1, 0.05};

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

DateTime SampleLogStart() { return EncodeDate(1998, 1, 1); }
DateTime SampleLogEnd() { return EncodeDate(2007, 12, 31); }

std::string WriteSampleLog(const std::string& dir) {
  // A fixed seed makes every run write byte-identical files, so tests can rely on exact contents.
  std::mt19937 random(1998);
  std::uniform_real_distribution<double> unit(0, 1);
  std::discrete_distribution<int> type(kTypeShare.begin(), kTypeShare.end());
  std::array<LogRecord, kTypes.size()> names;
  // Each name is encoded once here and its length and bytes are copied into every record of that
  // type.
  for (std::size_t k = 0; k < kTypes.size(); ++k) names[k].SetNameUtf8(kTypes[k]);
  std::string log;
  std::string transfers;
  const double minute = 1.0 / 1440;
  for (DateTime day = SampleLogStart(); day <= SampleLogEnd(); day += 1) {
    // Truncating a value in [0, 5) gives 0 to 4 calls a day.
    const int calls = static_cast<int>(unit(random) * 5);
    // The first call's gap is measured from 7 to 9 hours into the day.
    double at = day + (7 + 2 * unit(random)) / 24;
    for (int c = 0; c < calls; ++c) {
      at += (1 + 4 * unit(random)) / 24 * (0.5 + unit(random));
      // The 70-minute margin exceeds the longest call of 57 minutes, so every call ends on the day
      // it started.
      if (at >= day + 1 - minute * 70) break;
      // Multiplying two uniform draws skews lengths toward the 2-minute minimum.
      const double length = (2 + 55 * unit(random) * unit(random)) * minute;
      const int t = type(random);
      LogRecord record;
      record.start = at;
      record.end = at + length;
      // For example, a 10-minute call costs 10 × 0.19 = 1.90, or 0.95 for type 4; the result is
      // rounded to cents.
      record.cost = std::round(length * 1440 * 0.19 * (t == 4 ? 0.5 : 1) * 100) / 100;
      // For example, 10 minutes gives 10 / 3 = 3 after truncation, plus 1, so 4 impulses.
      record.impulses = static_cast<std::int32_t>(length * 1440 / 3) + 1;
      record.nameLength = names[t].nameLength;
      record.nameBytes = names[t].nameBytes;
      const auto logBytes = EncodeLogRecord(record);
      log.append(reinterpret_cast<const char*>(logBytes.data()), logBytes.size());
      const auto received = static_cast<std::uint32_t>(length * 86400 * 4200 * (0.3 + unit(random)));
      const auto transferBytes = EncodeTransferRecord({at, received, received / 9, 52000});
      transfers.append(reinterpret_cast<const char*>(transferBytes.data()), transferBytes.size());
      // The next call's gap counts from this call's end, so calls never overlap.
      at = record.end;
    }
  }
  Write(dir + "/veza.dat", log);
  Write(dir + "/veza.stt", transfers);
  return dir + "/veza.dat";
}

}  // namespace tarimetar::testing
