/*
 * Converts log and transfer records to their fixed-size little-endian bytes and back, field by
 * field at fixed offsets, and reads record files whole or block by block. Both readers go through
 * ScanRecordFile, whose blocks hold a whole number of records, so only the end of the file can
 * hold a partial record. TransferJoin sorts the transfer starts once and then answers log starts
 * mostly by walking forward.
 */
#include "storage/connection_log.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/codepage.h"
#include "storage/file_io.h"
#include "storage/record_order.h"

namespace tarimetar {
namespace {

// Put and Get copy numbers as they lie in memory, so a big-endian build would store them reversed;
// the build stops instead.
static_assert(std::endian::native == std::endian::little,
              "the record codecs copy little-endian numbers as they are in memory");

// Log record layout: start at 0, end at 8, cost at 16, the 4-byte impulses at 24, the length byte
// at 28, the 20 name bytes at 29 to 48, and padding at 49 to 51.
constexpr std::size_t kNameLengthOffset = 28;
constexpr std::size_t kNameOffset = 29;
// maxBytes does not apply to ReadFileBlocks; half of SIZE_MAX keeps maxBytes + 1 from wrapping in
// ReadOpenFile.
constexpr std::size_t kNoSizeLimit = SIZE_MAX / 2;
constexpr auto kDeleteLockPatience = std::chrono::milliseconds(500);

template <typename T>
void Put(unsigned char* out, std::size_t offset, T value) {
  std::memcpy(out + offset, &value, sizeof value);
}

template <typename T>
T Get(const unsigned char* in, std::size_t offset) {
  T value;
  std::memcpy(&value, in + offset, sizeof value);
  return value;
}

const unsigned char* Bytes(std::string_view contents) {
  return reinterpret_cast<const unsigned char*>(contents.data());
}

// Records decoded per block of the scan: about 850 KB of log.
constexpr std::size_t kRecordsPerBlock = 16384;

// One vector is reused for every block, so the span given to visit is valid only until visit
// returns. A block is kRecordsPerBlock * recordSize bytes, 851968 for the log, so it never yields
// more records than the vector holds; a 100-byte log gives one record and 48 ignored bytes.
template <typename Record, typename Decode>
Result<RecordScan> ScanRecordFile(const std::string& path, const ReadOptions& options,
                                  std::size_t recordSize, Decode decode,
                                  const std::function<void(std::span<const Record>)>& visit) {
  std::vector<Record> decoded(kRecordsPerBlock);
  const auto decodeBlock = [&](std::string_view block) {
    // An empty last block, when the size is a multiple of the block, gets no visit.
    const std::size_t count = block.size() / recordSize;
    for (std::size_t i = 0; i < count; ++i) decoded[i] = decode(Bytes(block) + i * recordSize);
    if (count > 0) visit(std::span<const Record>(decoded.data(), count));
  };
  const Result<std::uint64_t> bytes = ReadFileBlocks(path, options, kRecordsPerBlock * recordSize, decodeBlock);
  if (!bytes) return bytes.error();
  return RecordScan{*bytes / recordSize, static_cast<std::size_t>(*bytes % recordSize)};
}

// The whole file as records; the size seen before reading sizes the list.
template <typename Record, typename Scan>
Result<RecordFile<Record>> ReadRecordFile(const std::string& path, const ReadOptions& options,
                                          std::size_t recordSize, Scan scan) {
  RecordFile<Record> file;
  // Only a reservation: a failed stat reserves nothing and leaves the error to the scan.
  if (const auto size = RegularFileSize(path)) file.records.reserve(static_cast<std::size_t>(*size / recordSize));
  const Result<RecordScan> scanned = scan(path, options, [&](std::span<const Record> records) {
    file.records.insert(file.records.end(), records.begin(), records.end());
  });
  if (!scanned) return scanned.error();
  file.ignoredBytes = scanned->ignoredBytes;
  return file;
}

}  // namespace

// Cut after conversion, so a 25-byte Windows-1250 name keeps its first 20 bytes; the rest are
// spaces, as EncodeLogRecord writes them.
void LogRecord::SetNameUtf8(std::string_view utf8) {
  const std::string cp1250 = Utf8ToCp1250(utf8);
  nameLength = static_cast<std::uint8_t>(std::min(cp1250.size(), kMaxNameBytes));
  nameBytes.fill(' ');
  std::copy_n(cp1250.begin(), nameLength, nameBytes.begin());
}

std::string LogRecord::NameUtf8() const { return Cp1250ToUtf8(Name()); }

LogRecordBytes EncodeLogRecord(const LogRecord& record) {
  LogRecordBytes out{};
  Put(out.data(), 0, record.start);
  Put(out.data(), 8, record.end);
  Put(out.data(), 16, record.cost);
  Put(out.data(), 24, record.impulses);
  // Clamped again because nameLength is public; a larger value would copy past the 20 name bytes.
  const std::size_t length = std::min<std::size_t>(record.nameLength, kMaxNameBytes);
  out[kNameLengthOffset] = static_cast<unsigned char>(length);
  std::fill_n(out.begin() + kNameOffset, kMaxNameBytes, ' ');
  std::copy_n(record.nameBytes.begin(), length, out.begin() + kNameOffset);
  return out;  // bytes 49..51 stay zero
}

TransferRecordBytes EncodeTransferRecord(const TransferRecord& record) {
  TransferRecordBytes out{};
  Put(out.data(), 0, record.start);
  Put(out.data(), 8, record.received);
  Put(out.data(), 12, record.sent);
  Put(out.data(), 16, record.speed);
  return out;
}

LogRecord DecodeLogRecord(const unsigned char* bytes) {
  LogRecord record;
  record.start = Get<double>(bytes, 0);
  record.end = Get<double>(bytes, 8);
  record.cost = Get<double>(bytes, 16);
  record.impulses = Get<std::int32_t>(bytes, 24);
  record.nameLength = std::min<std::uint8_t>(bytes[kNameLengthOffset], kMaxNameBytes);
  // All 20 bytes are copied, even those past the length, which Name() leaves out.
  std::memcpy(record.nameBytes.data(), bytes + kNameOffset, kMaxNameBytes);
  return record;
}

TransferRecord DecodeTransferRecord(const unsigned char* bytes) {
  TransferRecord record;
  record.start = Get<double>(bytes, 0);
  record.received = Get<std::uint32_t>(bytes, 8);
  record.sent = Get<std::uint32_t>(bytes, 12);
  record.speed = Get<std::uint32_t>(bytes, 16);
  return record;
}

std::vector<LogRecord> DecodeLogRecords(std::string_view contents) {
  std::vector<LogRecord> records(contents.size() / kLogRecordSize);
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i] = DecodeLogRecord(Bytes(contents) + i * kLogRecordSize);
  }
  return records;
}

