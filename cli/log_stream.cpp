// Reading the connection log record by record for report and export.
#include <string>
#include <unordered_map>
#include <vector>

#include "cli/log_commands.h"
#include "common/codepage.h"
#include "storage/connection_log.h"

namespace tarimetar::cli {
namespace {

// Each distinct type name is converted once; a log of ever new names (a
// damaged one) starts the table over rather than growing it without end.
class NameCache {
 public:
  // Consecutive connections mostly share their type: the last one is
  // tried first.
  const std::string& Utf8(std::string_view raw) {
    // A raw name equal to the previous one returns the stored text without hashing. last_ being
    // null means nothing has been converted yet.
    if (last_ != nullptr && raw == lastRaw_) return *last_;
    auto found = utf8_.find(std::string(raw));
    if (found == utf8_.end()) {
      // Once 4096 distinct names are held, the whole table is dropped before the new name goes in.
      // This bounds memory, and the new name is then the only entry.
      if (utf8_.size() >= kMaxNames) utf8_.clear();
      found = utf8_.emplace(std::string(raw), Cp1250ToUtf8(raw)).first;
    }
    // lastRaw_ views the map's own key and last_ points at its value. unordered_map elements keep
    // their addresses when others are inserted, so both stay valid until a clear. After a clear
    // they are set again right here.
    lastRaw_ = found->first;
    last_ = &found->second;
    return *last_;
  }

 private:
  std::string_view lastRaw_;
  const std::string* last_ = nullptr;
  static constexpr std::size_t kMaxNames = 4096;
  std::unordered_map<std::string, std::string> utf8_;
};

std::string Prefix(std::string_view command) { return "tarimetar-cli " + std::string(command) + ": "; }

// Zero ignored bytes means the file ended on a record boundary, so there is nothing to warn about.
void WarnPartial(const std::string& path, std::size_t bytes, std::string_view command, Io& io) {
  if (bytes == 0) return;
  io.err << Prefix(command) << "warning: " << path << " ends in " << bytes
         << " bytes of an incomplete record; they are left out\n";
}

// The transfer file whole, for the join; a missing one joins nothing.
bool ReadTransfers(const std::string& path, std::string_view command, Io& io,
                   std::vector<TransferRecord>& transfers) {
  // On success, a partial tail is warned about and the records are kept. A file that is not
  // regular is an error and returns false, which becomes kExitUsage. A missing file silently joins
  // nothing. Any other failure is only a warning, and the log is still read without transfers.
  const auto read = ReadTransferFile(path);
  if (read) {
    WarnPartial(path, read->ignoredBytes, command, io);
    transfers = std::move(read->records);
    return true;
  }
  if (read.error().code == StorageErrorCode::NotRegular) {
    io.err << Prefix(command) << read.error().message << '\n';
    return false;
  }
  if (read.error().code != StorageErrorCode::NotFound) {
    io.err << Prefix(command) << "warning: " << read.error().message << '\n';
  }
  return true;
}

}  // namespace

// Reads the whole transfer file first, then scans the log in chunks. Each record's start time is
// looked up in the join, and visit receives the record, its transfer or null, and its cached UTF-8
// name. Returns kExitOk, kExitFailure for a missing or unreadable log, or kExitUsage for a path
// that is not a regular file.
int StreamLog(const std::string& dir, std::string_view command, Io& io, const LogVisitor& visit) {
  const std::string logPath = LogFilePath(dir);
  const std::string transferPath = TransferFilePath(dir);
  std::vector<TransferRecord> transfers;
  if (!ReadTransfers(transferPath, command, io, transfers)) return kExitUsage;
  TransferJoin join(transfers);
  NameCache names;
  std::uint64_t withoutTransfer = 0;
  // The visitor runs inside the scan callback, so records reach it while the log is still being
  // read, before the scan's result is known.
  const auto scanned = ScanLogFile(logPath, RecordFileReading(), [&](std::span<const LogRecord> records) {
    for (const LogRecord& record : records) {
      const std::uint32_t t = join.Find(record.start);
      if (t == kNoTransfer) ++withoutTransfer;
      // The name is a reference into the cache. A visitor that keeps it past the call must copy
      // it.
      visit(record, t == kNoTransfer ? nullptr : &transfers[t], names.Utf8(record.Name()));
    }
  });
  if (!scanned) {
    if (scanned.error().code == StorageErrorCode::NotRegular) {
      io.err << Prefix(command) << scanned.error().message << '\n';
      return kExitUsage;
    }
    if (scanned.error().code == StorageErrorCode::NotFound) {
      io.err << "tarimetar-cli: Ne postoji datoteka s informacijama o vezama: " << logPath << '\n';
    } else {
      io.err << Prefix(command) << scanned.error().message << '\n';
    }
    return kExitFailure;
  }
  WarnPartial(logPath, scanned->ignoredBytes, command, io);
  // The warning gives a count such as "3 of 120 connections", where the second figure is the
  // scanner's total record count.
  if (withoutTransfer > 0) {
    io.err << Prefix(command) << "warning: " << withoutTransfer << " of " << scanned->records
           << " connections have no record in " << transferPath
           << "; their transfer figures are left empty\n";
  }
  return kExitOk;
}

}  // namespace tarimetar::cli
