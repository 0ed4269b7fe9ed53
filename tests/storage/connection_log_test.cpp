/*
 * Tests the record storage: the byte-exact layout of log and transfer records, decoding of foreign
 * or absurd bytes, and file reading for a missing file, an empty file, a torn tail, block
 * boundaries, non-regular files, locks and a size limit. It also covers building file paths,
 * joining transfer records to log records by exact start time, and a stable sort for nearly sorted
 * keys, which is checked against std::stable_sort. Expected bytes are built by joining per-field
 * constants in record order, so a change to one field shows up as a mismatch in just that part.
 */
#include "storage/connection_log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cstring>
#include <algorithm>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "storage/record_order.h"
#include "tests/storage/log_files.h"

namespace tarimetar {
namespace {

using testing::Encoded;
using testing::MakeLogRecord;

// 2001-03-05 12:00 and 18:00 as stored: exact binary fractions.
constexpr double kNoon = 36955.5;
constexpr double kEvening = 36955.75;
// The exact bytes each value is expected to occupy in a record; the tests below compare whole
// records against these pieces joined in field order.
const std::string kNoonBytes("\x00\x00\x00\x00\x70\x0B\xE2\x40", 8);
const std::string kEveningBytes("\x00\x00\x00\x00\x78\x0B\xE2\x40", 8);
const std::string kCostBytes("\x00\x00\x00\x00\x00\x00\xF4\x3F", 8);  // 1.25
const std::string kImpulseBytes("\xFD\xFF\xFF\xFF", 4);               // -3
// Three zero bytes close every log record after the 21-byte name field, as the concatenation at
// the end of IsByteExact shows.
const std::string kPadding(3, '\0');

std::string Spaces(std::size_t n) { return std::string(n, ' '); }

TEST(LogRecordEncoding, IsByteExact) {
  struct Case {
    const char* what;
    std::string nameUtf8;
    std::string nameField;  // length byte and the 20 name bytes
  };
  // The name field is one length byte followed by 20 name bytes, padded with spaces. The length
  // counts characters as stored (for example 5 for "HiNet"), not the UTF-8 bytes of the input.
  const std::vector<Case> cases = {
      {"short name padded with spaces", "HiNet", "\x05HiNet" + Spaces(15)},
      {"25 characters keep the first 20", "ABCDEFGHIJKLMNOPQRSTUVWXY",
       "\x14" "ABCDEFGHIJKLMNOPQRST"},
      {"no connection type", "", std::string(1, '\0') + Spaces(20)},
      // 20 characters, 30 UTF-8 bytes, 20 Windows-1250 bytes.
      {"Windows-1250 name", "Pošta Đurđevac ččćžš",
       "\x14Po\x9Ata \xD0ur\xF0" "evac \xE8\xE8\xE6\x9E\x9A"},
      {"a character without a Windows-1250 code", "Veza €→", "\x07Veza \x80?" + Spaces(13)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = Encoded(MakeLogRecord(kNoon, kEvening, 1.25, -3, c.nameUtf8));
    // The size is checked first so that a layout change reports a size mismatch rather than only a
    // long byte diff.
    ASSERT_EQ(bytes.size(), kLogRecordSize);
    EXPECT_EQ(bytes, kNoonBytes + kEveningBytes + kCostBytes + kImpulseBytes + c.nameField + kPadding);
  }
}

TEST(TransferRecordEncoding, IsByteExact) {
  TransferRecord record;
  record.start = kNoon;
  record.received = 123456789;
  record.sent = 0xFFFFFFFF;
  record.speed = 128000;
  // A transfer record is the 8-byte start followed by received, sent and speed as 4 bytes each.
  // sent is set to 0xFFFFFFFF to check that the largest 32-bit value survives encoding.
  EXPECT_EQ(Encoded(record), kNoonBytes + std::string("\x15\xCD\x5B\x07", 4) +
                                 std::string("\xFF\xFF\xFF\xFF", 4) +
                                 std::string("\x00\xF4\x01\x00", 4));
}

TEST(LogRecordDecoding, ReadsBackWhatWasWrittenAndToleratesAbsurdValues) {
  const LogRecord written = MakeLogRecord(kNoon, kEvening, 1.25, -3, "Pošta Đurđevac ččćžš");
  const LogRecord read = DecodeLogRecord(EncodeLogRecord(written).data());
  EXPECT_EQ(read.start, kNoon);
  EXPECT_EQ(read.end, kEvening);
  EXPECT_EQ(read.cost, 1.25);
  EXPECT_EQ(read.impulses, -3);
  EXPECT_EQ(read.NameUtf8(), "Pošta Đurđevac ččćžš");

  // A foreign writer: length 200, NaN start, infinite end, garbage padding.
  auto bytes = EncodeLogRecord(written);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  std::memcpy(bytes.data(), &nan, 8);
  std::memcpy(bytes.data() + 8, &inf, 8);
  bytes[28] = 200;
  bytes[49] = bytes[50] = bytes[51] = 0xAB;
  const LogRecord odd = DecodeLogRecord(bytes.data());
  EXPECT_TRUE(std::isnan(odd.start));
  EXPECT_TRUE(std::isinf(odd.end));
  // A length byte of 200 is larger than the field, so the decoded name is cut to kMaxNameBytes
  // instead of reading past the record.
  EXPECT_EQ(odd.Name().size(), kMaxNameBytes);
}

TEST(RecordFileReading, IgnoresATrailingPartialRecordAndAMissingFile) {
  testing::TempDir dir;
  const std::string log = dir.File("veza.dat");
  const std::string transfer = dir.File("veza.stt");

  // A missing file is an error with code NotFound, while an existing empty file below reads
  // successfully with no records.
  EXPECT_EQ(ReadLogFile(log).error().code, StorageErrorCode::NotFound);
  EXPECT_EQ(ReadTransferFile(transfer).error().code, StorageErrorCode::NotFound);

  testing::WriteBytes(log, "");
  EXPECT_TRUE(ReadLogFile(log).ok());
  EXPECT_TRUE(ReadLogFile(log)->records.empty());

  std::string bytes;
  for (int i = 0; i < 3; ++i) bytes += Encoded(MakeLogRecord(kNoon + i, kEvening + i, i, i, "HiNet"));
  // Three whole records plus the first 51 bytes of a fourth. The partial record is dropped and its
  // 51 bytes are counted as ignored, not reported as an error.
  testing::WriteBytes(log, bytes + bytes.substr(0, 51));
  const RecordFile<LogRecord> read = ReadLogFile(log).value_or({});
  ASSERT_EQ(read.records.size(), 3u);
  EXPECT_EQ(read.ignoredBytes, 51u);
  EXPECT_EQ(read.records[2].start, kNoon + 2);
  EXPECT_EQ(read.records[2].impulses, 2);

  TransferRecord one;
  one.start = kNoon;
  one.sent = 7;
  // The 4 bytes of "torn" after one whole transfer record are likewise counted in ignoredBytes.
  testing::WriteBytes(transfer, Encoded(one) + "torn");
  const RecordFile<TransferRecord> transfers = ReadTransferFile(transfer).value_or({});
  ASSERT_EQ(transfers.records.size(), 1u);
  EXPECT_EQ(transfers.records[0].sent, 7u);
  EXPECT_EQ(transfers.ignoredBytes, 4u);
}

// Records are read in blocks: a record count on either side of a block's
// size comes out whole and in order, with the torn tail counted.
TEST(RecordFileReading, ScansAcrossBlocksInFileOrder) {
  testing::TempDir dir;
  const std::string transfer = dir.File("veza.stt");
  // Counts just below, at and above 16384 records, plus 40000, which spans several blocks. Each
  // record's received field holds its index, so the callback can check order across block
  // boundaries.
  for (const std::size_t count : {16383U, 16384U, 16385U, 40000U}) {
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) bytes += Encoded(TransferRecord{kNoon + static_cast<double>(i), static_cast<std::uint32_t>(i), 0, 0});
    testing::WriteBytes(transfer, bytes + "tor");
    std::uint32_t next = 0;
    bool inOrder = true;
    // The callback may be called several times with spans; next carries the expected index from
    // one call to the next, and at the end it must equal the count.
    const auto scan = ScanTransferFile(transfer, RecordFileReading(), [&](std::span<const TransferRecord> records) {
      for (const TransferRecord& r : records) inOrder = inOrder && r.received == next++;
    });
    ASSERT_TRUE(scan.ok());
    EXPECT_EQ(scan->records, count);
    EXPECT_EQ(scan->ignoredBytes, 3U);
    EXPECT_EQ(next, count);
    EXPECT_TRUE(inOrder);
  }
}

// A directory or a FIFO in place of a record file is refused, the FIFO
// without waiting for a writer.
TEST(RecordFileReading, RefusesWhatIsNotARegularFile) {
  testing::TempDir dir;
  ASSERT_EQ(::mkdir(dir.File("veza.dat").c_str(), 0700), 0);
  ASSERT_EQ(::mkfifo(dir.File("veza.stt").c_str(), 0600), 0);
  EXPECT_EQ(ReadLogFile(dir.File("veza.dat")).error().code, StorageErrorCode::NotRegular);
  EXPECT_EQ(ReadTransferFile(dir.File("veza.stt")).error().code, StorageErrorCode::NotRegular);
  // RegularFileSize applies the same checks, refusing the FIFO as NotRegular and a missing name as
  // NotFound.
  EXPECT_EQ(RegularFileSize(dir.File("veza.stt")).error().code, StorageErrorCode::NotRegular);
  EXPECT_EQ(RegularFileSize(dir.File("nema")).error().code, StorageErrorCode::NotFound);
}

TEST(RecordFileReading, DataDirectoryWithOrWithoutTrailingSlash) {
  // A trailing slash on the directory is not doubled in the path, and no slash is added when one
  // is already there.
  EXPECT_EQ(LogFilePath("/data/"), "/data/veza.dat");
  EXPECT_EQ(TransferFilePath("/data"), "/data/veza.stt");
}

TEST(RecordFileReading, ALockedFileIsReadAnywayOrRefused) {
  testing::TempDir dir;
  const std::string log = dir.File("veza.dat");
  testing::WriteBytes(log, std::string(kLogRecordSize, '\0'));
  const int writer = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
  // The test holds an exclusive flock on its own read-only descriptor. With the lock held, a
  // reading built with 5 ms still returns the one record, and the same reading with the second
  // argument true fails with Locked.
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);

