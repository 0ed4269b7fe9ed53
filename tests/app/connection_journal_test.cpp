#include "storage/connection_journal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include <sys/mount.h>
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
  explicit Counter(const std::string& dir) : logger(dir, settings, flags, {messages, texts, statistics, clock}) {
    logger.SetStatusListener([this](const LoggerStatus& status) { statuses.push_back(status); });
  }

  CounterSettings settings;
  CounterFlags flags;
  FakeMessages messages;
  BuiltinTexts texts;
  FakeStatisticsLibrary statistics;
  FakeClock clock{kStart, 0};
  FileConnectionLogger logger;
  std::vector<LoggerStatus> statuses;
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

std::string JournalBytes(const JournalEntry& entry) {
  testing::TempDir scratch;
  EXPECT_TRUE(ConnectionJournal(scratch.Path()).Write(entry));
  return testing::ReadBytes(scratch.File("veza.jnl"));
}

JournalEntry EntryAt(int tick) {
  JournalEntry entry;
  entry.log = testing::MakeLogRecord(kStart, AtTick(tick).end, AtTick(tick).cost, tick, "HiNet");
  entry.transfer.start = kStart;
  entry.transfer.received = 99;
  return entry;
}

// A journal that is not one sound connection is never appended to the log:
// it is renamed aside, byte for byte, and the user is told where it is.
TEST_F(JournalTest, ADamagedJournalIsSetAsideNotReplayed) {
  const auto with = [](auto change) {
    JournalEntry entry = EntryAt(5);
    change(entry);
    return JournalBytes(entry);
  };
  std::string flipped = JournalBytes(EntryAt(5));
  flipped[40] ^= 0x01;
  std::string otherId = JournalBytes(EntryAt(5));
  otherId[4] ^= 0x01;
  std::string longName = JournalBytes(EntryAt(5));
  longName[4 + 8 + 28] = 25;
  const std::string v1Garbage = std::string("TMJ\x01", 4) + std::string(72, '\xff');  // NaN times
  const struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"short", std::string("TMJ\x02short", 9)},
      {"garbage of a whole entry's size", std::string(88, 'x')},
      {"one byte too many", JournalBytes(EntryAt(5)) + "x"},
      {"checksum", flipped},
      {"id", otherId},
      {"name length", longName},
      {"earlier format, NaN", v1Garbage},
      {"NaN cost", with([](JournalEntry& e) { e.log.cost = std::nan(""); })},
      {"infinite end", with([](JournalEntry& e) { e.log.end = INFINITY; })},
      {"negative cost", with([](JournalEntry& e) { e.log.cost = -1; })},
      {"end before start", with([](JournalEntry& e) { e.log.end = kStart - kSecond; })},
      {"huge start", with([](JournalEntry& e) { e.log.start = e.transfer.start = 1e300; })},
      {"two connections", with([](JournalEntry& e) { e.transfer.start = kStart + kSecond; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::WriteBytes(dir.File("veza.jnl"), c.bytes);
    Counter counter(dir.Path());
    EXPECT_FALSE(counter.logger.RecoverJournal());
    EXPECT_FALSE(testing::FileExists(dir.File("veza.jnl")));
    EXPECT_EQ(testing::ReadBytes(dir.File("veza.jnl.bad")), c.bytes);
    ASSERT_EQ(counter.statuses.size(), 1u);
    EXPECT_EQ(counter.statuses[0].setAside, std::vector<std::string>{dir.File("veza.jnl.bad")});
    std::remove(dir.File("veza.jnl.bad").c_str());
  }
  EXPECT_FALSE(testing::FileExists(dir.File("veza.dat")));
  EXPECT_FALSE(testing::FileExists(dir.File("veza.stt")));
}

// Something planted under the journal's name that is no file (a FIFO, a
// directory) is set aside too, without hanging the start.
TEST_F(JournalTest, AJournalThatIsNoFileIsSetAside) {
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "fifo" : "directory");
    const std::string path = dir.File("veza.jnl");
    ASSERT_EQ(fifo ? ::mkfifo(path.c_str(), 0600) : ::mkdir(path.c_str(), 0700), 0);
    Counter counter(dir.Path());
    EXPECT_FALSE(counter.logger.RecoverJournal());
    EXPECT_FALSE(testing::FileExists(path));
    ASSERT_EQ(counter.statuses.size(), 1u);
    EXPECT_EQ(counter.statuses[0].setAside, std::vector<std::string>{dir.File("veza.jnl.bad")});
    std::filesystem::remove(dir.File("veza.jnl.bad"));
  }
}

