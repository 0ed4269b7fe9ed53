#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "domain/viewer/connection.h"

// The four kinds of statistics over a period: totals per connection type,
// per day of the week, per calendar day of the period and per hour of the
// day. Each bucket holds one accumulator per connection type.
//
// A connection is clipped to the period before it is counted (only its
// times; its amounts count whole), and the day and hour kinds split it at
// midnight and at full hours into pieces that share its money, impulses and
// bytes in proportion to their length.
namespace tarimetar {

// The figures of one connection type in one bucket.
struct PeriodTotals {
  char Name[24] = {};
  double Time = 0;  // days
  double Cost = 0;
  std::int32_t Impulses = 0;  // wraps like the 32-bit counter it is
  double Received = 0;
  double Sent = 0;
  std::uint32_t Count = 0;  // connections or pieces added

  std::string_view NameView() const { return Name; }
};

// The name list connections' NameId points into.
using ConnectionNames = std::span<const ConnectionName>;

// One accumulator per distinct name, in the order the names were first added.
class TotalsByConnections {
 public:
  TotalsByConnections() = default;
  virtual ~TotalsByConnections() = default;
  TotalsByConnections(const TotalsByConnections&) = default;
  TotalsByConnections& operator=(const TotalsByConnections&) = default;
  TotalsByConnections(TotalsByConnections&&) = default;
  TotalsByConnections& operator=(TotalsByConnections&&) = default;

  // Adds x to the accumulator of its name, names[x.NameId] (empty when the
  // id is outside the list).
  void Add(const ConnectionRecord& x, ConnectionNames names);
  // The accumulator whose name equals `name` byte for byte; nullptr for none
  // or for a null name.
  PeriodTotals* Find(const char* name);
  PeriodTotals* Find(std::string_view name);
  std::span<const PeriodTotals> Items() const { return items_; }
  bool Empty() const { return items_.empty(); }

 private:
  PeriodTotals& AccumulatorFor(std::uint32_t nameId, ConnectionNames names);
  const std::int32_t* ItemOfNameId(std::uint32_t id) const;
  void RememberNameId(std::uint32_t id, std::int32_t item);

  std::vector<PeriodTotals> items_;
  // Accumulator index by the connections' name ids (-1 = not seen yet):
  // small ids in a vector, the rare large ones in a map.
  std::vector<std::int32_t> denseItems_;
  std::unordered_map<std::uint32_t, std::int32_t> sparseItems_;
};

class StatisticsBase {
 public:
  StatisticsBase() = default;
  virtual ~StatisticsBase() = default;
  StatisticsBase(const StatisticsBase&) = delete;
  StatisticsBase& operator=(const StatisticsBase&) = delete;

  // Stores the period and empties the object.
  void SetPeriod(DateTime start, DateTime end);
  virtual void Reset() {}
  // The name list of the connections to be added; it must outlive the
  // adding. The container passes its own.
  void SetNames(ConnectionNames names) { names_ = names; }
  ConnectionNames Names() const { return names_; }

  DateTime PeriodStart() const { return periodStart_; }
  DateTime PeriodEnd() const { return periodEnd_; }

 protected:
  // False when x lies wholly outside the period; otherwise d is x with its
  // times limited to the period.
  bool Clip(const ConnectionRecord& x, ConnectionRecord& d) const;
  // nullptr = every accumulator of the bucket summed into Totals.
  PeriodTotals* GetFrom(TotalsByConnections& bucket, const char* name);

 private:
  DateTime periodStart_ = 0;
  DateTime periodEnd_ = 0;
  PeriodTotals totals_;
  ConnectionNames names_;
};

// A statistics kind over a vector of buckets.
class BucketStatistics : public StatisticsBase {
 public:
  explicit BucketStatistics(std::size_t bucketCount);
  void Reset() override;

  std::size_t BucketCount() const { return buckets_.size(); }
  const TotalsByConnections& Bucket(std::size_t index) const { return buckets_[index]; }
  // nullptr when the index names no bucket.
  PeriodTotals* Get(const char* name, int index);

 protected:
  // Adds a piece of d (its times and share) to a bucket; an index outside
  // the buckets adds nothing.
  void AddPiece(double index, const ConnectionRecord& d, DateTime from, DateTime to, double share);
  // Adds d whole to a bucket; an index outside the buckets adds nothing.
  void AddWhole(double index, const ConnectionRecord& d);
  // d whole to the bucket of its start, or split at the midnight it crosses.
  template <typename IndexOf>
  void AddSplitAtMidnight(const ConnectionRecord& d, IndexOf indexOf);

 private:
  TotalsByConnections* BucketAt(double index);

  std::vector<TotalsByConnections> buckets_;
};

class StatisticsByConnections : public StatisticsBase {
 public:
  void Reset() override;
  void Add(const ConnectionRecord* x);
  PeriodTotals* Get(const char* name);
  const TotalsByConnections& Bucket() const { return totals_; }

 private:
  TotalsByConnections totals_;
};

// Buckets 1..7 by weekday (Sunday first); bucket 0 stays empty.
class StatisticsByDays : public BucketStatistics {
 public:
  StatisticsByDays() : BucketStatistics(8) {}
  void Add(const ConnectionRecord* x);
};

// Bucket k holds day k of the period (0 = the period's first day); 40
// buckets, of which 0..32 can be filled and 0..31 are answered by Get.
class StatisticsByDaysPeriod : public BucketStatistics {
 public:
  StatisticsByDaysPeriod() : BucketStatistics(40) {}
  void Add(const ConnectionRecord* x);
  PeriodTotals* Get(const char* name, int index);
  // Whole part of t minus whole part of the period start.
  double DayIndex(DateTime t) const;
};

// Buckets 0..23 by hour of the day; bucket 24 stays empty.
class StatisticsByHours : public BucketStatistics {
 public:
  StatisticsByHours() : BucketStatistics(25) {}
  void Add(const ConnectionRecord* x);

 private:
  static double PieceCount(const ConnectionRecord& d);
  void AddHourPieces(const ConnectionRecord& d);
};

}  // namespace tarimetar