  const auto anyway = ReadLogFile(log, RecordFileReading(std::chrono::milliseconds(5)));
  ASSERT_TRUE(anyway.ok());
  EXPECT_EQ(anyway->records.size(), 1U);
  const auto refused = ReadLogFile(log, RecordFileReading(std::chrono::milliseconds(5), true));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().code, StorageErrorCode::Locked);
  ::close(writer);
}

TEST(FileReading, StopsAtTheSizeLimitAndNamesTheFile) {
  // /dev/zero never ends, so only maxBytes = 100 stops the read, and it fails with TooLarge. A
  // 101-byte file is one byte over the same limit, while the default options read it whole.
  const auto device = ReadFileBytes("/dev/zero", {.maxBytes = 100, .sharedLock = {}, .failWhenLocked = false});
  ASSERT_FALSE(device.ok());
  EXPECT_EQ(device.error().code, StorageErrorCode::TooLarge);

  testing::TempDir dir;
  testing::WriteBytes(dir.File("f"), std::string(101, 'x'));
  EXPECT_EQ(ReadFileBytes(dir.File("f"), {.maxBytes = 100, .sharedLock = {}, .failWhenLocked = false}).error().code,
            StorageErrorCode::TooLarge);
  EXPECT_EQ(ReadFileBytes(dir.File("f")), std::string(101, 'x'));
  const auto missing = ReadFileBytes(dir.File("nema"));
  EXPECT_EQ(missing.error().code, StorageErrorCode::NotFound);
  // The error message names the file it failed on.
  EXPECT_NE(missing.error().message.find("nema"), std::string::npos);
}

