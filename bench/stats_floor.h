/*
 * Computes the floor's per-hour totals from a connection log and its transfer file. FloorHours
 * reads each file whole through ReadWhole and decodes fixed-size records (52 bytes per connection,
 * 20 per transfer) into local structs. It sorts each list by start only when it is out of order,
 * then walks both once to copy transfer counts onto connections. Finally it splits every kept
 * connection at full hours into FloorResult. A file that cannot be opened reads as empty and adds
 * no records.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The floor of the viewer's loading and hour statistics: the plainest program
// doing the same essential work. It reads both files whole, parses them into
// plain structs, checks the order and stable-sorts by start, joins the
// transfer records by exact start (the first in the file wins), and adds
// every connection longer than 0 and shorter than a day, split at full
// hours, into 24 hour buckets per type.
namespace tarimetar::bench {

// Sums for one hour and one type. count counts hour pieces, so a connection spanning two hours
// adds 2.
struct FloorTotals {
  double time = 0, cost = 0, received = 0, sent = 0;
  std::uint32_t count = 0;
};

// hours[h][t] belongs to names[t]; once FloorHours returns, every hour's vector has names.size()
// entries.
struct FloorResult {
  std::vector<std::string> names;
  std::array<std::vector<FloorTotals>, 24> hours;
};

inline std::string ReadWhole(const std::string& path) {
  std::string bytes;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return bytes;
  char buffer[1 << 16];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, got);
  std::fclose(file);
  return bytes;
}

inline FloorResult FloorHours(const std::string& logPath, const std::string& transferPath) {
  struct Connection {
    double start, end, cost;
    std::uint32_t received = 0, sent = 0, type;
  };
  struct Transfer {
    double start;
    std::uint32_t received, sent, index;
  };
  FloorResult result;
  std::unordered_map<std::string, std::uint32_t> typeOf;
  std::vector<Connection> connections;
  std::string_view previousName;
  std::uint32_t previousType = 0;
  {
    const std::string log = ReadWhole(logPath);
    connections.reserve(log.size() / 52);
    for (std::size_t at = 0; at + 52 <= log.size(); at += 52) {
      Connection c{};
      std::memcpy(&c.start, log.data() + at, 8);
      std::memcpy(&c.end, log.data() + at + 8, 8);
      std::memcpy(&c.cost, log.data() + at + 16, 8);
      // Drops zero, negative or NaN lengths (every comparison with NaN is false) and lengths of a
      // whole day or more: for 0.5 to 1.5, trunc(1.0) is 1, which is not below 1.
      if (!(c.end > c.start) || !(std::trunc(c.end - c.start) < 1)) continue;
      const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(log[at + 28]), 20);
      std::string_view name(log.data() + at + 29, length);
      name = name.substr(0, name.find('\0'));
      // Consecutive records of one type reuse the last lookup. Types get ids in order of first
      // appearance, so names[id] is the type's name.
      if (connections.empty() || name != previousName) {
        const auto [it, added] = typeOf.try_emplace(std::string(name), static_cast<std::uint32_t>(result.names.size()));
        if (added) result.names.emplace_back(name);
        previousName = name;
        previousType = it->second;
      }
      c.type = previousType;
      connections.push_back(c);
    }
  }
  const auto byStart = [](const auto& a, const auto& b) { return a.start < b.start; };
  // stable_sort keeps file order among equal starts, which the join below relies on for transfers.
  if (!std::is_sorted(connections.begin(), connections.end(), byStart)) {
    std::stable_sort(connections.begin(), connections.end(), byStart);
  }
  std::vector<Transfer> transfers;
  {
    const std::string bytes = ReadWhole(transferPath);
    transfers.reserve(bytes.size() / 20);
    for (std::size_t at = 0; at + 20 <= bytes.size(); at += 20) {
      Transfer t{};
      std::memcpy(&t.start, bytes.data() + at, 8);
      std::memcpy(&t.received, bytes.data() + at + 8, 4);
      std::memcpy(&t.sent, bytes.data() + at + 12, 4);
      t.index = static_cast<std::uint32_t>(transfers.size());
      // A NaN start is dropped before sorting, since comparing NaN with < would break the ordering
      // that the sort and the join need.
      if (!std::isnan(t.start)) transfers.push_back(t);
    }
  }
  if (!std::is_sorted(transfers.begin(), transfers.end(), byStart)) {
    std::stable_sort(transfers.begin(), transfers.end(), byStart);
  }
  std::size_t next = 0;
  for (Connection& c : connections) {
    while (next < transfers.size() && transfers[next].start < c.start) ++next;
    // next only moves forward and stays put on a match. So connections sharing a start all take
    // the first transfer in file order with that start, and unmatched ones keep 0.
    if (next < transfers.size() && transfers[next].start == c.start) {
      c.received = transfers[next].received;
      c.sent = transfers[next].sent;
    }
  }
  for (auto& hour : result.hours) hour.resize(result.names.size());
  for (const Connection& c : connections) {
    const double length = c.end - c.start;
    // h counts hours from time zero. For 12:50 to 13:10, h starts at the 12:00 hour: the first
    // piece is 10 minutes up to 13:00, the next hour gives the other 10 minutes, each with a share
    // of 0.5, and the following hour ends the loop.
    for (double h = std::floor(c.start * 24); h / 24 < c.end; ++h) {
      const double piece = std::min(c.end, (h + 1) / 24) - std::max(c.start, h / 24);
      const double share = piece / length;
      // fmod maps the running hour number back to the hour of the day, 0 to 23.
      FloorTotals& t = result.hours[static_cast<std::size_t>(std::fmod(h, 24))][c.type];
      t.time += piece;
      t.cost += c.cost * share;
      t.received += c.received * share;
      t.sent += c.sent * share;
      ++t.count;
    }
  }
  return result;
}

}  // namespace tarimetar::bench
