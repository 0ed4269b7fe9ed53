#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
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

// A connection limited to the period, with the whole days and clock hours
// of its ends worked out once for all four kinds.
struct ClippedConnection {
  ConnectionRecord d;
  double startDay = 0;
  double endDay = 0;
  int startHour = 0;
  int endHour = 0;

  bool CrossesMidnight() const { return startDay != endDay; }
};

// A clipped connection cut at the midnight it crosses; the two pieces share
// its amounts in proportion to their length.
struct MidnightPieces {
  ConnectionRecord before;
  ConnectionRecord after;
};
MidnightPieces SplitAtMidnight(const ClippedConnection& c);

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
  void Add(const ConnectionRecord& x, ConnectionNames names) {
    const bool known = x.NameId < denseItems_.size() && denseItems_[x.NameId] >= 0;
    Accumulate(known ? items_[static_cast<std::size_t>(denseItems_[x.NameId])]
                     : AccumulatorFor(x.NameId, names),
               x);
  }
  // The accumulator whose name equals `name` byte for byte; nullptr for none
  // or for a null name.
  PeriodTotals* Find(const char* name);
  PeriodTotals* Find(std::string_view name);
  std::span<const PeriodTotals> Items() const { return items_; }
  bool Empty() const { return items_.empty(); }

 private:
  static void Accumulate(PeriodTotals& e, const ConnectionRecord& x) {
    e.Time += x.End - x.Start;
    e.Cost += x.Cost;
    // Impulses wrap like the 32-bit counter they come from.
    e.Impulses = static_cast<std::int32_t>(static_cast<std::uint32_t>(e.Impulses) +
                                           static_cast<std::uint32_t>(x.Impulses));
    e.Received += x.Received;
    e.Sent += x.Sent;
    ++e.Count;
  }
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

  // False when x lies wholly outside the period; otherwise c is x with its
  // times limited to the period. Kinds sharing a period can share c.
  bool Clip(const ConnectionRecord& x, ClippedConnection& c) const;

 protected:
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
  // Adds d, a whole connection or a piece, to a bucket; an index outside
  // the buckets adds nothing.
  void AddWhole(double index, const ConnectionRecord& d) {
    if (TotalsByConnections* bucket = BucketAt(index)) bucket->Add(d, Names());
  }
  // c whole to the bucket of its start, or its pieces to the buckets of
  // their days when it crosses midnight.
  template <typename IndexOf>
  void AddSplitAtMidnight(const ClippedConnection& c, const MidnightPieces& pieces,
                          IndexOf indexOf) {
    if (!c.CrossesMidnight()) {
      AddWhole(indexOf(c.d.Start, c.startDay), c.d);
      return;
    }
    AddWhole(indexOf(c.d.Start, c.startDay), pieces.before);
    AddWhole(indexOf(c.d.End, c.endDay), pieces.after);
  }

 private:
  TotalsByConnections* BucketAt(double index) {
    if (!(index >= 0 && index < static_cast<double>(buckets_.size()))) return nullptr;
    return &buckets_[static_cast<std::size_t>(index)];
  }

  std::vector<TotalsByConnections> buckets_;
};

class StatisticsByConnections : public StatisticsBase {
 public:
  void Reset() override;
  void Add(const ConnectionRecord* x);
  void AddClipped(const ClippedConnection& c) { totals_.Add(c.d, Names()); }
  PeriodTotals* Get(const char* name);
  const TotalsByConnections& Bucket() const { return totals_; }

 private:
  TotalsByConnections totals_;
};

// Buckets 1..7 by weekday (Sunday first); bucket 0 stays empty.
class StatisticsByDays : public BucketStatistics {
 public:
  StatisticsByDays() : BucketStatistics(8) {}
  void Reset() override;
  void Add(const ConnectionRecord* x);
  // c clipped to this period; pieces is SplitAtMidnight(c) when c crosses
  // midnight.
  void AddClipped(const ClippedConnection& c, const MidnightPieces& pieces);

 private:
  double lastDay_ = std::numeric_limits<double>::quiet_NaN();  // whole day
  int lastWeekday_ = 0;
};

// Bucket k holds day k of the period (0 = the period's first day); 40
// buckets, of which 0..32 can be filled and 0..31 are answered by Get.
class StatisticsByDaysPeriod : public BucketStatistics {
 public:
  StatisticsByDaysPeriod() : BucketStatistics(40) {}
  void Reset() override;
  void Add(const ConnectionRecord* x);
  // As StatisticsByDays::AddClipped; x is the connection c was clipped from.
  void AddClipped(const ConnectionRecord& x, const ClippedConnection& c,
                  const MidnightPieces& pieces);
  PeriodTotals* Get(const char* name, int index);
  // Whole part of t minus whole part of the period start.
  double DayIndex(DateTime t) const;

 private:
  double firstDay_ = 0;  // whole part of the period start
};

// Buckets 0..23 by hour of the day; bucket 24 stays empty.
class StatisticsByHours : public BucketStatistics {
 public:
  StatisticsByHours() : BucketStatistics(25) {}
  void Add(const ConnectionRecord* x);
  // c clipped to this period.
  void AddClipped(const ClippedConnection& c);

 private:
  static double PieceCount(const ClippedConnection& c);
  void AddHourPieces(const ClippedConnection& c);
};

}  // namespace tarimetar
