/*
 * Generates a repeatable connection log and writes it as a data directory's log and transfer
 * files. GenerateLog draws every value from a linear congruential generator with a fixed seed, so
 * equal arguments always give equal records. WriteLog then concatenates the encoded records into
 * the two files.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "storage/connection_log.h"
#include "tests/storage/log_files.h"

// A realistic connection log for the consumption window's tests: evenings
// on line over some years, a few connection types (one with Croatian
// letters), a transfer record for most connections but not all.
namespace tarimetar::testing {

struct GeneratedLog {
  std::vector<LogRecord> records;
  std::vector<TransferRecord> transfers;
};

inline GeneratedLog GenerateLog(int firstYear, int years, int perMonth) {
  static const char* const kNames[] = {"Lokalni poziv", "Iskon Noćna", "HTnet 0664", "Vikend ISDN"};
  GeneratedLog log;
  std::uint32_t seed = 12345;
  const auto next = [&seed](std::uint32_t range) {
    // The seed is local to each call, so every call restarts the same sequence. The low eight bits
    // are dropped before the modulo.
    seed = seed * 1103515245U + 12345U;
    return (seed >> 8) % range;
  };
  for (int year = firstYear; year < firstYear + years; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int k = 0; k < perMonth; ++k) {
        // Spreads a month's connections over days 1 to 28. For example, perMonth 4 gives k*27/4 =
        // 0, 6, 13, 20, which are days 1, 7, 14 and 21.
        const int day = 1 + static_cast<int>((k * 27) / std::max(perMonth, 1)) % 28;
        // The start hour falls between 18 and 22; minute and second fall between 0 and 59.
        const DateTime start = EncodeDateTime(year, month, day, 18 + static_cast<int>(next(5)),
                                              static_cast<int>(next(60)), static_cast<int>(next(60)), 0);
        // Duration ranges from 1 minute up to just under 91 minutes.
        const double minutes = 1 + next(90) + next(60) / 60.0;
        // One impulse, plus one more per three whole minutes: 10.5 minutes gives 4 impulses,
        // costing 4 * 0.26 = 1.04. The end time adds the duration as a fraction of a day.
        const int impulses = 1 + static_cast<int>(minutes / 3);
        log.records.push_back(MakeLogRecord(start, start + minutes / (24 * 60), impulses * 0.26,
                                            impulses, kNames[next(4)]));
        // When the draw is 0, about one connection in ten, no transfer record is added.
        if (next(10) != 0) {
          log.transfers.push_back({start, 40000 + next(4000000), 5000 + next(400000),
                                   next(2) != 0 ? 53333U : 64000U});
        }
      }
    }
  }
  return log;
}

inline void WriteLog(const std::string& dataDir, const GeneratedLog& log) {
  std::string logBytes;
  for (const auto& record : log.records) logBytes += Encoded(record);
  WriteBytes(LogFilePath(dataDir), logBytes);
  std::string transferBytes;
  for (const auto& record : log.transfers) transferBytes += Encoded(record);
  WriteBytes(TransferFilePath(dataDir), transferBytes);
}

}  // namespace tarimetar::testing
