/*
 * Tests STRConnectionCont, which reads a binary log of connections and an optional transfer file.
 * It keeps the connections it can use, sorted by start, builds a sorted list of unique names, and
 * joins transfer figures to connections by start time. SetPeriod picks the range of connections
 * for a period and recomputes the statistics, which otherwise stay as they were through later
 * loads. A load that fails on the log leaves the earlier contents in place. A file held under
 * another process's exclusive lock counts as one that cannot be opened.
 */
#include "domain/viewer/connection_cont.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <limits>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

#include "tests/domain/viewer/viewer_logs.h"

namespace tarimetar {
namespace {

using testing::At;
using testing::LogDir;
using testing::MakeLogRecord;
using testing::RawRecord;

// DateTime counts days, so a minute is 1/1440 and kDay + 0.5 is noon on 5 March.
const DateTime kDay = At(2001, 3, 5, 0, 0);
constexpr double kMinute = 1.0 / 1440;

std::vector<std::string> Names(const STRConnectionCont& cont) {
  std::vector<std::string> names;
  for (int i = 0; i < cont.GetNameCount(); ++i) names.push_back(cont.GetName(i));
  return names;
}

// Costs identify the connections in these tests.
std::vector<double> Costs(const STRConnectionCont& cont) {
  std::vector<double> costs;
  for (const ConnectionRecord& c : cont.Connections()) costs.push_back(c.Cost);
  return costs;
}

class ContainerTest : public ::testing::Test {
 protected:
  // Loads two connections, on two days from noon to 14:24, with costs 1 and 2; this is the state
  // the failure cases must keep.
  void LoadTwoConnections() {
    files.WriteLog({MakeLogRecord(kDay + 0.5, kDay + 0.6, 1, 1, "HiNet"),
                    MakeLogRecord(kDay + 1.5, kDay + 1.6, 2, 2, "Lokalni")});
    ASSERT_TRUE(cont.Load(files.Log(), files.Transfers(), 24));
  }

