#pragma once

#include <string>
#include <vector>

#include "common/datetime.h"
#include "storage/connection_log.h"
#include "tests/storage/log_files.h"

// Hand-made connection logs and transfer files for the viewer's data engine.
namespace tarimetar::testing {

inline DateTime At(int year, int month, int day, int hour, int minute, int second = 0) {
  return EncodeDateTime(year, month, day, hour, minute, second);
}

// A record whose name is given as raw Windows-1250 bytes (at most 20).
inline LogRecord RawRecord(DateTime start, DateTime end, double cost, int impulses,
                           const std::string& nameBytes) {
  LogRecord record;
  record.start = start;
  record.end = end;
  record.cost = cost;
  record.impulses = impulses;
  record.nameLength = static_cast<std::uint8_t>(nameBytes.size());
  record.nameBytes.fill(' ');
  std::copy(nameBytes.begin(), nameBytes.end(), record.nameBytes.begin());
  return record;
}

inline std::string LogBytes(const std::vector<LogRecord>& records) {
  std::string bytes;
  for (const LogRecord& record : records) bytes += Encoded(record);
  return bytes;
}

inline std::string TransferBytes(const std::vector<TransferRecord>& records) {
  std::string bytes;
  for (const TransferRecord& record : records) bytes += Encoded(record);
  return bytes;
}

// veza.dat and veza.stt in a temporary directory.
class LogDir {
 public:
  std::string Log() const { return dir_.File("veza.dat"); }
  std::string Transfers() const { return dir_.File("veza.stt"); }
  void WriteLog(const std::vector<LogRecord>& records) const {
    WriteBytes(Log(), LogBytes(records));
  }
  void WriteTransfers(const std::vector<TransferRecord>& records) const {
    WriteBytes(Transfers(), TransferBytes(records));
  }

 private:
  TempDir dir_;
};

}  // namespace tarimetar::testing
