#pragma once

#include <array>
#include <cstddef>
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/datetime.h"
#include "storage/file_io.h"
#include "storage/result.h"

// The connection log "veza.dat" (52-byte records) and the transfer file
// "veza.stt" (20-byte records): flat files of little-endian fixed-size
// records without a header, appended to in the order connections end. The
// two are joined by the connection's start, equal bit for bit.
namespace tarimetar {

inline constexpr std::string_view kLogFileName = "veza.dat";
inline constexpr std::string_view kTransferFileName = "veza.stt";
inline constexpr std::size_t kLogRecordSize = 52;
inline constexpr std::size_t kTransferRecordSize = 20;
inline constexpr std::size_t kMaxNameBytes = 20;

// One connection of the log. The name is kept as the stored Windows-1250
// bytes; nameLength is at most kMaxNameBytes.
struct LogRecord {
  DateTime start = 0;
  DateTime end = 0;
  double cost = 0;
  std::int32_t impulses = 0;
  std::uint8_t nameLength = 0;
  std::array<char, kMaxNameBytes> nameBytes{};

  std::string_view Name() const { return {nameBytes.data(), nameLength}; }
  // Stores the first 20 bytes of the Windows-1250 form of a UTF-8 name.
  void SetNameUtf8(std::string_view utf8);
  std::string NameUtf8() const;
};

// Bytes and speed of one connection, keyed by its start.
struct TransferRecord {
  DateTime start = 0;
  std::uint32_t received = 0;
  std::uint32_t sent = 0;
  std::uint32_t speed = 0;  // bits per second, 0 = none
};

using LogRecordBytes = std::array<unsigned char, kLogRecordSize>;
using TransferRecordBytes = std::array<unsigned char, kTransferRecordSize>;

// The name bytes after the valid ones are spaces, the 3 padding bytes zero.
LogRecordBytes EncodeLogRecord(const LogRecord& record);
TransferRecordBytes EncodeTransferRecord(const TransferRecord& record);

// Decoding takes the bits as they are (NaN and infinities included); a name
// length above 20 counts as 20.
LogRecord DecodeLogRecord(const unsigned char* bytes);
TransferRecord DecodeTransferRecord(const unsigned char* bytes);

// Every whole record of a file's contents; a trailing partial record is
// ignored.
std::vector<LogRecord> DecodeLogRecords(std::string_view contents);
std::vector<TransferRecord> DecodeTransferRecords(std::string_view contents);

template <typename Record>
struct RecordFile {
  std::vector<Record> records;
  std::size_t ignoredBytes = 0;  // a trailing partial record
};

// How the record files are read: block by block under a shared advisory lock,
// waiting at most `patience` for a writer's lock; then read anyway, or fail
// with StorageErrorCode::Locked when `failWhenLocked`. There is no size limit;
// what is not a regular file fails with StorageErrorCode::NotRegular.
ReadOptions RecordFileReading(std::chrono::milliseconds patience = std::chrono::milliseconds(500),
                              bool failWhenLocked = false);

// The one tolerant reader of each record file: every whole record, a
// trailing partial record counted but not read.
Result<RecordFile<LogRecord>> ReadLogFile(const std::string& path,
                                          const ReadOptions& options = RecordFileReading());
Result<RecordFile<TransferRecord>> ReadTransferFile(const std::string& path,
                                                    const ReadOptions& options = RecordFileReading());

// What a scan of a record file found.
struct RecordScan {
  std::uint64_t records = 0;
  std::size_t ignoredBytes = 0;  // a trailing partial record
};

// The streaming form of the readers: `visit` gets the whole records block by
// block, in file order, so memory stays at one block whatever the file's size.
Result<RecordScan> ScanLogFile(const std::string& path, const ReadOptions& options,
                               const std::function<void(std::span<const LogRecord>)>& visit);
Result<RecordScan> ScanTransferFile(const std::string& path, const ReadOptions& options,
                                    const std::function<void(std::span<const TransferRecord>)>& visit);

inline constexpr std::uint32_t kNoTransfer = UINT32_MAX;

// The join of the log to the transfer file: a connection's transfer record
// is the first one in file order whose start equals the connection's start
// exactly. A NaN start matches nothing.
class TransferJoin {
 public:
  explicit TransferJoin(std::span<const TransferRecord> transfers);
  // The index of the connection's transfer record, or kNoTransfer. Starts
  // asked in ascending order, as the log nearly always holds them, cost a
  // step each; a start before the previous one is searched for.
  std::uint32_t Find(DateTime connectionStart);

 private:
  std::vector<std::pair<DateTime, std::uint32_t>> byStart_;
  std::size_t next_ = 0;  // the first entry not below the last start asked
};

// Find for every record of the log.
std::vector<std::uint32_t> JoinTransfers(std::span<const LogRecord> log,
                                         std::span<const TransferRecord> transfers);

// Deletes the log under the writer's lock, so a connection being appended
// is not lost with the unlinked file (the writer notices the unlink and
// starts a new log). A read-only or missing log is a failure.
Status DeleteLogFile(const std::string& path);

std::string LogFilePath(std::string_view dataDir);
std::string TransferFilePath(std::string_view dataDir);

}  // namespace tarimetar
