#include "storage/connection_journal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/connection_logging.h"
#include "platform/fakes/fakes.h"
#include "tests/storage/log_files.h"

namespace tarimetar {
namespace {

constexpr double kStart = 36955.5;
constexpr double kSecond = 1.0 / 86400;

// A connection at its n-th tick: 0.1 kn per second, one impulse per second.
FinishedConnection AtTick(int n) {
  FinishedConnection c;
  c.start = kStart;
  c.end = kStart + n * kSecond;
  c.cost = n * 0.1;
  c.impulses = n;
  c.typeName = "Đurđevac";
  return c;
}

// A counter's logger over fakes, in a data directory.
struct Counter {
  explicit Counter(const std::string& dir) : logger(dir, settings, flags, {messages, texts, statistics, clock}) {}

  CounterSettings settings;
  CounterFlags flags;
  FakeMessages messages;
  BuiltinTexts texts;
  FakeStatisticsLibrary statistics;
  FakeClock clock{kStart, 0};
  FileConnectionLogger logger;
};

class JournalTest : public ::testing::Test {
 protected:
  Result<JournalEntry> Journal() const { return ConnectionJournal(dir.Path()).Read(); }
  std::vector<LogRecord> Log() const { return ReadLogFile(dir.File("veza.dat")).value_or({}).records; }
  std::vector<TransferRecord> Transfers() const {
    return ReadTransferFile(dir.File("veza.stt")).value_or({}).records;
  }

  testing::TempDir dir;
};

TEST_F(JournalTest, RewrittenOnTheFirstTickAndThenEveryTenSeconds) {
  Counter counter(dir.Path());
  counter.statistics.totalReceived = 4096;
  counter.flags.lastSpeed = 49333;
  for (int tick = 1; tick <= 25; ++tick) {
    counter.clock.Advance(1000);
    counter.logger.UpdateJournal(AtTick(tick));
    const auto entry = Journal();
    ASSERT_TRUE(entry);
    const int expected = tick < 11 ? 1 : tick < 21 ? 11 : 21;
    EXPECT_EQ(entry->log.impulses, expected) << "tick " << tick;
  }
  const auto entry = Journal();
  EXPECT_EQ(entry->log.start, kStart);
  EXPECT_EQ(entry->log.end, AtTick(21).end);
  EXPECT_EQ(entry->log.NameUtf8(), "Đurđevac");
  EXPECT_EQ(entry->transfer.start, kStart);
  EXPECT_EQ(entry->transfer.received, 4096u);
  EXPECT_EQ(entry->transfer.speed, 49333u);
}

TEST_F(JournalTest, RemovedWhenTheConnectionIsLoggedOrDeclined) {
  Counter counter(dir.Path());
  counter.logger.UpdateJournal(AtTick(1));
  counter.logger.LogConnection(AtTick(3));
  EXPECT_FALSE(testing::FileExists(dir.File("veza.jnl")));
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].end, AtTick(3).end);

  // The next connection's first tick writes at once.
  counter.clock.Advance(1000);
  counter.logger.UpdateJournal(AtTick(1));
  EXPECT_TRUE(Journal());
  counter.settings.AutoWrite = false;
  counter.messages.QueueAnswer(false);
  counter.logger.LogConnection(AtTick(2));
  EXPECT_FALSE(testing::FileExists(dir.File("veza.jnl")));
  EXPECT_EQ(Log().size(), 1u);
}

// With AutoWrite on the journal is logged at start without a question;
// with it off the user is asked as at the end of a connection, Yes being
// the default, and No discards it.
TEST_F(JournalTest, RecoveredAtStartAsTheUserChoseAndRemoved) {
  struct Case {
    bool autoWrite;
    bool answer;
    bool logged;
  };
  for (const Case c : {Case{true, false, true}, Case{false, true, true}, Case{false, false, false}}) {
    SCOPED_TRACE(::testing::Message() << "AutoWrite " << c.autoWrite << ", answer " << c.answer);
    std::remove(dir.File("veza.dat").c_str());
    std::remove(dir.File("veza.stt").c_str());
    {
      Counter crashed(dir.Path());
      crashed.statistics.totalSent = 777;
      crashed.logger.UpdateJournal(AtTick(42));
    }
    Counter next(dir.Path());
    next.settings.AutoWrite = c.autoWrite;
    next.messages.QueueAnswer(c.answer);
    EXPECT_EQ(next.logger.RecoverJournal(), c.logged);
    const std::vector<std::string> asked =
        c.autoWrite ? std::vector<std::string>{}
                    : std::vector<std::string>{"Da li želite snimiti ovu vezu u datoteku?"};
    EXPECT_EQ(next.messages.questions, asked);
    EXPECT_FALSE(testing::FileExists(dir.File("veza.jnl")));
    if (!c.logged) {
      EXPECT_TRUE(Log().empty());
      EXPECT_TRUE(Transfers().empty());
      continue;
    }
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].end, AtTick(42).end);
    EXPECT_EQ(Log()[0].impulses, 42);
    ASSERT_EQ(Transfers().size(), 1u);
    EXPECT_EQ(Transfers()[0].sent, 777u);
    EXPECT_FALSE(next.logger.RecoverJournal());
    EXPECT_EQ(Log().size(), 1u);
  }
}