// Builds a transfer record with only start and received set; sent and speed are 0.
TransferRecord TransferAt(double start, std::uint32_t received) { return {start, received, 0, 0}; }

// The join takes, for each connection, the first transfer record in file
// order with exactly its start, whatever order the file is in.
TEST(TransferJoining, FirstRecordWithTheExactStartWins) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<TransferRecord> transfers = {
      TransferAt(kEvening, 1), TransferAt(kNoon, 2), TransferAt(nan, 3), TransferAt(kNoon, 4),
      TransferAt(kEvening, 5)};
  const struct {
    double start;
    std::uint32_t expected;
  } cases[] = {
      {kNoon, 1}, {kEvening, 0}, {kNoon + 1e-9, kNoTransfer}, {nan, kNoTransfer}, {0.0, kNoTransfer},
  };
  TransferJoin join(transfers);
  for (const auto& c : cases) EXPECT_EQ(join.Find(c.start), c.expected) << c.start;

  std::vector<LogRecord> log(2);
  log[0].start = kEvening;
  log[1].start = kNoon;
  // JoinTransfers gives one transfer index per log record, in log order. With no transfer records,
  // every log record gets kNoTransfer.
  EXPECT_EQ(JoinTransfers(log, transfers), (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(JoinTransfers(log, {}), (std::vector<std::uint32_t>{kNoTransfer, kNoTransfer}));
}

// Keys in order but for displaced ones, of every shape the log takes: one
// record too early or too late, a block from a clock set back, a log joined
// after another, a reversed run, many equal keys.
TEST(NearlySortedOrder, AgreesWithAStableSort) {
  struct Item {
    double key;
    int origin;
    bool operator==(const Item&) const = default;
  };
  // The fixed seed 7 makes the displaced positions and the equal keys the same on every run.
  std::mt19937 random(7);
  const auto shapes = std::vector<std::pair<const char*, std::function<void(std::vector<Item>&)>>>{
      {"in order", [](std::vector<Item>&) {}},
      {"a few displaced", [&](std::vector<Item>& v) {
         for (int k = 0; k < 10; ++k) std::swap(v[random() % v.size()], v[random() % v.size()]);
       }},
      {"one far too late first", [](std::vector<Item>& v) { v.front().key = 1e9; }},
      {"one far too early last", [](std::vector<Item>& v) { v.back().key = -1e9; }},
      {"one too late, then one too early", [](std::vector<Item>& v) {
         v[100].key = 1e9;
         v[101].key = -1e9;
       }},
      {"a block set back", [](std::vector<Item>& v) {
         for (std::size_t i = 300; i < 400; ++i) v[i].key -= 50;
       }},
      {"two logs joined", [](std::vector<Item>& v) {
         // The second half is shifted back by size / 3 (about 333), so it overlaps the first half
         // the way an appended older log would.
         for (std::size_t i = v.size() / 2; i < v.size(); ++i) v[i].key -= static_cast<double>(v.size()) / 3;
       }},
      {"reversed", [](std::vector<Item>& v) { std::reverse(v.begin(), v.end()); }},
      {"equal keys", [&](std::vector<Item>& v) {
         for (Item& item : v) item.key = static_cast<double>(random() % 5);
       }},
  };
  for (const auto& [what, shape] : shapes) {
    SCOPED_TRACE(what);
    std::vector<Item> items;
    // Keys floor(i / 3) form runs of three equal keys. origin is reassigned after shaping, so the
    // comparison with std::stable_sort also checks that equal keys keep their order.
    for (int i = 0; i < 1000; ++i) items.push_back({std::floor(i / 3.0), i});
    shape(items);
    for (std::size_t i = 0; i < items.size(); ++i) items[i].origin = static_cast<int>(i);
    std::vector<Item> expected = items;
    std::stable_sort(expected.begin(), expected.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    StableSortNearlySorted(items, [](const Item& item) { return item.key; });
    EXPECT_EQ(items, expected);
  }
}

}  // namespace
}  // namespace tarimetar
