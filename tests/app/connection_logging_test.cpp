/*
 * Tests FileConnectionLogger, which appends a finished connection as one fixed-size record to the
 * log file veza.dat and one to the transfer file veza.stt in its data directory. Whether it writes
 * depends on CounterSettings::AutoWrite or on the user's answer to a question. The transfer record
 * takes its byte totals from the statistics port and its speed from LoggedSpeed over CounterFlags.
 * The cases cover trimming of torn trailing records, read-only files, lock waits, a log deleted
 * mid-append and a missing directory.
 */
#include "app/connection_logging.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/fakes/fakes.h"
#include "tests/storage/log_files.h"

namespace tarimetar {
namespace {

using testing::Encoded;

constexpr double kStart = 36955.5;

// Each test gets a fresh temp directory. The logger is declared last because it is built from
// references to the members above it, which must already be constructed.
class ConnectionLoggingTest : public ::testing::Test {
 protected:
  // Builds a connection that ends 0.25 after its start and costs 1.25 for 3 impulses, so expected
  // records can be built from the same numbers.
  FinishedConnection Connection(double start = kStart, const std::string& name = "HiNet") const {
    FinishedConnection c;
    c.start = start;
    c.end = start + 0.25;
    c.cost = 1.25;
    c.impulses = 3;
    c.typeName = name;
    return c;
  }

  std::string LogBytes() const { return testing::ReadBytes(dir.File("veza.dat")); }
  std::string TransferBytes() const { return testing::ReadBytes(dir.File("veza.stt")); }