// A journal the earlier format wrote (no id, no checksum) is still logged
// at the next start.
TEST_F(JournalTest, AJournalOfTheEarlierFormatIsLogged) {
  const JournalEntry entry = EntryAt(7);
  testing::WriteBytes(dir.File("veza.jnl"),
                      std::string("TMJ\x01", 4) + testing::Encoded(entry.log) + testing::Encoded(entry.transfer));
  EXPECT_TRUE(Counter(dir.Path()).logger.RecoverJournal());
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].impulses, 7);
  ASSERT_EQ(Transfers().size(), 1u);
  EXPECT_EQ(Transfers()[0].received, 99u);
  EXPECT_FALSE(testing::FileExists(dir.File("veza.jnl")));
}

FinishedConnection Connection(int n) {
  FinishedConnection c = AtTick(10 * n);
  c.start = kStart + n;
  c.end = c.start + 10 * n * kSecond;
  return c;
}

// Appends fail (the transfer file is a directory): every finished
// connection waits in a journal of its own, none overwrites another, the
// user hears of each, and they are logged in order once the file can be
// written, also by the next start.
TEST_F(JournalTest, ConnectionsThatCannotBeLoggedWaitInOrder) {
  ASSERT_EQ(::mkdir(dir.File("veza.stt").c_str(), 0755), 0);
  {
    Counter counter(dir.Path());
    for (int n = 1; n <= 3; ++n) {
      counter.clock.Advance(1000);
      counter.logger.UpdateJournal(Connection(n));
      counter.logger.LogConnection(Connection(n));
      ASSERT_EQ(counter.logger.UnloggedCount(), static_cast<std::size_t>(n));
      EXPECT_EQ(counter.statuses.back().unlogged, static_cast<std::size_t>(n));
      EXPECT_NE(counter.statuses.back().lastError.find("veza.stt"), std::string::npos);
    }
    EXPECT_FALSE(testing::FileExists(dir.File("veza.jnl")));
    for (int n = 1; n <= 3; ++n) {
      const auto kept = ConnectionJournal::AtPath(dir.File("veza.jnl." + std::to_string(n))).Read();
      ASSERT_TRUE(kept);
      EXPECT_EQ(kept->log.start, Connection(n).start);
      EXPECT_EQ(kept->log.end, Connection(n).end);
    }
    // The fourth connection is being counted when the counter dies.
    counter.clock.Advance(1000);
    counter.logger.UpdateJournal(Connection(4));
    // Only the first reached the log: the others wait behind it, so that both
    // files keep the same order.
    EXPECT_EQ(Log().size(), 1u);
  }
  ASSERT_EQ(::rmdir(dir.File("veza.stt").c_str()), 0);
  Counter next(dir.Path());
  EXPECT_TRUE(next.logger.RecoverJournal());
  ASSERT_EQ(Log().size(), 4u);
  ASSERT_EQ(Transfers().size(), 4u);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(Log()[n - 1].start, Connection(n).start);
    EXPECT_EQ(Transfers()[n - 1].start, Connection(n).start);
  }
  EXPECT_TRUE(UnloggedJournals(dir.Path()).empty());
  EXPECT_FALSE(testing::FileExists(dir.File("veza.jnl")));
}

