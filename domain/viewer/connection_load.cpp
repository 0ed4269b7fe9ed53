// Loading the connection log and the transfer file into STRConnectionCont.
//
// Both files are read block by block: the log's records go straight into the
// 48-byte connections (names into one list), so memory while loading stays
// near the model's own size rather than the files' contents plus the model.
#include <algorithm>
#include <new>
#include <numeric>
#include <string>
#include <unordered_map>

#include "storage/connection_log.h"
#include "storage/record_order.h"
#include "domain/viewer/connection_cont.h"

namespace tarimetar {
namespace {

// Scans a record file while holding a shared lock on it, so the counter
// cannot append meanwhile. A file that is missing, cannot be opened, stays
// locked by a writer, or whose records do not fit in memory comes back as an
// error.
template <typename Record, typename Visit>
Result<RecordScan> ScanLocked(
    const std::string& path, std::chrono::milliseconds patience,
    Result<RecordScan> (*scan)(const std::string&, const ReadOptions&,
                               const std::function<void(std::span<const Record>)>&),
    Visit visit) {
  if (path.empty()) return StorageError{StorageErrorCode::NotFound, "no file name"};
  try {
    return scan(path, RecordFileReading(patience, true), visit);
  } catch (const std::bad_alloc&) {
    return StorageError{StorageErrorCode::TooLarge, "too large to read: " + path};
  }
}

bool HasWholeRecords(const RecordScan& scan) { return scan.records > 0 && scan.ignoredBytes == 0; }

// Makes room for the records a file of this path holds now; a size beyond
// memory reserves nothing (the scan then fails when memory runs out).
template <typename T>
void ReserveFor(std::vector<T>& items, const std::string& path, std::size_t recordSize) {
  const auto size = RegularFileSize(path);
  if (!size) return;
  try {
    items.reserve(static_cast<std::size_t>(*size / recordSize));
  } catch (const std::exception&) {
  }
}

// The connection list of one log, built while the log is scanned.
class ConnectionsBuilder {
 public:
  ConnectionsBuilder(double limitDays, const std::string& logFile) : limitDays_(limitDays) {
    ReserveFor(connections_, logFile, kLogRecordSize);
  }

  // Keeps the connections longer than 0 and shorter than the limit in whole
  // days; each gets the provisional id of its name.
  void Add(std::span<const LogRecord> records) {
    for (const LogRecord& record : records) {
      const double length = record.end - record.start;
      if (!(record.end > record.start) || !(Trunc(length) < limitDays_)) continue;
      ConnectionRecord& c = connections_.emplace_back();
      c.Start = record.start;
      c.End = record.end;
      c.Cost = record.cost;
      c.Impulses = record.impulses;
      c.NameId = IdOf(ConnectionNameOf(record.Name()));
      longest_ = std::max(longest_, length);
    }
  }

  // Orders the connections by start (file order among equal starts) and the
  // names in unsigned byte order (std::char_traits<char> compares as
  // unsigned char), and gives each connection its name's final position.
  void Finish() {
    StableSortNearlySorted(connections_, [](const ConnectionRecord& c) { return c.Start; });
    std::vector<std::uint32_t> order(distinct_.size());
    std::iota(order.begin(), order.end(), 0U);
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return distinct_[a] < distinct_[b]; });
    std::vector<std::uint32_t> rank(distinct_.size());
    names_.assign(distinct_.size(), ConnectionName{});
    for (std::uint32_t position = 0; position < order.size(); ++position) {
      rank[order[position]] = position;
      CopyName(names_[position].Name, sizeof names_[position].Name, distinct_[order[position]]);
    }
    for (ConnectionRecord& c : connections_) c.NameId = rank[c.NameId];
    if (connections_.size() < connections_.capacity() / 10 * 9) connections_.shrink_to_fit();
  }

  std::vector<ConnectionRecord>& Connections() { return connections_; }
  std::vector<ConnectionName>& Names() { return names_; }
  double Longest() const { return longest_; }

 private:
  // Consecutive connections mostly share their type, so the last name is
  // tried before the table.
  std::uint32_t IdOf(std::string_view name) {
    if (previousId_ != kNoNameId && name == distinct_[previousId_]) return previousId_;
    const auto [it, added] = idOfName_.try_emplace(std::string(name), static_cast<std::uint32_t>(distinct_.size()));
    if (added) distinct_.emplace_back(name);
    previousId_ = it->second;
    return previousId_;
  }

  double limitDays_;
  std::vector<ConnectionRecord> connections_;
  std::vector<ConnectionName> names_;
  std::unordered_map<std::string, std::uint32_t> idOfName_;
  std::vector<std::string> distinct_;  // in the order first seen
  std::uint32_t previousId_ = kNoNameId;
  double longest_ = 0;
};

}  // namespace

bool STRConnectionCont::Load(const std::string& logFile, const std::string& transferFile,
                             double maxHours) {
  if (logFile.empty() || !(maxHours > 0)) return false;
  if (!LoadConnections(logFile, maxHours / 24)) return false;
  std::vector<TransferRecord> transfers;
  ReserveFor(transfers, transferFile, kTransferRecordSize);
  const auto scanned = ScanLocked(transferFile, lockPatience_, ScanTransferFile,
                                  [&](std::span<const TransferRecord> records) {
                                    transfers.insert(transfers.end(), records.begin(), records.end());
                                  });
  if (!scanned) return true;
  if (!HasWholeRecords(*scanned)) return false;
  MergeTransfers(transfers);
  return true;
}

// Replaces the connections and names with the log's; a log that cannot be
// read leaves them as they are (true), one of no or not only whole records
// too (false).
bool STRConnectionCont::LoadConnections(const std::string& logFile, double limitDays) {
  ConnectionsBuilder built(limitDays, logFile);
  const auto scanned = ScanLocked(logFile, lockPatience_, ScanLogFile,
                                  [&](std::span<const LogRecord> records) { built.Add(records); });
  if (!scanned) return true;
  if (!HasWholeRecords(*scanned)) return false;
  try {
    built.Finish();
  } catch (const std::bad_alloc&) {
    return true;  // as if the log could not be read
  }
  connections_ = std::move(built.Connections());
  names_ = std::move(built.Names());
  longestConnection_ = built.Longest();
  return true;
}

// Joins the transfer records to the connections by exactly equal start; of
// records with equal starts the first in the file counts. Connections with
// an implausible byte count are then dropped (their names stay listed).
void STRConnectionCont::MergeTransfers(std::span<const TransferRecord> records) {
  TransferJoin join(records);
  for (ConnectionRecord& c : connections_) {
    const std::uint32_t t = join.Find(c.Start);
    if (t == kNoTransfer) continue;
    c.Received = records[t].received;
    c.Sent = records[t].sent;
    c.Speed = records[t].speed;
  }
  std::erase_if(connections_,
                [](const ConnectionRecord& c) { return c.Received > kMaxTransferReceived; });
}

}  // namespace tarimetar