// Killed after appending but before removing the journal: the connection
// is not logged twice.
TEST_F(JournalTest, RecoveryDoesNotRepeatAnAlreadyLoggedConnection) {
  Counter counter(dir.Path());
  counter.logger.UpdateJournal(AtTick(5));
  const auto entry = Journal();
  ASSERT_TRUE(entry);
  counter.logger.LogConnection(AtTick(6));
  ASSERT_TRUE(ConnectionJournal(dir.Path()).Write(*entry));  // as if removal never happened
  EXPECT_TRUE(Counter(dir.Path()).logger.RecoverJournal());
  EXPECT_EQ(Log().size(), 1u);
  EXPECT_EQ(Transfers().size(), 1u);
  EXPECT_FALSE(testing::FileExists(dir.File("veza.jnl")));
}

TEST_F(JournalTest, AMalformedJournalIsDiscarded) {
  for (const std::string& bytes : {std::string(), std::string("TMJ\x01short"), std::string(76, 'x')}) {
    testing::WriteBytes(dir.File("veza.jnl"), bytes);
    EXPECT_FALSE(Counter(dir.Path()).logger.RecoverJournal());
    EXPECT_FALSE(testing::FileExists(dir.File("veza.jnl")));
  }
  EXPECT_FALSE(testing::FileExists(dir.File("veza.dat")));
}

// An append that fails (here the transfer file is a directory) keeps the
// finished connection in the journal: the next connection neither overwrites
// nor drops it, and logs it once the file can be written.
TEST_F(JournalTest, AConnectionThatCouldNotBeLoggedIsKeptUntilItIs) {
  Counter counter(dir.Path());
  ASSERT_EQ(::mkdir(dir.File("veza.stt").c_str(), 0755), 0);
  counter.logger.UpdateJournal(AtTick(1));
  counter.logger.LogConnection(AtTick(30));
  ASSERT_TRUE(Journal());
  EXPECT_EQ(Journal()->log.end, AtTick(30).end);

  FinishedConnection next = AtTick(1);
  next.start = kStart + 1;
  counter.clock.Advance(1000);
  counter.logger.UpdateJournal(next);
  counter.settings.AutoWrite = false;
  counter.messages.QueueAnswer(false);
  counter.logger.LogConnection(next);
  ASSERT_TRUE(Journal());
  EXPECT_EQ(Journal()->log.start, kStart);

  ASSERT_EQ(::rmdir(dir.File("veza.stt").c_str()), 0);
  counter.clock.Advance(1000);
  counter.logger.UpdateJournal(next);
  ASSERT_EQ(Log().size(), 1u);
  ASSERT_EQ(Transfers().size(), 1u);
  EXPECT_EQ(Transfers()[0].start, kStart);
  ASSERT_TRUE(Journal());
  EXPECT_EQ(Journal()->log.start, next.start);
}

// A real counter process killed with SIGKILL while it rewrites its journal
// as fast as it can: the next start logs one whole state of the connection.
TEST_F(JournalTest, AConnectionSurvivesSigkill) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Counter counter(dir.Path());
    for (int tick = 1;; ++tick) {
      counter.clock.Advance(1000);
      counter.logger.UpdateJournal(AtTick(tick));
      if (tick == 1 && ::write(ready[1], "r", 1) != 1) ::_exit(1);
    }
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::usleep(200 * 1000);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  ASSERT_TRUE(WIFSIGNALED(status));

  Counter next(dir.Path());
  ASSERT_TRUE(next.logger.RecoverJournal());
  ASSERT_EQ(Log().size(), 1u);
  const LogRecord record = Log()[0];
  const int tick = record.impulses;
  EXPECT_EQ(tick % 10, 1);  // written on ticks 1, 11, 21, ...
  EXPECT_EQ(record.start, kStart);
  EXPECT_EQ(record.end, AtTick(tick).end);
  EXPECT_EQ(record.cost, AtTick(tick).cost);
  EXPECT_EQ(record.NameUtf8(), "Đurđevac");
  EXPECT_EQ(Transfers().size(), 1u);
  EXPECT_FALSE(testing::FileExists(dir.File("veza.jnl")));
}

// An appender and a reader in two processes at once: every read sees whole,
// consistent records only.
TEST_F(JournalTest, AReaderNeverSeesATornRecordWhileAnotherProcessAppends) {
  constexpr int kRecords = 100;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Counter counter(dir.Path());
    for (int i = 1; i <= kRecords; ++i) {
      counter.statistics.totalReceived = static_cast<std::uint32_t>(i * 1000);
      counter.logger.LogConnection(AtTick(i));
    }
    ::_exit(0);
  }
  std::size_t seen = 0;
  int status = 0;
  bool done = false;
  while (!done) {
    done = ::waitpid(child, &status, WNOHANG) == child;
    const RecordFile<LogRecord> log = ReadLogFile(dir.File("veza.dat")).value_or({});
    const RecordFile<TransferRecord> transfers = ReadTransferFile(dir.File("veza.stt")).value_or({});
    ASSERT_EQ(log.ignoredBytes, 0u);
    ASSERT_EQ(transfers.ignoredBytes, 0u);
    ASSERT_GE(log.records.size(), seen);
    seen = log.records.size();
    for (std::size_t i = 0; i < log.records.size(); ++i) {
      const int n = static_cast<int>(i) + 1;
      ASSERT_EQ(log.records[i].impulses, n);
      ASSERT_EQ(log.records[i].end, AtTick(n).end);
      ASSERT_EQ(log.records[i].cost, AtTick(n).cost);
    }
    for (std::size_t i = 0; i < transfers.records.size(); ++i) {
      ASSERT_EQ(transfers.records[i].received, (i + 1) * 1000);
    }
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(seen, static_cast<std::size_t>(kRecords));
}

}  // namespace
}  // namespace tarimetar
