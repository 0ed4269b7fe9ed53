// Loading the connection log and the transfer file into STRConnectionCont.
#include <algorithm>
#include <new>
#include <numeric>
#include <unordered_map>

#include "storage/connection_log.h"
#include "domain/viewer/connection_cont.h"

namespace tarimetar {
namespace {

// Reads a record file while holding a shared lock on it, so the counter
// cannot append meanwhile. A file that is missing, cannot be opened, stays
// locked by a writer, or cannot be read into memory comes back as an error.
template <typename Record>
Result<RecordFile<Record>> ReadLocked(
    const std::string& path, std::chrono::milliseconds patience,
    Result<RecordFile<Record>> (*read)(const std::string&, const ReadOptions&)) {
  if (path.empty()) return StorageError{StorageErrorCode::NotFound, "no file name"};
  try {
    return read(path, RecordFileReading(patience, true));
  } catch (const std::bad_alloc&) {
    return StorageError{StorageErrorCode::TooLarge, "too large to read: " + path};
  }
}

template <typename Record>
bool HasWholeRecords(const RecordFile<Record>& file) {
  return !file.records.empty() && file.ignoredBytes == 0;
}

bool ByStart(const auto& a, const auto& b) { return a.Start < b.Start; }

// Sorts stably by Start unless already in order, as an append-only file
// nearly always is. Starts must not be NaN.
template <typename T>
void SortByStart(std::vector<T>& items) {
  if (!std::is_sorted(items.begin(), items.end(), ByStart<T, T>)) {
    std::stable_sort(items.begin(), items.end(), ByStart<T, T>);
  }
}

ConnectionRecord ToConnection(const LogRecord& record) {
  ConnectionRecord c;
  c.Start = record.start;
  c.End = record.end;
  c.Cost = record.cost;
  c.Impulses = record.impulses;
  c.SetName(record.Name());
  return c;
}

}  // namespace

bool STRConnectionCont::Load(const std::string& logFile, const std::string& transferFile,
                             double maxHours) {
  if (logFile.empty() || !(maxHours > 0)) return false;
  const double limitDays = maxHours / 24;
  {
    const auto log = ReadLocked(logFile, lockPatience_, ReadLogFile);
    if (log) {
      if (!HasWholeRecords(*log)) return false;
      ReplaceConnections(log->records, limitDays);
    }
  }
  const auto transfers = ReadLocked(transferFile, lockPatience_, ReadTransferFile);
  if (!transfers) return true;
  if (!HasWholeRecords(*transfers)) return false;
  MergeTransfers(transfers->records);
  return true;
}

// Keeps the connections longer than 0 and shorter than the limit in whole
// days, ordered by start.
void STRConnectionCont::ReplaceConnections(std::span<const LogRecord> records, double limitDays) {
  std::vector<ConnectionRecord>().swap(connections_);
  connections_.reserve(records.size());
  longestConnection_ = 0;
  for (const LogRecord& record : records) {
    const double length = record.end - record.start;
    if (!(record.end > record.start) || !(Trunc(length) < limitDays)) continue;
    connections_.push_back(ToConnection(record));
    longestConnection_ = std::max(longestConnection_, length);
  }
  connections_.shrink_to_fit();
  SortByStart(connections_);
  RebuildNames();
}

// The distinct names in unsigned byte order (std::char_traits<char> compares
// as unsigned char). Each connection learns its name's position.
void STRConnectionCont::RebuildNames() {
  std::unordered_map<std::string_view, std::uint32_t> idOfName;
  std::vector<std::string_view> distinct;
  std::string_view previousName;
  std::uint32_t previousId = kNoNameId;
  for (ConnectionRecord& c : connections_) {
    const std::string_view name = c.NameView();
    if (previousId == kNoNameId || name != previousName) {
      const auto [it, added] =
          idOfName.try_emplace(name, static_cast<std::uint32_t>(distinct.size()));
      if (added) distinct.push_back(name);
      previousName = name;
      previousId = it->second;
    }
    c.NameId = previousId;
  }
  std::vector<std::uint32_t> order(distinct.size());
  std::iota(order.begin(), order.end(), 0U);
  std::sort(order.begin(), order.end(),
            [&](std::uint32_t a, std::uint32_t b) { return distinct[a] < distinct[b]; });
  std::vector<std::uint32_t> rank(distinct.size());
  names_.assign(distinct.size(), ConnectionName{});
  for (std::uint32_t position = 0; position < order.size(); ++position) {
    rank[order[position]] = position;
    CopyName(names_[position].Name, sizeof names_[position].Name, distinct[order[position]]);
  }
  for (ConnectionRecord& c : connections_) c.NameId = rank[c.NameId];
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