// While the counter runs, a waiting connection is logged at the next
// journal update; the status goes back to nothing waiting.
TEST_F(JournalTest, AWaitingConnectionIsLoggedOnALaterTick) {
  Counter counter(dir.Path());
  ASSERT_EQ(::mkdir(dir.File("veza.dat").c_str(), 0755), 0);
  counter.logger.LogConnection(Connection(1));
  EXPECT_EQ(counter.logger.UnloggedCount(), 1u);
  ASSERT_EQ(::rmdir(dir.File("veza.dat").c_str()), 0);
  counter.clock.Advance(1000);
  counter.logger.UpdateJournal(Connection(2));
  EXPECT_EQ(counter.logger.UnloggedCount(), 0u);
  EXPECT_EQ(counter.statuses.back().unlogged, 0u);
  ASSERT_EQ(Log().size(), 1u);
  ASSERT_EQ(Transfers().size(), 1u);  // written at the first try, not repeated
  EXPECT_FALSE(testing::FileExists(dir.File("veza.jnl.1")));
  EXPECT_EQ(Journal()->log.start, Connection(2).start);
}

// A tmpfs of a few pages, mounted for the test and removed after it.
class SmallTmpfs {
 public:
  SmallTmpfs() {
    char pattern[] = "/tmp/tarimetar-full-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return;
    path_ = pattern;
    if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=32k,mode=0700") != 0) {
      ::rmdir(path_.c_str());
      path_.clear();
    }
  }
  ~SmallTmpfs() {
    if (path_.empty()) return;
    ::umount2(path_.c_str(), MNT_DETACH);
    ::rmdir(path_.c_str());
  }
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Takes every free byte.
  void Fill() const {
    FILE* filler = std::fopen(File("filler").c_str(), "w");
    const std::string block(512, 'f');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
    }
    std::fclose(filler);
  }
  void Free() const { std::remove(File("filler").c_str()); }

 private:
  std::string path_;
};

// A full disk: the finished connection cannot be appended nor journalled
// afresh; the journal of its last tick is kept under a number (a rename
// needs no space), the next connection waits in memory, and both are logged
// in order, with their final figures, once there is room again.
TEST(FullDiskTest, ConnectionsWaitUntilThereIsRoomAndAreLoggedInOrder) {
  SmallTmpfs disk;
  if (disk.Path().empty()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root or CAP_SYS_ADMIN)";
  Counter counter(disk.Path());
  counter.clock.Advance(1000);
  counter.logger.UpdateJournal(Connection(1));
  ASSERT_TRUE(testing::FileExists(disk.File("veza.jnl")));
  disk.Fill();

  counter.logger.LogConnection(Connection(1));
  EXPECT_EQ(counter.logger.UnloggedCount(), 1u);
  ASSERT_FALSE(counter.statuses.empty());
  EXPECT_EQ(counter.statuses.back().unlogged, 1u);
  EXPECT_FALSE(counter.statuses.back().lastError.empty());
  EXPECT_FALSE(testing::FileExists(disk.File("veza.jnl")));
  EXPECT_TRUE(testing::FileExists(disk.File("veza.jnl.1")));

  counter.clock.Advance(1000);
  counter.logger.UpdateJournal(Connection(2));
  counter.logger.LogConnection(Connection(2));
  EXPECT_EQ(counter.logger.UnloggedCount(), 2u);
  EXPECT_EQ(counter.statuses.back().unlogged, 2u);

  disk.Free();
  counter.clock.Advance(1000);
  counter.logger.UpdateJournal(Connection(3));
  EXPECT_EQ(counter.logger.UnloggedCount(), 0u);
  EXPECT_EQ(counter.statuses.back().unlogged, 0u);
  const auto log = ReadLogFile(disk.File("veza.dat")).value_or({});
  const auto transfers = ReadTransferFile(disk.File("veza.stt")).value_or({});
  ASSERT_EQ(log.records.size(), 2u);
  ASSERT_EQ(transfers.records.size(), 2u);
  EXPECT_EQ(log.ignoredBytes, 0u);
  for (int n = 1; n <= 2; ++n) {
    EXPECT_EQ(log.records[n - 1].start, Connection(n).start);
    EXPECT_EQ(log.records[n - 1].end, Connection(n).end);
    EXPECT_EQ(transfers.records[n - 1].start, Connection(n).start);
  }
  EXPECT_TRUE(UnloggedJournals(disk.Path()).empty());
  EXPECT_EQ(ConnectionJournal(disk.Path()).Read()->log.start, Connection(3).start);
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
