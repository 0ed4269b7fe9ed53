#include "domain/viewer/connection_cont.h"

#include <algorithm>
#include <cmath>

namespace tarimetar {
namespace {

// Tells the busy indicator about a recomputation for as long as it lives.
class BusyScope {
 public:
  explicit BusyScope(const std::function<void(bool)>& indicator) : indicator_(indicator) {
    if (indicator_) indicator_(true);
  }
  ~BusyScope() {
    if (indicator_) indicator_(false);
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  const std::function<void(bool)>& indicator_;
};

}  // namespace

STRConnectionCont::STRConnectionCont() : now_(NowLocal) {}

STRConnectionCont::~STRConnectionCont() = default;

int STRConnectionCont::GetNameCount() const { return static_cast<int>(names_.size()); }

std::string STRConnectionCont::GetName(int index) const {
  if (index < 0 || index >= GetNameCount()) return {};
  return std::string(names_[static_cast<std::size_t>(index)].NameView());
}

DateTime STRConnectionCont::GetFirstStart() const {
  return connections_.empty() ? now_() : connections_.front().Start;
}

DateTime STRConnectionCont::GetLastEnd() const {
  return connections_.empty() ? now_() : connections_.back().End;
}

void STRConnectionCont::SetPeriod(DateTime start, DateTime end) {
  periodStart_ = start;
  periodEnd_ = end;
  const BusyScope busy(busyIndicator_);
  Recompute();
}

void STRConnectionCont::Recompute() {
  for (StatisticsBase* kind : {static_cast<StatisticsBase*>(&byConnections_),
                               static_cast<StatisticsBase*>(&byDays_),
                               static_cast<StatisticsBase*>(&byDaysPeriod_),
                               static_cast<StatisticsBase*>(&byHours_)}) {
    kind->SetPeriod(periodStart_, periodEnd_);
    kind->SetNames(names_);
  }
  // One pass: the four kinds share the period, so each connection is clipped
  // and cut at midnight once. Every accumulator still receives its figures
  // in connection order, as four separate passes would add them.
  const ConnectionRange range = GetPeriodRange();
  ClippedConnection clipped;
  MidnightPieces pieces;
  for (std::size_t i = range.first; i < range.last; ++i) {
    const ConnectionRecord& connection = connections_[i];
    if (!byConnections_.Clip(connection, clipped)) continue;
    if (clipped.CrossesMidnight()) pieces = SplitAtMidnight(clipped);
    byConnections_.AddClipped(clipped);
    byDays_.AddClipped(clipped, pieces);
    byDaysPeriod_.AddClipped(connection, clipped, pieces);
    byHours_.AddClipped(clipped);
  }
}

// The list is ordered by start, and no connection lasts longer than the
// longest one loaded: whatever starts more than that before the period
// start (plus a day, against rounding) ends before it, so the scan for the
// first connection that ends after the period start begins there.
ConnectionRange STRConnectionCont::GetPeriodRange() const {
  const auto begin = connections_.begin();
  const auto end = connections_.end();
  const double margin = longestConnection_ + 1 + std::fabs(periodStart_) * 1e-12;
  auto first = std::lower_bound(begin, end, periodStart_ - margin,
                                [](const ConnectionRecord& c, DateTime t) { return c.Start < t; });
  first = std::find_if(first, end, [this](const ConnectionRecord& c) { return c.End > periodStart_; });
  const auto last = std::upper_bound(begin, end, periodEnd_,
                                     [](DateTime t, const ConnectionRecord& c) { return t < c.Start; });
  ConnectionRange range;
  range.first = static_cast<std::size_t>(first - begin);
  // An end before the start yields an empty range, never a reversed one.
  range.last = std::max(range.first, static_cast<std::size_t>(last - begin));
  return range;
}

PeriodTotals* STRConnectionCont::GetByConnections(const char* name) {
  return byConnections_.Get(name);
}

PeriodTotals* STRConnectionCont::GetByDays(const char* name, int weekday) {
  return byDays_.Get(name, weekday);
}

PeriodTotals* STRConnectionCont::GetByDaysPeriod(const char* name, int day) {
  return byDaysPeriod_.Get(name, day);
}

PeriodTotals* STRConnectionCont::GetByHours(const char* name, int hour) {
  return byHours_.Get(name, hour);
}

void STRConnectionCont::SetBusyIndicator(std::function<void(bool)> indicator) {
  busyIndicator_ = std::move(indicator);
}

void STRConnectionCont::SetClock(std::function<DateTime()> now) {
  now_ = now ? std::move(now) : std::function<DateTime()>(NowLocal);
}

std::size_t STRConnectionCont::MemoryBytes() const {
  return connections_.capacity() * sizeof(ConnectionRecord) + names_.capacity() * sizeof(ConnectionName);
}

}  // namespace tarimetar