  LogDir files;
  STRConnectionCont cont;
};

// Each case loads the two connections again and then tries a load that must fail, so any change
// the failed load made would show. The log must be a whole, non-zero number of 52-byte records, as
// the 53-byte and torn cases show, and the maximum length must be a positive number.
TEST_F(ContainerTest, FailedLoadKeepsWhatWasLoaded) {
  struct Case {
    const char* what;
    std::string logBytes;
    bool nameTheLog;
    double maxHours;
  };
  const std::string record = testing::Encoded(MakeLogRecord(kDay, kDay + 0.1, 9, 9, "X"));
  const std::vector<Case> cases = {
      {"a log of 0 bytes", "", true, 24},
      {"a log of 53 bytes", record + "x", true, 24},
      {"a torn second record", record + record.substr(0, 51), true, 24},
      {"no log file name", record, false, 24},
      {"a maximum length of 0", record, true, 0},
      {"a negative maximum length", record, true, -24},
      {"a maximum length that is no number", record, true, std::nan("")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadTwoConnections();
    testing::WriteBytes(files.Log(), c.logBytes);
    // An empty log name fails in the same way as a bad file.
    EXPECT_FALSE(cont.Load(c.nameTheLog ? files.Log() : "", files.Transfers(), c.maxHours));
    EXPECT_EQ(Costs(cont), (std::vector<double>{1, 2}));
    EXPECT_EQ(Names(cont), (std::vector<std::string>{"HiNet", "Lokalni"}));
  }
}

TEST_F(ContainerTest, KeepsConnectionsLongerThanZeroAndShorterThanTheLimit) {
  struct Case {
    const char* what;
    double length;  // days
    double maxHours;
    bool kept;
  };
  // A connection is kept when its length is above 0 and below the limit, and the limit never comes
  // out under one day. Exactly 1 day is dropped at a 24-hour limit, 25 hours are kept at 48, and
  // 0.99 of a day is kept at 12.
  const std::vector<Case> cases = {
      {"zero length", 0, 24, false},
      {"negative length", -kMinute, 24, false},
      {"one minute", kMinute, 24, true},
      {"23 hours 59 minutes", 1 - kMinute, 24, true},
      {"exactly one day", 1, 24, false},
      {"25 hours", 25.0 / 24, 24, false},
      {"25 hours with a 48-hour limit", 25.0 / 24, 48, true},
      {"a limit below a day still keeps what lasts less than a whole day", 0.99, 12, true},
      {"an end that is no number", std::nan(""), 24, false},
      {"an endless connection", std::numeric_limits<double>::infinity(), 1e9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    files.WriteLog({MakeLogRecord(kDay + 0.5, kDay + 0.5 + c.length, 7, 1, "T")});
    // Load succeeds even when every connection in the log is dropped.
    ASSERT_TRUE(cont.Load(files.Log(), files.Transfers(), c.maxHours));
    EXPECT_EQ(cont.Connections().size(), c.kept ? 1U : 0U);
  }
}

TEST_F(ContainerTest, WithoutConnectionsFirstStartAndLastEndAreNow) {
  // A zero-length connection is dropped and its name is not listed either, so nothing is left.
  files.WriteLog({MakeLogRecord(kDay, kDay, 1, 1, "HiNet")});
  // With no connections, both ends of the data come from the injected clock.
  cont.SetClock([] { return 40000.25; });
  ASSERT_TRUE(cont.Load(files.Log(), files.Transfers(), 24));
  EXPECT_TRUE(cont.Connections().empty());
  EXPECT_EQ(cont.GetNameCount(), 0);
  EXPECT_EQ(cont.GetFirstStart(), 40000.25);
  EXPECT_EQ(cont.GetLastEnd(), 40000.25);
}

TEST_F(ContainerTest, SortsByStartKeepingTheLogOrderOfEqualStarts) {
  // The long first connection ends last; GetLastEnd still answers the end of
  // the one that starts last.
  files.WriteLog({MakeLogRecord(kDay + 0.5, kDay + 0.9, 1, 0, "A"),
                  MakeLogRecord(kDay + 0.2, kDay + 0.3, 2, 0, "A"),
                  MakeLogRecord(kDay + 0.5, kDay + 0.6, 3, 0, "A"),
                  MakeLogRecord(kDay + 0.2, kDay + 0.25, 4, 0, "A"),
                  MakeLogRecord(kDay + 0.7, kDay + 0.8, 5, 0, "A")});
  ASSERT_TRUE(cont.Load(files.Log(), files.Transfers(), 24));
  // Equal starts keep their log order: 2 before 4 at 0.2, and 1 before 3 at 0.5.
  EXPECT_EQ(Costs(cont), (std::vector<double>{2, 4, 1, 3, 5}));
  EXPECT_EQ(cont.GetFirstStart(), kDay + 0.2);
  EXPECT_EQ(cont.GetLastEnd(), kDay + 0.8);
}

TEST_F(ContainerTest, NameListIsSortedByUnsignedBytesWithoutDuplicates) {
  LogRecord longName = RawRecord(kDay + 0.6, kDay + 0.7, 0, 0, "");
  longName.nameLength = 20;
  longName.nameBytes.fill('Z');
  std::string stored = testing::Encoded(longName);
  // Offset 28 is the record's name-length byte; a length of 25 is clipped to the 20 name bytes.
  stored[28] = 25;  // a length byte beyond the 20 name bytes
  const std::string ca = std::string(1, '\xE8') + "a";  // "ča" sorts after the letters
  testing::WriteBytes(files.Log(),
                      testing::LogBytes({RawRecord(kDay + 0.1, kDay + 0.2, 0, 0, "b"),
                                         RawRecord(kDay + 0.2, kDay + 0.3, 0, 0, "B"),
                                         RawRecord(kDay + 0.3, kDay + 0.4, 0, 0, "a"),
                                         RawRecord(kDay + 0.4, kDay + 0.5, 0, 0, "a"),
                                         RawRecord(kDay + 0.5, kDay + 0.6, 0, 0, ""),
                                         RawRecord(kDay + 0.5, kDay + 0.6, 0, 0, ca)}) +
                          stored);
  ASSERT_TRUE(cont.Load(files.Log(), files.Transfers(), 24));
  // Names compare as unsigned bytes, so the empty name comes first, capitals come before lower
  // case, and 0xE8 comes after every ASCII letter; the duplicate a is listed once.
  EXPECT_EQ(Names(cont),
            (std::vector<std::string>{"", "B", std::string(20, 'Z'), "a", "b", ca}));
  // The last connection, the one starting latest at 0.6, points through NameId at the clipped
  // name.
  EXPECT_EQ(cont.GetName(static_cast<int>(cont.Connections().back().NameId)), std::string(20, 'Z'));
  // Any index outside the list, the count itself included, gives an empty name.
  for (const int outside : {cont.GetNameCount(), -1, 1000}) {
    EXPECT_EQ(cont.GetName(outside), "") << outside;
  }
}

TEST_F(ContainerTest, JoinsTransferRecordsByStart) {
  const DateTime shared = kDay + 0.5;
  files.WriteLog({MakeLogRecord(shared, kDay + 0.6, 1, 0, "A"),
                  MakeLogRecord(kDay + 0.7, kDay + 0.8, 2, 0, "B"),
                  MakeLogRecord(shared, kDay + 0.55, 3, 0, "A"),
                  MakeLogRecord(kDay + 0.9, kDay + 0.95, 4, 0, "C")});
  // Both connections starting at shared take the first record with that start, 10, 20 and 33600.
  // The second record for that start and the one at 0.1 are not used.
  files.WriteTransfers({{kDay + 0.9, 70, 80, 90},
                        {shared, 10, 20, 33600},
                        {shared, 11, 21, 31},  // a second record for the same start
                        {kDay + 0.1, 5, 5, 5}});  // no connection starts then
  ASSERT_TRUE(cont.Load(files.Log(), files.Transfers(), 24));
  const auto connections = cont.Connections();
  ASSERT_EQ(connections.size(), 4U);
  const auto figures = [](const ConnectionRecord& c) {
    return std::vector<std::uint32_t>{c.Received, c.Sent, c.Speed};
  };
  EXPECT_EQ(figures(connections[0]), (std::vector<std::uint32_t>{10, 20, 33600}));
  EXPECT_EQ(figures(connections[1]), (std::vector<std::uint32_t>{10, 20, 33600}));
  EXPECT_EQ(figures(connections[2]), (std::vector<std::uint32_t>{0, 0, 0}));
  EXPECT_EQ(figures(connections[3]), (std::vector<std::uint32_t>{70, 80, 90}));
}

TEST_F(ContainerTest, DropsConnectionsWithImplausibleBytesButKeepsTheirNames) {
  files.WriteLog({MakeLogRecord(kDay + 0.1, kDay + 0.2, 1, 0, "A"),
                  MakeLogRecord(kDay + 0.3, kDay + 0.4, 2, 0, "Gone"),
                  MakeLogRecord(kDay + 0.5, kDay + 0.6, 3, 0, "A")});
  // Received exactly equal to kMaxTransferReceived is kept, while one more, or 4294967295, drops
  // the connection; the dropped connection's name still stays in the list.
  files.WriteTransfers({{kDay + 0.1, kMaxTransferReceived, 0, 0},
                        {kDay + 0.3, 4294967295U, 1, 1},
                        {kDay + 0.5, kMaxTransferReceived + 1, 0, 0}});
  ASSERT_TRUE(cont.Load(files.Log(), files.Transfers(), 24));
  EXPECT_EQ(Costs(cont), (std::vector<double>{1}));
  EXPECT_EQ(Names(cont), (std::vector<std::string>{"A", "Gone"}));
}

TEST_F(ContainerTest, TransferFileProblems) {
  struct Case {
    const char* what;
    bool writeTransfers;
    std::string transferBytes;
    bool loaded;
  };
  // A transfer record is 20 bytes, as the 21-byte case shows.
  const std::string record = testing::Encoded(TransferRecord{kDay + 0.5, 1, 2, 3});
  // A missing transfer file is fine, but an empty or torn one makes Load return false. The log is
  // read either way, and the connection gets no figures.
  const std::vector<Case> cases = {
      {"no transfer file", false, "", true},
      {"an empty transfer file", true, "", false},
      {"a transfer file of 21 bytes", true, record + "x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogDir dir;
    dir.WriteLog({MakeLogRecord(kDay + 0.5, kDay + 0.6, 1, 1, "A")});
    if (c.writeTransfers) testing::WriteBytes(dir.Transfers(), c.transferBytes);
    STRConnectionCont fresh;
    EXPECT_EQ(fresh.Load(dir.Log(), dir.Transfers(), 24), c.loaded);
    ASSERT_EQ(fresh.Connections().size(), 1U);  // read either way
    EXPECT_EQ(fresh.Connections()[0].Received, 0U);
  }
}

// A writer's exclusive lock held longer than the reader waits.
class WriterLock {
 public:
  // Takes a blocking exclusive flock on the file and holds it until the destructor closes the
  // descriptor.
  explicit WriterLock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR)) {
    EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
  }
  ~WriterLock() { ::close(fd_); }
  WriterLock(const WriterLock&) = delete;
  WriterLock& operator=(const WriterLock&) = delete;

 private:
  int fd_;
};

TEST_F(ContainerTest, ALockedLogCountsAsOneThatCannotBeOpened) {
  LoadTwoConnections();
  files.WriteLog({MakeLogRecord(kDay + 0.5, kDay + 0.7, 9, 9, "New")});
  files.WriteTransfers({{kDay + 0.5, 100, 200, 300}});
  // The reader waits only 20 milliseconds for a lock before treating the file as one it cannot
  // open.
  cont.SetLockPatience(std::chrono::milliseconds(20));
  {
    const WriterLock lock(files.Log());
    // Load still returns true with the log locked, just as it does below when only the transfer
    // file is locked.
    EXPECT_TRUE(cont.Load(files.Log(), files.Transfers(), 24));
  }
  EXPECT_EQ(Costs(cont), (std::vector<double>{1, 2}));  // the earlier connections stay
  EXPECT_EQ(cont.Connections()[0].Received, 100U);       // and get the transfer figures
  {
    const WriterLock lock(files.Transfers());
    // A locked transfer file is handled like a missing one: the new log loads, and its connection
    // has no figures.
    EXPECT_TRUE(cont.Load(files.Log(), files.Transfers(), 24));
  }
  EXPECT_EQ(Costs(cont), (std::vector<double>{9}));
  EXPECT_EQ(cont.Connections()[0].Received, 0U);
}

TEST_F(ContainerTest, PeriodRange) {
  // A long connection from 08:00 to 14:00 and a short one inside it.
  files.WriteLog({MakeLogRecord(kDay + 8.0 / 24, kDay + 14.0 / 24, 1, 0, "A"),
                  MakeLogRecord(kDay + 9.0 / 24, kDay + 10.0 / 24, 2, 0, "A"),
                  MakeLogRecord(kDay + 15.0 / 24, kDay + 16.0 / 24, 3, 0, "A")});
  ASSERT_TRUE(cont.Load(files.Log(), files.Transfers(), 24));
  struct Case {
    const char* what;
    double fromHour;
    double toHour;
    std::size_t first;
    std::size_t last;
  };
  // In these cases, first comes out as the lowest index whose end lies after the period start, and
  // last as the count of starts at or before the period end; last is never below first. So 12 to
  // 13 gives 0 to 2 because the 08:00 connection still runs, 14 to 15 gives 2 to 3 because 15:00
  // counts, and 15.5 to 8.5 gives 2 to 2.
  const std::vector<Case> cases = {
      {"the whole day", 0, 24, 0, 3},
      {"inside the long one: the short one ending before is in the range", 12, 13, 0, 2},
      {"starting where the long one ends", 14, 14.5, 2, 2},
      {"ending where the last one starts", 14, 15, 2, 3},
      {"after the last end", 17, 18, 3, 3},
      {"before the first start", 1, 2, 0, 0},
      {"an end before the start", 15.5, 8.5, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cont.SetPeriod(kDay + c.fromHour / 24, kDay + c.toHour / 24);
    const ConnectionRange range = cont.GetPeriodRange();
    EXPECT_EQ(range.first, c.first);
    EXPECT_EQ(range.last, c.last);
  }
}

TEST_F(ContainerTest, StatisticsChangeOnlyWithThePeriod) {
  LoadTwoConnections();
  std::vector<bool> busy;
  // SetPeriod switches the indicator on and then off, once each.
  cont.SetBusyIndicator([&](bool on) { busy.push_back(on); });
  cont.SetPeriod(kDay, kDay + 3);
  EXPECT_EQ(busy, (std::vector<bool>{true, false}));
  ASSERT_NE(cont.GetByConnections("HiNet"), nullptr);

  files.WriteLog({MakeLogRecord(kDay + 0.5, kDay + 0.6, 5, 5, "Other")});
  // Loading a new log replaces the connections but not the statistics, which still hold HiNet
  // until the next SetPeriod.
  ASSERT_TRUE(cont.Load(files.Log(), files.Transfers(), 24));
  EXPECT_NE(cont.GetByConnections("HiNet"), nullptr);
  EXPECT_EQ(cont.GetByConnections("Other"), nullptr);

  cont.SetPeriod(kDay, kDay + 3);
  EXPECT_EQ(cont.GetByConnections("HiNet"), nullptr);
  EXPECT_NE(cont.GetByConnections("Other"), nullptr);
}

TEST_F(ContainerTest, APeriodAfterTheLastEndLeavesEveryStatisticEmpty) {
  LoadTwoConnections();
  // Days 10 to 11 after kDay lie past both connections, so every bucket of every statistic is
  // empty.
  cont.SetPeriod(kDay + 10, kDay + 11);
  EXPECT_TRUE(cont.ByConnections().Bucket().Empty());
  for (std::size_t i = 0; i < cont.ByDays().BucketCount(); ++i) {
    EXPECT_TRUE(cont.ByDays().Bucket(i).Empty());
  }
  for (std::size_t i = 0; i < cont.ByDaysPeriod().BucketCount(); ++i) {
    EXPECT_TRUE(cont.ByDaysPeriod().Bucket(i).Empty());
  }
  for (std::size_t i = 0; i < cont.ByHours().BucketCount(); ++i) {
    EXPECT_TRUE(cont.ByHours().Bucket(i).Empty());
  }
}

}  // namespace
}  // namespace tarimetar
