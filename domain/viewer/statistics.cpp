#include "domain/viewer/statistics.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "common/datetime.h"

namespace tarimetar {
namespace {

constexpr double kHour = 1.0 / 24;
// Connections are split at the exact hour and day boundaries of the stored
// values, not at the clock's rounded ones.
//
// The per-connection loop runs these millions of times on a large log, so
// they are inlined here; they answer what Trunc and HourOf answer with
// TimeRounding::Truncate.
inline double WholeDays(double t) { return std::trunc(t); }

// The fraction of a finite t times 24 lies within -24..24, where the
// conversion to int truncates exactly as trunc would.
inline int ClockHour(DateTime t) {
  const double product = (t - std::trunc(t)) * 24;
  return std::isfinite(product) ? static_cast<int>(product) : -1;
}

// The weekday of a whole day number; the caller keeps the last one, as it
// changes at most once a connection.
inline int WeekdayOfDay(double day) { return DayOfWeek(day, TimeRounding::Truncate); }

// Truncation toward zero into a 32-bit field. Values beyond the field (a
// share a hair above 1 of a figure near the limit) saturate instead of
// wrapping; NaN gives 0.
template <typename Int>
Int TruncInto(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLowest = static_cast<double>(std::numeric_limits<Int>::lowest());
  constexpr double kHighest = static_cast<double>(std::numeric_limits<Int>::max());
  if (value <= kLowest) return std::numeric_limits<Int>::lowest();
  if (value >= kHighest) return std::numeric_limits<Int>::max();
  return static_cast<Int>(value);
}

std::int32_t WrappingSum(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// A piece of d from `from` to `to` carrying `share` of d's amounts.
ConnectionRecord MakePiece(const ConnectionRecord& d, DateTime from, DateTime to, double share) {
  ConnectionRecord piece = d;
  piece.Start = from;
  piece.End = to;
  piece.Cost = d.Cost * share;
  piece.Impulses = TruncInto<std::int32_t>(static_cast<double>(d.Impulses) * share);
  piece.Received = TruncInto<std::uint32_t>(static_cast<double>(d.Received) * share);
  piece.Sent = TruncInto<std::uint32_t>(static_cast<double>(d.Sent) * share);
  return piece;
}

// Names seen with an id below this are looked up in a plain vector.
constexpr std::uint32_t kDenseNameIds = 4096;

}  // namespace

// --- TotalsByConnections ---------------------------------------------------

PeriodTotals* TotalsByConnections::Find(const char* name) {
  return name != nullptr ? Find(std::string_view(name)) : nullptr;
}

PeriodTotals* TotalsByConnections::Find(std::string_view name) {
  for (PeriodTotals& e : items_) {
    if (e.NameView() == name) return &e;
  }
  return nullptr;
}

// Found through the name id once the id has been seen; a new id looks for
// its name first, so ids outside the list (all named "") share one
// accumulator.
PeriodTotals& TotalsByConnections::AccumulatorFor(std::uint32_t nameId, ConnectionNames names) {
  if (const std::int32_t* item = ItemOfNameId(nameId)) {
    return items_[static_cast<std::size_t>(*item)];
  }
  const std::string_view name = nameId < names.size() ? names[nameId].NameView() : std::string_view();
  PeriodTotals* e = Find(name);
  if (e == nullptr) {
    e = &items_.emplace_back();
    CopyName(e->Name, sizeof e->Name, name);
  }
  RememberNameId(nameId, static_cast<std::int32_t>(e - items_.data()));
  return *e;
}

const std::int32_t* TotalsByConnections::ItemOfNameId(std::uint32_t id) const {
  if (id < kDenseNameIds) {
    return id < denseItems_.size() && denseItems_[id] >= 0 ? &denseItems_[id] : nullptr;
  }
  const auto found = sparseItems_.find(id);
  return found != sparseItems_.end() ? &found->second : nullptr;
}

void TotalsByConnections::RememberNameId(std::uint32_t id, std::int32_t item) {
  if (id < kDenseNameIds) {
    if (denseItems_.size() <= id) denseItems_.resize(id + 1, -1);
    denseItems_[id] = item;
  } else {
    sparseItems_[id] = item;
  }
}

// --- StatisticsBase ----------------------------------------------------------

void StatisticsBase::SetPeriod(DateTime start, DateTime end) {
  periodStart_ = start;
  periodEnd_ = end;
  Reset();
}

bool StatisticsBase::Clip(const ConnectionRecord& x, ClippedConnection& c) const {
  if (x.Start > periodEnd_ || x.End < periodStart_) return false;
  ConnectionRecord& d = c.d;
  d = x;
  if (d.Start < periodStart_) d.Start = periodStart_;
  if (d.End > periodEnd_) d.End = periodEnd_;
  c.startDay = WholeDays(d.Start);
  c.endDay = WholeDays(d.End);
  c.startHour = ClockHour(d.Start);
  c.endHour = ClockHour(d.End);
  return true;
}

PeriodTotals* StatisticsBase::GetFrom(TotalsByConnections& bucket, const char* name) {
  if (name != nullptr) return bucket.Find(name);
  totals_ = PeriodTotals{};
  for (const PeriodTotals& e : bucket.Items()) {
    totals_.Time += e.Time;
    totals_.Cost += e.Cost;
    totals_.Impulses = WrappingSum(totals_.Impulses, e.Impulses);
    totals_.Received += e.Received;
    totals_.Sent += e.Sent;
    totals_.Count += e.Count;
  }
  return &totals_;
}

// --- Buckets -----------------------------------------------------------------

BucketStatistics::BucketStatistics(std::size_t bucketCount) : buckets_(bucketCount) {}

void BucketStatistics::Reset() {
  const std::size_t count = buckets_.size();
  buckets_.clear();
  buckets_.resize(count);
}

PeriodTotals* BucketStatistics::Get(const char* name, int index) {
  TotalsByConnections* bucket = BucketAt(index);
  return bucket != nullptr ? GetFrom(*bucket, name) : nullptr;
}

// Connections are shorter than a day, so a clipped one crosses at most one
// midnight: the whole part of its end.
MidnightPieces SplitAtMidnight(const ClippedConnection& c) {
  const ConnectionRecord& d = c.d;
  const double length = d.End - d.Start;
  const DateTime midnight = c.endDay;
  return {MakePiece(d, d.Start, midnight, (midnight - d.Start) / length),
          MakePiece(d, midnight, d.End, (d.End - midnight) / length)};
}

// --- The four kinds ------------------------------------------------------------

void StatisticsByConnections::Reset() { totals_ = TotalsByConnections(); }

void StatisticsByConnections::Add(const ConnectionRecord* x) {
  ClippedConnection c;
  if (x != nullptr && Clip(*x, c)) AddClipped(c);
}

PeriodTotals* StatisticsByConnections::Get(const char* name) { return GetFrom(totals_, name); }

namespace {

// The pieces of a connection crossing midnight, or none.
MidnightPieces PiecesOf(const ClippedConnection& c) {
  return c.CrossesMidnight() ? SplitAtMidnight(c) : MidnightPieces{};
}

}  // namespace

void StatisticsByDays::Add(const ConnectionRecord* x) {
  ClippedConnection c;
  if (x != nullptr && Clip(*x, c)) AddClipped(c, PiecesOf(c));
}

void StatisticsByDays::Reset() {
  BucketStatistics::Reset();
  lastDay_ = std::numeric_limits<double>::quiet_NaN();
}

// Connections come by start, many a day, so the weekday of the last start
// day is kept.
void StatisticsByDays::AddClipped(const ClippedConnection& c, const MidnightPieces& pieces) {
  if (!(c.startDay == lastDay_)) {
    lastDay_ = c.startDay;
    lastWeekday_ = WeekdayOfDay(c.startDay);
  }
  AddSplitAtMidnight(c, pieces, [this](DateTime, double day) {
    return static_cast<double>(day == lastDay_ ? lastWeekday_ : WeekdayOfDay(day));
  });
}

void StatisticsByDaysPeriod::Reset() {
  BucketStatistics::Reset();
  firstDay_ = WholeDays(PeriodStart());
}

double StatisticsByDaysPeriod::DayIndex(DateTime t) const { return WholeDays(t) - firstDay_; }

void StatisticsByDaysPeriod::Add(const ConnectionRecord* x) {
  ClippedConnection c;
  if (x != nullptr && Clip(*x, c)) AddClipped(*x, c, PiecesOf(c));
}

// Connections starting more than 31 days into the period are left out.
void StatisticsByDaysPeriod::AddClipped(const ConnectionRecord& x, const ClippedConnection& c,
                                        const MidnightPieces& pieces) {
  if (DayIndex(x.Start) > 31) return;
  AddSplitAtMidnight(c, pieces, [this](DateTime, double day) { return day - firstDay_; });
}

PeriodTotals* StatisticsByDaysPeriod::Get(const char* name, int index) {
  return index > 31 ? nullptr : BucketStatistics::Get(name, index);
}

void StatisticsByHours::Add(const ConnectionRecord* x) {
  ClippedConnection c;
  if (x != nullptr && Clip(*x, c)) AddClipped(c);
}

void StatisticsByHours::AddClipped(const ClippedConnection& c) {
  if (!c.CrossesMidnight() && c.startHour == c.endHour) {
    AddWhole(c.startHour, c.d);
    return;
  }
  AddHourPieces(c);
}

// How many hour pieces d is cut into. A connection that crosses midnight is
// cut into every clock hour it touches, also when it lasts more than 22
// hours and ends in, or just before, the clock hour it began in.
double StatisticsByHours::PieceCount(const ClippedConnection& c) {
  double n = c.endHour - c.startHour + 1;
  const double midnightsCrossed = c.endDay - c.startDay;
  if (midnightsCrossed >= 1) return n + 24 * midnightsCrossed;
  return n < 0 ? n + 24 : n;
}

// Piece i goes to hour bucket HourOf(start) + i (modulo 24): the first from
// the start to the next full hour, the last from the last full hour to the
// end, the ones between whole clock hours. With one piece, both the first
// and the last are added.
//
// The full hours are counted from the clock hours HourOf gives, so a start
// or end stored a hair below a full hour, which HourOf puts in the hour
// before, also ends or begins its piece there. (Taken from start * 24
// instead, such a start would get a first piece reaching a whole hour past
// its connection's end.)
void StatisticsByHours::AddHourPieces(const ClippedConnection& c) {
  const ConnectionRecord& d = c.d;
  const double length = d.End - d.Start;
  const double startHour = c.startHour;
  const double firstClockHour = c.startDay * 24 + startHour;
  const double lastClockHour = c.endDay * 24 + c.endHour;
  const double n = PieceCount(c);
  for (double i = 0; i < n; ++i) {
    // The hour of the day piece i falls in; the remainder only past midnight.
    double bucket = startHour + i;
    if (bucket >= 24) bucket = std::fmod(bucket, 24.0);
    if (i == 0) {
      const DateTime next = (firstClockHour + 1) / 24;
      AddWhole(bucket, MakePiece(d, d.Start, next, (next - d.Start) / length));
    }
    if (i > 0 && i < n - 1) {
      const DateTime hourStart = (firstClockHour + i) / 24;
      AddWhole(bucket, MakePiece(d, hourStart, hourStart + kHour, kHour / length));
    }
    if (i == n - 1) {
      const DateTime lastFull = lastClockHour / 24;
      AddWhole(bucket, MakePiece(d, lastFull, d.End, (d.End - lastFull) / length));
    }
  }
}

}  // namespace tarimetar