std::vector<TransferRecord> DecodeTransferRecords(std::string_view contents) {
  std::vector<TransferRecord> records(contents.size() / kTransferRecordSize);
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i] = DecodeTransferRecord(Bytes(contents) + i * kTransferRecordSize);
  }
  return records;
}

ReadOptions RecordFileReading(std::chrono::milliseconds patience, bool failWhenLocked) {
  // patience always fills sharedLock, so a shared lock is always tried.
  return {kNoSizeLimit, patience, failWhenLocked};
}

Result<RecordScan> ScanLogFile(const std::string& path, const ReadOptions& options,
                               const std::function<void(std::span<const LogRecord>)>& visit) {
  return ScanRecordFile<LogRecord>(path, options, kLogRecordSize, DecodeLogRecord, visit);
}

Result<RecordScan> ScanTransferFile(const std::string& path, const ReadOptions& options,
                                    const std::function<void(std::span<const TransferRecord>)>& visit) {
  return ScanRecordFile<TransferRecord>(path, options, kTransferRecordSize, DecodeTransferRecord, visit);
}

Result<RecordFile<LogRecord>> ReadLogFile(const std::string& path, const ReadOptions& options) {
  return ReadRecordFile<LogRecord>(path, options, kLogRecordSize, ScanLogFile);
}

Result<RecordFile<TransferRecord>> ReadTransferFile(const std::string& path, const ReadOptions& options) {
  return ReadRecordFile<TransferRecord>(path, options, kTransferRecordSize, ScanTransferFile);
}

TransferJoin::TransferJoin(std::span<const TransferRecord> transfers) {
  byStart_.reserve(transfers.size());
  for (std::size_t i = 0; i < transfers.size(); ++i) {
    // NaN starts are left out, since NaN compares false with everything and would break the sort
    // and the searches; each entry keeps its index in the file.
    if (!std::isnan(transfers[i].start)) byStart_.emplace_back(transfers[i].start, static_cast<std::uint32_t>(i));
  }
  // The file is in the order connections ended, so it is nearly always
  // sorted; the stable order keeps the first in the file first among equal
  // starts.
  StableSortNearlySorted(byStart_, [](const std::pair<DateTime, std::uint32_t>& e) { return e.first; });
}

// next_ stays where the last call ended. A start at or below the entry before next_ is below the
// last one asked, so lower_bound with {start, 0} finds the first entry of that start; otherwise
// next_ walks forward. With starts 1, 3, 3, 5: asking 3 stops at index 1 and matches; then 2 stays
// at 1 and matches nothing; then 1 restarts at 0 and matches.
std::uint32_t TransferJoin::Find(DateTime connectionStart) {
  if (std::isnan(connectionStart)) return kNoTransfer;
  if (next_ > 0 && connectionStart <= byStart_[next_ - 1].first) {
    next_ = static_cast<std::size_t>(
        std::lower_bound(byStart_.begin(), byStart_.end(), std::pair{connectionStart, 0U}) - byStart_.begin());
  }
  while (next_ < byStart_.size() && byStart_[next_].first < connectionStart) ++next_;
  return next_ < byStart_.size() && byStart_[next_].first == connectionStart ? byStart_[next_].second
                                                                               : kNoTransfer;
}

std::vector<std::uint32_t> JoinTransfers(std::span<const LogRecord> log,
                                         std::span<const TransferRecord> transfers) {
  TransferJoin join(transfers);
  std::vector<std::uint32_t> transferOf(log.size());
  for (std::size_t i = 0; i < log.size(); ++i) transferOf[i] = join.Find(log[i].start);
  return transferOf;
}

// The lock's outcome is ignored, so after kDeleteLockPatience the log is deleted anyway. An
// appender that opened the log earlier and is waiting on the lock then sees no links in
// AppendToOpenFile and reopens the path, creating a new log. A missing log fails at open as
// NotFound.
Status DeleteLogFile(const std::string& path) {
  if (IsReadOnlyFile(path)) return StorageError{StorageErrorCode::ReadOnly, "read-only file: " + path};
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ErrnoError("cannot open", path, errno);
  LockWithRetry(fd, LOCK_EX, kDeleteLockPatience);
  const int error = ::unlink(path.c_str()) == 0 ? 0 : errno;
  ::close(fd);
  if (error != 0) return ErrnoError("cannot delete", path, error);
  return {};
}

std::string LogFilePath(std::string_view dataDir) { return JoinDataPath(dataDir, kLogFileName); }

std::string TransferFilePath(std::string_view dataDir) {
  return JoinDataPath(dataDir, kTransferFileName);
}

}  // namespace tarimetar
