#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "storage/connection_log.h"

// Synthetic connection logs for the benchmarks: connections one after
// another from 1 January 2000 over ten years, four in five of 1 to 12
// minutes and the rest up to an hour (so many cross a full hour and some
// midnight), 12 connection types, a transfer record each, written in the
// order the counter appends them.
namespace tarimetar::bench {

struct SyntheticFiles {
  std::string log;        // the bytes of veza.dat
  std::string transfers;  // the bytes of veza.stt
};

// Nearly sorted: about 0.5 % of the connections stand out of place (moved
// up to a few thousand records away, as a clock set back or a joined log
// leaves them), about 0.1 % share the start of the one before, about 0.1 %
// last zero time.
inline SyntheticFiles MakeSyntheticLog(std::size_t count, bool nearlySorted) {
  std::mt19937_64 random(count);
  std::uniform_real_distribution<double> unit(0, 1);
  const double minute = 1.0 / 1440;
  const double slot = 10 * 365.25 / static_cast<double>(count);
  const double meanGap = std::max(slot - 12.4 * minute, minute / 10);
  std::exponential_distribution<double> gap(1 / meanGap);
  std::vector<LogRecord> names(12);
  for (std::size_t k = 0; k < names.size(); ++k) {
    names[k].SetNameUtf8((k % 4 == 0 ? "Čakovec " : "Tip ") + std::to_string(k));
  }
  std::vector<LogRecord> log(count);
  std::vector<TransferRecord> transfers(count);
  DateTime start = EncodeDate(2000, 1, 1);
  for (std::size_t i = 0; i < count; ++i) {
    const double length =
        (unit(random) < 0.8 ? 1 + 11 * unit(random) : 12 + 48 * unit(random)) * minute;
    LogRecord& record = log[i];
    record.start = nearlySorted && i > 0 && unit(random) < 0.001 ? log[i - 1].start : start;
    record.end = nearlySorted && unit(random) < 0.001 ? record.start : record.start + length;
    record.cost = length * 1440 * 0.19;
    record.impulses = static_cast<std::int32_t>(length * 1440 / 3) + 1;
    record.nameLength = names[i % names.size()].nameLength;
    record.nameBytes = names[i % names.size()].nameBytes;
    const auto received = static_cast<std::uint32_t>(length * 1440 * 60 * 4000 * unit(random));
    transfers[i] = {record.start, received, received / 8, 49333};
    start = record.start + length + gap(random);
  }
  if (nearlySorted) {
    // Each swap displaces two records, together with their transfer records.
    for (std::size_t k = 0; k < count / 400; ++k) {
      const std::size_t i = static_cast<std::size_t>(unit(random) * static_cast<double>(count));
      const std::size_t j = std::min(count - 1, i + 1 + static_cast<std::size_t>(unit(random) * 3000));
      std::swap(log[i], log[j]);
      std::swap(transfers[i], transfers[j]);
    }
  }
  SyntheticFiles files;
  files.log.reserve(count * kLogRecordSize);
  files.transfers.reserve(count * kTransferRecordSize);
  for (std::size_t i = 0; i < count; ++i) {
    const auto logBytes = EncodeLogRecord(log[i]);
    files.log.append(reinterpret_cast<const char*>(logBytes.data()), logBytes.size());
    const auto transferBytes = EncodeTransferRecord(transfers[i]);
    files.transfers.append(reinterpret_cast<const char*>(transferBytes.data()), transferBytes.size());
  }
  return files;
}

}  // namespace tarimetar::bench