  testing::TempDir dir;
  CounterSettings settings;
  CounterFlags flags;
  FakeMessages messages;
  MapTextSource texts;
  FakeStatisticsLibrary statistics;
  FakeClock clock{kStart, 1000};
  FileConnectionLogger logger{dir.Path(), settings, flags, {messages, texts, statistics, clock}};
};

// AutoWrite keeps its default here. The empty question list shows no prompt was raised, and the
// transfer record carries the statistics totals and flags.lastSpeed unchanged.
TEST_F(ConnectionLoggingTest, WritesBothRecordsWithoutAskingWhenAutoWriteIsOn) {
  statistics.totalReceived = 1000000;
  statistics.totalSent = 20000;
  flags.lastSpeed = 44000;
  logger.LogConnection(Connection());
  EXPECT_TRUE(messages.questions.empty());
  EXPECT_EQ(LogBytes(), Encoded(testing::MakeLogRecord(kStart, kStart + 0.25, 1.25, 3, "HiNet")));
  TransferRecord expected;
  expected.start = kStart;
  expected.received = 1000000;
  expected.sent = 20000;
  expected.speed = 44000;
  EXPECT_EQ(TransferBytes(), Encoded(expected));
}

// Queued answers are used in order. The first connection is declined, so neither file is created;
// the second is accepted, so each file holds exactly one record, and it is the second
// connection's.
TEST_F(ConnectionLoggingTest, AsksWhenAutoWriteIsOffAndNoWritesNothing) {
  settings.AutoWrite = false;
  texts.Set("IDS_WANT_TO_SAVE", "Save this connection?");
  messages.QueueAnswer(false);
  messages.QueueAnswer(true);
  logger.LogConnection(Connection(kStart));
  EXPECT_FALSE(testing::FileExists(dir.File("veza.dat")));
  EXPECT_FALSE(testing::FileExists(dir.File("veza.stt")));
  logger.LogConnection(Connection(kStart + 1));
  EXPECT_EQ(messages.questions, (std::vector<std::string>{"Save this connection?",
                                                          "Save this connection?"}));
  EXPECT_EQ(LogBytes().size(), kLogRecordSize);
  EXPECT_EQ(TransferBytes().size(), kTransferRecordSize);
  EXPECT_EQ(ReadLogFile(dir.File("veza.dat")).value_or({}).records[0].start, kStart + 1);
}

// No text is set for the question, so the logger falls back to its built-in wording.
TEST_F(ConnectionLoggingTest, TheBuiltInQuestion) {
  settings.AutoWrite = false;
  logger.LogConnection(Connection());
  ASSERT_EQ(messages.questions.size(), 1u);
  EXPECT_EQ(messages.questions[0], "Da li želite snimiti ovu vezu u datoteku?");
}

// The expected sizes imply 52-byte log records: 156 = 3 × 52, and the last case's 51-byte tail is
// one short of a record. Any partial tail is dropped before the new record goes at offset 156. The
// transfer file is seeded with 43 bytes and ends at 60 with the new record at index 2, which
// implies 20-byte records with the 3 stray bytes dropped.
TEST_F(ConnectionLoggingTest, AppendsAfterTheLastWholeRecord) {
  const std::string three = Encoded(testing::MakeLogRecord(1, 2, 0, 0, "a")) +
                            Encoded(testing::MakeLogRecord(3, 4, 0, 0, "b")) +
                            Encoded(testing::MakeLogRecord(5, 6, 0, 0, "c"));
  const std::string newRecord = Encoded(testing::MakeLogRecord(kStart, kStart + 0.25, 1.25, 3, "HiNet"));
  struct Case {
    const char* what;
    std::string tail;  // after the three whole records
  };
  for (const Case& c : std::vector<Case>{{"whole records", ""},
                                         {"a torn trailing record", std::string(30, '\x7F')},
                                         {"one byte short of a record", std::string(51, '\x01')}}) {
    SCOPED_TRACE(c.what);
    // Both files are rewritten on every pass, so each case starts from the same contents.
    testing::WriteBytes(dir.File("veza.dat"), three + c.tail);
    testing::WriteBytes(dir.File("veza.stt"), std::string(40, 'x') + "tor");
    logger.LogConnection(Connection());
    const std::string log = LogBytes();
    ASSERT_EQ(log.size(), 156u + kLogRecordSize);
    EXPECT_EQ(log.substr(0, 156), three);
    EXPECT_EQ(log.substr(156), newRecord);
    const std::string transfer = TransferBytes();
    ASSERT_EQ(transfer.size(), 60u);
    EXPECT_EQ(ReadTransferFile(dir.File("veza.stt")).value_or({}).records[2].start, kStart);
  }
}

// A failure on one file does not stop the other. First the log is read-only and only the transfer
// record lands; then the transfer file is read-only and only the log grows.
TEST_F(ConnectionLoggingTest, ReadOnlyFilesAreSkippedIndependently) {
  testing::WriteBytes(dir.File("veza.dat"), "");
  testing::MakeReadOnly(dir.File("veza.dat"));
  logger.LogConnection(Connection(kStart));
  EXPECT_EQ(LogBytes(), "");
  EXPECT_EQ(TransferBytes().size(), kTransferRecordSize);

  ::chmod(dir.File("veza.dat").c_str(), 0644);
  // The log was made writable again just above, so this pass blocks only the transfer file, which
  // stays at the one record from the first pass.
  testing::MakeReadOnly(dir.File("veza.stt"));
  logger.LogConnection(Connection(kStart + 1));
  EXPECT_EQ(LogBytes().size(), kLogRecordSize);
  EXPECT_EQ(TransferBytes().size(), kTransferRecordSize);
}

// An ISDN connection with a nonzero isdnSpeed logs that speed; otherwise lastSpeed is logged,
// except that 9600 and negative values log as 0. The ISDN case with speed 0 shows the fallback to
// lastSpeed (56000).
TEST(LoggedSpeed, IsdnSpeedWinsAnd9600MeansNone) {
  struct Case {
    bool isdn;
    std::int64_t isdnSpeed;
    std::int32_t lastSpeed;
    std::uint32_t expected;
  };
  const std::vector<Case> cases = {
      {true, 128000, 44000, 128000}, {true, 64000, 0, 64000}, {false, 0, 9600, 0},
      {false, 0, 53333, 53333},      {true, 0, 56000, 56000}, {false, 0, -1, 0},
  };
  for (const Case& c : cases) {
    CounterFlags flags;
    flags.isdn = c.isdn;
    flags.isdnSpeed = c.isdnSpeed;
    flags.lastSpeed = c.lastSpeed;
    EXPECT_EQ(LoggedSpeed(flags), c.expected) << c.isdnSpeed << " " << c.lastSpeed;
  }
}

// When the statistics library is not bound its totals are ignored, so the transfer record holds
// zeros even though totalReceived is 5.
TEST_F(ConnectionLoggingTest, UnboundLibraryLogsZeroBytes) {
  statistics.bound = false;
  statistics.totalReceived = 5;
  logger.LogConnection(Connection());
  const auto transfers = ReadTransferFile(dir.File("veza.stt")).value_or({}).records;
  ASSERT_EQ(transfers.size(), 1u);
  EXPECT_EQ(transfers[0].received, 0u);
  EXPECT_EQ(transfers[0].sent, 0u);
}

// A reader that holds its lock too long delays the append briefly but never
// loses it.
TEST_F(ConnectionLoggingTest, WritesAnywayWhenTheLockIsHeldTooLong) {
  testing::WriteBytes(dir.File("veza.dat"), "");
  const int fd = ::open(dir.File("veza.dat").c_str(), O_RDONLY);
  // A shared lock on a separate descriptor blocks the logger's own lock. The time bounds check
  // that the logger waits at least 150 ms, then gives up waiting and writes anyway, well within 2
  // s.
  ASSERT_EQ(::flock(fd, LOCK_SH), 0);
  const auto begin = std::chrono::steady_clock::now();
  logger.LogConnection(Connection());
  const auto waited = std::chrono::steady_clock::now() - begin;
  ::close(fd);
  EXPECT_EQ(LogBytes().size(), kLogRecordSize);
  EXPECT_GE(waited, std::chrono::milliseconds(150));
  EXPECT_LT(waited, std::chrono::seconds(2));
}

// The consumption window may delete the log while the counter appends: the
// record then starts a new log rather than vanishing with the old file.
TEST_F(ConnectionLoggingTest, ALogDeletedDuringTheAppendGetsTheRecordInANewFile) {
  const std::string path = dir.File("veza.dat");
  testing::WriteBytes(path, Encoded(testing::MakeLogRecord(1, 2, 0, 0, "old")));
  const int fd = ::open(path.c_str(), O_RDONLY);
  // The exclusive lock makes the writer thread wait, and the sleep gives it time to reach that
  // wait. Unlinking before closing releases the lock only after the file is gone. A single record
  // with start kStart then shows the append went to a new file, not to the unlinked one holding
  // the old record.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  std::thread writer([&] { logger.LogConnection(Connection()); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the writer waits for the lock
  ::unlink(path.c_str());
  ::close(fd);
  writer.join();
  const auto records = ReadLogFile(path).value_or({}).records;
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].start, kStart);
}

// The directory path ends in a slash and does not exist; the logger returns without creating it.
TEST_F(ConnectionLoggingTest, ReturnsWhenTheDataDirectoryIsMissing) {
  FileConnectionLogger elsewhere{dir.File("missing/"), settings, flags,
                                 {messages, texts, statistics, clock}};
  elsewhere.LogConnection(Connection());  // returns; nothing to write into
  EXPECT_FALSE(testing::FileExists(dir.File("missing")));
}

}  // namespace
}  // namespace tarimetar
