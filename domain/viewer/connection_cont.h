#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "domain/viewer/connection.h"
#include "domain/viewer/statistics.h"

// The statistics viewer's model of the connection log: the connections
// ascending by start (log order among equal starts), the sorted list of
// their distinct type names, and the four statistics of the current period.
namespace tarimetar {

struct LogRecord;
struct TransferRecord;

// Connections whose "Received" is above this are dropped when loading.
inline constexpr std::uint32_t kMaxTransferReceived = 0x7FFFFFF8;  // 2147483640

// Positions in the connection list: [first, last).
struct ConnectionRange {
  std::size_t first = 0;
  std::size_t last = 0;
};

class STRConnectionCont {
 public:
  STRConnectionCont();
  virtual ~STRConnectionCont();
  STRConnectionCont(const STRConnectionCont&) = delete;
  STRConnectionCont& operator=(const STRConnectionCont&) = delete;

  // Reads the log and the transfer file, each under a shared lock; a file
  // that is missing, cannot be opened or stays locked by a writer is skipped
  // (the log's previous connections then stay). Connections of zero or
  // negative length, or with at least maxHours / 24 whole days, are left
  // out. False for an empty log name, maxHours not above 0, a log of size 0
  // or not a multiple of 52 bytes (nothing changes), or a transfer file of
  // size 0 or not a multiple of 20 bytes (connections loaded without bytes).
  // Connections whose transfer record gives more than kMaxTransferReceived
  // bytes received are dropped; their names stay listed. The statistics are
  // recomputed only by the next SetPeriod.
  bool Load(const std::string& logFile, const std::string& transferFile, double maxHours);

  int GetNameCount() const;
  // The name's Windows-1250 bytes; empty for an index out of range.
  std::string GetName(int index) const;
  // Start of the first connection, End of the last one (the one starting
  // last); now when there is none.
  DateTime GetFirstStart() const;
  DateTime GetLastEnd() const;

  // Stores the period (start not after end) and recomputes the statistics.
  void SetPeriod(DateTime start, DateTime end);
  // From the first connection that ends after the period start to just past
  // the last one that starts no later than the period end.
  ConnectionRange GetPeriodRange() const;
  DateTime PeriodStart() const { return periodStart_; }
  DateTime PeriodEnd() const { return periodEnd_; }

  // The accumulator of a type (nullptr = all types summed) in a bucket, or
  // nullptr. Valid until the next Load or SetPeriod.
  PeriodTotals* GetByConnections(const char* name);
  PeriodTotals* GetByDays(const char* name, int weekday);    // 1..7
  PeriodTotals* GetByDaysPeriod(const char* name, int day);  // 0..31
  PeriodTotals* GetByHours(const char* name, int hour);      // 0..23

  // The loaded connections, read-only; a record's name is
  // GetName(static_cast<int>(record.NameId)).
  std::span<const ConnectionRecord> Connections() const { return connections_; }
  std::span<const ConnectionName> Names() const { return names_; }
  const StatisticsByConnections& ByConnections() const { return byConnections_; }
  const StatisticsByDays& ByDays() const { return byDays_; }
  const StatisticsByDaysPeriod& ByDaysPeriod() const { return byDaysPeriod_; }
  const StatisticsByHours& ByHours() const { return byHours_; }

  // Called with true before and false after a recomputation, for a busy
  // cursor.
  void SetBusyIndicator(std::function<void(bool busy)> indicator);
  // How long Load waits for a writer's lock before skipping a file.
  void SetLockPatience(std::chrono::milliseconds patience) { lockPatience_ = patience; }
  // The current local date-time, for an empty container.
  void SetClock(std::function<DateTime()> now);

  // Bytes held by the connection and name lists.
  std::size_t MemoryBytes() const;

 private:
  bool LoadConnections(const std::string& logFile, double limitDays);
  void MergeTransfers(std::span<const TransferRecord> records);
  void Recompute();

  std::vector<ConnectionRecord> connections_;
  std::vector<ConnectionName> names_;
  double longestConnection_ = 0;  // days, for finding the period range
  DateTime periodStart_ = 0;
  DateTime periodEnd_ = 0;
  StatisticsByConnections byConnections_;
  StatisticsByDays byDays_;
  StatisticsByDaysPeriod byDaysPeriod_;
  StatisticsByHours byHours_;
  std::function<void(bool)> busyIndicator_;
  std::function<DateTime()> now_;
  std::chrono::milliseconds lockPatience_{500};
};

}  // namespace tarimetar
