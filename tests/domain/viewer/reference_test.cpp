// A randomised log loaded and aggregated by the container must agree, field
// for field and bit for bit, with a slow and plain reading of the same rules
// written here: insertion sort, linear searches, one accumulator list per
// bucket, and the calendar from std::chrono.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "tests/domain/viewer/viewer_logs.h"
#include "domain/viewer/connection_cont.h"

namespace tarimetar {
namespace {

using testing::At;

struct RefConnection {
  double start, end, cost;
  std::int32_t impulses;
  std::string name;
  std::uint32_t received = 0, sent = 0, speed = 0;
};

struct RefAccumulator {
  std::string name;
  double time = 0, cost = 0;
  std::int64_t impulses = 0;
  double received = 0, sent = 0;
  std::uint32_t count = 0;
};

using RefBuckets = std::vector<std::vector<RefAccumulator>>;

bool UnsignedLess(const std::string& a, const std::string& b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

struct Reference {
  std::vector<RefConnection> connections;
  std::vector<std::string> names;

  Reference(const std::vector<LogRecord>& log, const std::vector<TransferRecord>& transfers) {
    for (const LogRecord& r : log) {
      // Only records whose length is above zero and under one whole day pass, because trunc(end -
      // start) < 1. A 26-hour record (about 1.08 days), a zero-length record and a negative one
      // are all dropped.
      if (r.end > r.start && std::trunc(r.end - r.start) < 1) {
        const std::string name(r.Name());
        // If the name holds no NUL, find returns npos and substr keeps the whole string.
        connections.push_back(
            {r.start, r.end, r.cost, r.impulses, name.substr(0, name.find('\0'))});
      }
    }
    // Insertion sort by start that swaps only while the earlier start is strictly greater, so
    // records with equal starts keep their log order.
    for (std::size_t i = 1; i < connections.size(); ++i) {
      for (std::size_t j = i; j > 0 && connections[j - 1].start > connections[j].start; --j) {
        std::swap(connections[j - 1], connections[j]);
      }
    }
    // Names are gathered once each, in first-seen order, and only then sorted. This happens before
    // the erase below, so a name stays listed even if all its connections are later dropped.
    for (const RefConnection& c : connections) {
      bool seen = false;
      for (const std::string& n : names) seen = seen || n == c.name;
      if (!seen) names.push_back(c.name);
    }
    std::sort(names.begin(), names.end(), UnsignedLess);
    // The first transfer record in file order whose start equals the connection's start exactly
    // wins. Later duplicates are ignored, and connections with no match keep zero transfer fields.
    for (RefConnection& c : connections) {
      for (const TransferRecord& t : transfers) {
        if (t.start == c.start) {
          c.received = t.received;
          c.sent = t.sent;
          c.speed = t.speed;
          break;
        }
      }
    }
    // A connection matched to a received count above 2147483640 is removed entirely, such as one
    // matched to 4294967295.
    std::erase_if(connections, [](const RefConnection& c) { return c.received > 2147483640U; });
  }

  // Returns the half-open index range [first, last). first is the first connection, in start
  // order, that ends after from. last is the first one at or after first that starts after to.
  // Either one stays at size() when no connection qualifies, so an empty match gives {size, size}.
  ConnectionRange Range(double from, double to) const {
    ConnectionRange range{connections.size(), connections.size()};
    for (std::size_t i = 0; i < connections.size(); ++i) {
      if (connections[i].end > from) {
        range.first = i;
        break;
      }
    }
    for (std::size_t i = range.first; i < connections.size(); ++i) {
      if (connections[i].start > to) {
        range.last = i;
        break;
      }
    }
    return range;
  }
};

// Looks up the name linearly and appends an accumulator when the name is missing. A bucket's names
// therefore appear in the order of their first pieces. Each call adds one to count, even for a
// zero-length piece.
void AddTo(std::vector<RefAccumulator>& bucket, const RefConnection& piece) {
  RefAccumulator* found = nullptr;
  for (RefAccumulator& a : bucket) {
    if (a.name == piece.name) found = &a;
  }
  if (found == nullptr) found = &bucket.emplace_back(RefAccumulator{piece.name});
  found->time += piece.end - piece.start;
  found->cost += piece.cost;
  found->impulses += piece.impulses;
  found->received += piece.received;
  found->sent += piece.sent;
  found->count += 1;
}

// Copies name and speed and sets new bounds. cost scales exactly, while impulses, received and
// sent are scaled and truncated toward zero, so pieces can sum to less than the whole. For
// example, 9 impulses in two halves give 4 and 4.
RefConnection Piece(const RefConnection& d, double from, double to, double share) {
  RefConnection p = d;
  p.start = from;
  p.end = to;
  p.cost = d.cost * share;
  p.impulses = static_cast<std::int32_t>(std::trunc(d.impulses * share));
  p.received = static_cast<std::uint32_t>(std::trunc(d.received * share));
  p.sent = static_cast<std::uint32_t>(std::trunc(d.sent * share));
  return p;
}

int Weekday(double t) {
  using namespace std::chrono;
  // Day 0 is 1899-12-30 and the day number is truncated toward zero, so t = -0.5 falls on day 0
  // like t = 0.
  const sys_days day = sys_days{year{1899} / 12 / 30} + days{static_cast<long>(std::trunc(t))};
  // c_encoding gives Sunday as 0, so the result runs from 1 for Sunday to 7 for Saturday. Day 0
  // gives 7.
  return static_cast<int>(weekday{day}.c_encoding()) + 1;
}

// The fraction of the day times 24, truncated. For example, 10:30 is 0.4375 of a day, which gives
// 10.5 and then hour 10.
int Hour(double t) { return static_cast<int>((t - std::trunc(t)) * 24); }

struct RefStatistics {
  // Bucket counts match the container's: one total, weekdays 1 to 7 (index 0 unused), days of the
  // period 0 to 32 with room to spare, and hours 0 to 23.
  RefBuckets byConnections = RefBuckets(1), byDays = RefBuckets(8), byDaysPeriod = RefBuckets(40),
             byHours = RefBuckets(25);

  RefStatistics(const Reference& ref, double from, double to) {
    const ConnectionRange range = ref.Range(from, to);
    for (std::size_t i = range.first; i < range.last; ++i) {
      const RefConnection& x = ref.connections[i];
      // A connection ending exactly at from is kept and adds a zero-length piece. Clipping changes
      // only the bounds: cost and the counters stay whole.
      if (x.start > to || x.end < from) continue;
      RefConnection d = x;
      d.start = std::max(d.start, from);
      d.end = std::min(d.end, to);
      AddTo(byConnections[0], d);
      SplitAtMidnight(byDays, d, [](double t) { return Weekday(t); });
      // Counts calendar days from the day of from, so any time on that first day is 0.
      const auto dayIndex = [&](double t) {
        return static_cast<int>(std::trunc(t) - std::trunc(from));
      };
      // The 31-day limit is tested on the unclipped start. A connection starting on day 31 still
      // puts its after-midnight piece into bucket 32.
      if (dayIndex(x.start) <= 31) SplitAtMidnight(byDaysPeriod, d, dayIndex);
      SplitIntoHours(d);
    }
  }

  template <typename IndexOf>
  static void SplitAtMidnight(RefBuckets& buckets, const RefConnection& d, IndexOf indexOf) {
    // Connections here are shorter than a day, so they cross at most the midnight at the start of
    // their end day.
    const double midnight = std::trunc(d.end);
    if (std::trunc(d.start) == midnight) return AddTo(buckets[indexOf(d.start)], d);
    const double length = d.end - d.start;
    // Shares follow time. For example, 23:40 to 00:20 splits 0.5 and 0.5, so cost 4 gives 2 and 2.
    // An end exactly at midnight leaves a zero-length piece in the next day's bucket.
    AddTo(buckets[indexOf(d.start)], Piece(d, d.start, midnight, (midnight - d.start) / length));
    AddTo(buckets[indexOf(d.end)], Piece(d, midnight, d.end, (d.end - midnight) / length));
  }

  // Every clock hour the connection touches, the first and the last partly.
  // Clock hours are numbered from 1899-12-30 00:00 by the day and Hour().
  void SplitIntoHours(const RefConnection& d) {
    const double firstHour = std::trunc(d.start) * 24 + Hour(d.start);
    const double lastHour = std::trunc(d.end) * 24 + Hour(d.end);
    if (firstHour == lastHour) return AddTo(byHours[Hour(d.start)], d);
    // Counts the hours touched, both ends included, so an end exactly on the hour adds a
    // zero-length last piece to that hour.
    const int n = static_cast<int>(lastHour - firstHour) + 1;
    const double length = d.end - d.start;
    for (int i = 0; i < n; ++i) {
      // The index wraps modulo 24, so a connection over 22 hours ending in its starting clock hour
      // adds two pieces to that bucket.
      auto& bucket = byHours[(Hour(d.start) + i) % 24];
      if (i == 0) {
        // next is the end of the first clock hour, in days.
        const double next = (firstHour + 1) / 24;
        AddTo(bucket, Piece(d, d.start, next, (next - d.start) / length));
      }
      // With n == 2 only the first and last branches run, and middle hours each take a share of
      // (1/24) / length.
      if (i > 0 && i < n - 1) {
        const double hour = (firstHour + i) / 24;
        AddTo(bucket, Piece(d, hour, hour + 1.0 / 24, (1.0 / 24) / length));
      }
      if (i == n - 1) {
        const double last = lastHour / 24;
        AddTo(bucket, Piece(d, last, d.end, (d.end - last) / length));
      }
    }
  }
};

void ExpectSameBucket(const TotalsByConnections& actual,
                      const std::vector<RefAccumulator>& expected) {
  // Doubles are compared exactly, and names must match in order. An ASSERT failure here returns
  // only from this helper.
  ASSERT_EQ(actual.Items().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const PeriodTotals& a = actual.Items()[i];
    const RefAccumulator& e = expected[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(a.NameView(), e.name);
    EXPECT_EQ(a.Time, e.time);
    EXPECT_EQ(a.Cost, e.cost);
    EXPECT_EQ(a.Impulses, e.impulses);
    EXPECT_EQ(a.Received, e.received);
    EXPECT_EQ(a.Sent, e.sent);
    EXPECT_EQ(a.Count, e.count);
  }
}

void ExpectSameBuckets(const BucketStatistics& actual, const RefBuckets& expected) {
  // The bucket count must equal the reference's: 1, 8, 40 or 25.
  ASSERT_EQ(actual.BucketCount(), expected.size());
  for (std::size_t b = 0; b < expected.size(); ++b) {
    SCOPED_TRACE("bucket " + std::to_string(b));
    ExpectSameBucket(actual.Bucket(b), expected[b]);
  }
}

// A log over a few months: mostly in order, some equal starts, some out of
// order; lengths from negative to 26 hours, some on exact hours, many
// across hours and midnight; transfer records for most connections, some
// twice, some implausible, some for no connection.
struct RandomLog {
  std::vector<LogRecord> log;
  std::vector<TransferRecord> transfers;

  // The generator is seeded per test parameter, so each seed gives the same log every run.
  explicit RandomLog(unsigned seed) {
    std::mt19937 random(seed);
    const auto uniform = [&](double from, double to) {
      return std::uniform_real_distribution<double>(from, to)(random);
    };
    const auto chance = [&](double p) { return uniform(0, 1) < p; };
    const std::string cakovec = std::string(1, '\xC8') + "akovec";
    const std::vector<std::string> names = {"", "A", "B", "a", "HiNet", cakovec, "z z"};
    double start = At(2001, 1, 1, 0, 0);
    for (int i = 0; i < 1500; ++i) {
      // In 5% of records the start repeats the previous one, which gives equal starts.
      if (!chance(0.05)) start += uniform(0, 0.4);
      if (chance(0.1)) start = std::trunc(start * 24) / 24;  // a full hour
      // The chances are drawn one after another until one holds. The branches give zero length,
      // negative length, about a day either side of 24 hours, whole hours from 1 to 5, or up to 6
      // hours.
      const double length = chance(0.05)   ? 0
                            : chance(0.03) ? -uniform(0, 0.1)
                            : chance(0.05) ? uniform(0.9, 1.1)
                            : chance(0.1)  ? std::round(uniform(1, 5)) / 24
                                           : uniform(0, 0.25);
      LogRecord r = testing::RawRecord(start, start + length, uniform(0, 50),
                                       static_cast<int>(uniform(0, 400)),
                                       names[static_cast<std::size_t>(uniform(0, 7))]);
      log.push_back(r);
      if (chance(0.03) && i > 10) {
        const auto back = static_cast<std::size_t>(uniform(1, 10));
        // Swaps the new record with one 1 to 9 places back, putting them out of order.
        std::swap(log.back(), log[log.size() - 1 - back]);
      }
      // Most records get a transfer at their own start, and 2% of those are implausible.
      if (chance(0.8)) transfers.push_back(Transfer(start, uniform(0, 1e9), chance(0.02)));
      // A second transfer at the same start is ignored by the reference, since the first one wins.
      if (chance(0.05)) transfers.push_back(Transfer(start, uniform(0, 1e9), false));
      // A transfer 0.001 days later matches nothing unless another record starts there.
      if (chance(0.02)) transfers.push_back(Transfer(start + 0.001, 5, false));
    }
    if (seed >= 100) DisplaceFar(random);
  }

  // What joined logs, a restored backup and a clock set back leave: a block
  // moved to the end, a block an hour early, one record far too late.
  void DisplaceFar(std::mt19937& random) {
    // Returns an index in [from, to).
    const auto at = [&](std::size_t from, std::size_t to) { return from + random() % (to - from); };
    const auto block = static_cast<std::ptrdiff_t>(at(200, 600));
    // Moves the 60 records beginning at block to the end of the log.
    std::rotate(log.begin() + block, log.begin() + block + 60, log.end());
    // Shifts 25 consecutive records one hour earlier.
    for (std::size_t i = at(700, 1000), end = i + 25; i < end; ++i) {
      log[i].start -= 1.0 / 24;
      log[i].end -= 1.0 / 24;
    }
    // The two calls draw separate indices, so the start and the end moved by 400 days usually
    // belong to different records.
    log[at(10, 1400)].start += 400;
    log[at(10, 1400)].end += 400;
  }

  static TransferRecord Transfer(double start, double bytes, bool implausible) {
    // 4294967295 exceeds the reference's 2147483640 limit. sent is a seventh of the byte count,
    // and speed is always 33600.
    const auto received = implausible ? 4294967295U : static_cast<std::uint32_t>(bytes);
    return {start, received, static_cast<std::uint32_t>(bytes / 7), 33600};
  }
};

class ReferenceTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(ReferenceTest, ContainerAgreesWithReference) {
  const RandomLog randomLog(GetParam());
  testing::LogDir files;
  files.WriteLog(randomLog.log);
  files.WriteTransfers(randomLog.transfers);
  STRConnectionCont cont;
  // The container must load the written files. It is compared against the reference built from the
  // same in-memory records.
  ASSERT_TRUE(cont.Load(files.Log(), files.Transfers(), 24));
  const Reference ref(randomLog.log, randomLog.transfers);

  // Same count and order, with every field equal bit for bit. Names are compared through the
  // container's name ids.
  ASSERT_EQ(cont.Connections().size(), ref.connections.size());
  for (std::size_t i = 0; i < ref.connections.size(); ++i) {
    const ConnectionRecord& a = cont.Connections()[i];
    const RefConnection& e = ref.connections[i];
    ASSERT_TRUE(a.Start == e.start && a.End == e.end && a.Cost == e.cost &&
                a.Impulses == e.impulses && cont.GetName(static_cast<int>(a.NameId)) == e.name &&
                a.Received == e.received &&
                a.Sent == e.sent && a.Speed == e.speed)
        << "connection " << i;
  }
  std::vector<std::string> names;
  for (int i = 0; i < cont.GetNameCount(); ++i) names.push_back(cont.GetName(i));
  // Name ids follow the byte-wise order that UnsignedLess gives.
  EXPECT_EQ(names, ref.names);

  // A separate generator keeps the periods independent of how many draws building the log took.
  std::mt19937 periodRandom(GetParam() + 1000);
  const auto uniform = [&](double from, double to) {
    return std::uniform_real_distribution<double>(from, to)(periodRandom);
  };
  // The periods are the whole span, February, and eight random ones starting up to 2 days before
  // the first start and lasting up to 60 days.
  std::vector<std::pair<double, double>> periods = {
      {cont.GetFirstStart(), cont.GetLastEnd()}, {At(2001, 2, 1, 0, 0), At(2001, 2, 28, 23, 59)}};
  for (int i = 0; i < 8; ++i) {
    const double from = cont.GetFirstStart() + uniform(-2, 300);
    periods.emplace_back(from, from + uniform(0, 60));
  }
  for (const auto& [from, to] : periods) {
    SCOPED_TRACE("period " + std::to_string(from) + " to " + std::to_string(to));
    cont.SetPeriod(from, to);
    const ConnectionRange range = cont.GetPeriodRange();
    const ConnectionRange expected = ref.Range(from, to);
    EXPECT_EQ(range.first, expected.first);
    EXPECT_EQ(range.last, expected.last);
    const RefStatistics stats(ref, from, to);
    {
      SCOPED_TRACE("by connections");
      ExpectSameBucket(cont.ByConnections().Bucket(), stats.byConnections[0]);
    }
    {
      SCOPED_TRACE("by days");
      ExpectSameBuckets(cont.ByDays(), stats.byDays);
    }
    {
      SCOPED_TRACE("by days of the period");
      ExpectSameBuckets(cont.ByDaysPeriod(), stats.byDaysPeriod);
    }
    {
      SCOPED_TRACE("by hours");
      ExpectSameBuckets(cont.ByHours(), stats.byHours);
    }
    {
      // The kinds fed one connection at a time, as other callers use them,
      // count the same as the container's single pass.
      SCOPED_TRACE("kinds on their own");
      StatisticsByConnections byConnections;
      StatisticsByDays byDays;
      StatisticsByDaysPeriod byDaysPeriod;
      StatisticsByHours byHours;
      for (StatisticsBase* kind : {static_cast<StatisticsBase*>(&byConnections),
                                   static_cast<StatisticsBase*>(&byDays),
                                   static_cast<StatisticsBase*>(&byDaysPeriod),
                                   static_cast<StatisticsBase*>(&byHours)}) {
        kind->SetPeriod(from, to);
        kind->SetNames(cont.Names());
      }
      // Only connections in the container's own period range are fed, in index order.
      for (std::size_t i = range.first; i < range.last; ++i) {
        const ConnectionRecord* connection = &cont.Connections()[i];
        byConnections.Add(connection);
        byDays.Add(connection);
        byDaysPeriod.Add(connection);
        byHours.Add(connection);
      }
      ExpectSameBucket(byConnections.Bucket(), stats.byConnections[0]);
      ExpectSameBuckets(byDays, stats.byDays);
      ExpectSameBuckets(byDaysPeriod, stats.byDaysPeriod);
      ExpectSameBuckets(byHours, stats.byHours);
    }
  }
}

// Seeds from 100 on also displace records far.
INSTANTIATE_TEST_SUITE_P(Seeds, ReferenceTest, ::testing::Values(1U, 2U, 3U, 4U, 5U, 101U, 102U, 103U));

}  // namespace
}  // namespace tarimetar
