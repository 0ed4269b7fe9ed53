/*
 * Adapts the pppd link view to the library's dial-up, telephony and performance-counter
 * interfaces. PppdTelephony snapshots the connections at Initialize as lines numbered from 0,
 * hands out line handles as index + 1, and reports each still-running connection as one call,
 * named by its handle, whose rate is the reported link speed. SysfsTrafficCounters has a single
 * query and two counters matched by their Ras Total paths; each collection sums rx_bytes and
 * tx_bytes over the interfaces its lister returns.
 */
#include "libs/dunstat/linux/pppd_sources.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "libs/dunstat/pdh_traffic_query.h"

namespace tarimetar::dunstat {
namespace {

constexpr CounterQuery kQuery = 1;

}  // namespace

std::optional<std::vector<RasConnection>> PppdConnectionSource::Enumerate(std::size_t capacity) {
  std::vector<RasConnection> connections = dialup_.Enumerate();
  // More connections than capacity fails the whole listing rather than truncating it.
  if (connections.size() > capacity) return std::nullopt;
  return connections;
}

std::optional<PppIpProjection> PppdConnectionSource::PppIp(ConnectionHandle connection) {
  if (!dialup_.IsActive(connection)) return std::nullopt;
  std::string address = dialup_.IpAddress(connection);
  if (address.empty()) return PppIpProjection{kProjectionNotComplete, {}};
  return PppIpProjection{0, std::move(address)};
}

std::optional<std::string> PppdConnectionSource::StatusDeviceName(ConnectionHandle connection) {
  // Lists afresh through the view, so the name is that of a connection present now.
  const std::vector<RasConnection> listed = dialup_.Enumerate();
  const auto found = std::find_if(listed.begin(), listed.end(),
                                  [connection](const RasConnection& c) { return c.handle == connection; });
  if (found == listed.end()) return std::nullopt;
  return found->deviceName;
}

TapiAnswer<TapiSession> PppdTelephony::Initialize(std::string_view) {
  lines_ = dialup_.Enumerate();
  // Line indices refer to this snapshot until Shutdown or the next Initialize; a connection that
  // comes up later gets no line. The app handle is always 1.
  return {kTapiSuccess, {1, static_cast<std::uint32_t>(lines_.size())}};
}

TapiAnswer<std::uint32_t> PppdTelephony::NegotiateApiVersion(TapiApp, std::uint32_t device, std::uint32_t,
                                                             std::uint32_t high) {
  if (!IsLine(device)) return {kLineErrOperationFailed, {}};
  return {kTapiSuccess, high};
}

TapiAnswer<std::string> PppdTelephony::LineName(TapiApp, std::uint32_t device, std::uint32_t) {
  if (!IsLine(device)) return {kLineErrOperationFailed, {}};
  return {kTapiSuccess, lines_[device].deviceName};
}

TapiAnswer<TapiLine> PppdTelephony::Open(TapiApp, std::uint32_t device, std::uint32_t) {
  if (!IsLine(device)) return {kLineErrOperationFailed, {}};
  return {kTapiSuccess, TapiLine{device} + 1};
}

TapiAnswer<std::vector<TapiCall>> PppdTelephony::NewCalls(TapiLine line) {
  if (line == 0 || !IsLine(static_cast<std::uint32_t>(line - 1))) return {kLineErrOperationFailed, {}};
  // The connection's call lasts while pppd runs; its handle names it.
  const ConnectionHandle handle = lines_[line - 1].handle;
  // A line whose pppd has since exited has no call, which is success with an empty list.
  if (!dialup_.IsActive(handle)) return {kTapiSuccess, {}};
  return {kTapiSuccess, {handle}};
}

TapiAnswer<std::uint32_t> PppdTelephony::CallRate(TapiCall call) {
  const std::optional<std::int64_t> speed = dialup_.ConnectSpeed(call);
  if (!speed) return {kLineErrOperationFailed, {}};
  // A negative speed becomes 0, and a speed above 4294967295 becomes that maximum.
  const auto rate = std::clamp<std::int64_t>(*speed, 0, std::numeric_limits<std::uint32_t>::max());
  return {kTapiSuccess, static_cast<std::uint32_t>(rate)};
}

TapiResult PppdTelephony::Shutdown(TapiApp) {
  lines_.clear();
  return kTapiSuccess;
}

SysfsTrafficCounters::SysfsTrafficCounters(PppdRoot root, InterfaceLister interfaces)
    : root_(std::move(root)),
      interfaces_(std::move(interfaces)),
      counters_{{kBytesReceivedPath, "rx_bytes", std::nullopt},
                {kBytesTransmittedPath, "tx_bytes", std::nullopt}} {}

std::optional<CounterQuery> SysfsTrafficCounters::OpenQuery() { return kQuery; }

std::optional<CounterHandle> SysfsTrafficCounters::AddCounter(CounterQuery query, std::string_view path) {
  if (query != kQuery) return std::nullopt;
  for (std::size_t i = 0; i < std::size(counters_); ++i) {
    if (path == counters_[i].path) return CounterHandle{i + 1};
  }
  return std::nullopt;
}

bool SysfsTrafficCounters::CollectQueryData(CounterQuery query) {
  if (query != kQuery) return false;
  const auto interfaces = interfaces_();
  // When the interfaces cannot be listed, the collection fails and both stored values stay as they
  // were.
  if (!interfaces) return false;
  // A failed sum stores nullopt, so FormattedLongValue reports no value and PdhTrafficQuery keeps
  // its previous reading.
  for (Counter& counter : counters_) counter.value = Sum(*interfaces, counter.file);
  return true;
}

std::optional<std::int32_t> SysfsTrafficCounters::Sum(const std::vector<std::string>& interfaces,
                                                      const char* file) const {
  std::uint64_t sum = 0;
  for (const auto& name : interfaces) {
    const auto text = root_.ReadFile("/sys/class/net/" + name + "/statistics/" + file);
    const auto value = text ? ParseCounter(*text) : std::nullopt;
    // One unreadable or malformed file makes the whole sum nullopt rather than a partial total.
    if (!value) return std::nullopt;
    sum += *value;
  }
  // Keeps the low 32 bits: a sum of 4294967396 becomes 100, and differences of two readings taken
  // modulo 2^32 stay right across the wrap.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(sum));
}

std::optional<std::int32_t> SysfsTrafficCounters::FormattedLongValue(CounterHandle counter) {
  const Counter* found = Find(counter);
  return found != nullptr ? found->value : std::nullopt;
}

SysfsTrafficCounters::Counter* SysfsTrafficCounters::Find(CounterHandle counter) {
  return counter >= 1 && counter <= std::size(counters_) ? &counters_[counter - 1] : nullptr;
}

std::vector<std::string> PppdInterfaces(const std::vector<PppdConnection>& connections) {
  std::vector<std::string> names;
  for (const auto& connection : connections) {
    const std::string& name = connection.link.interfaceName;
    // Skips links without an interface yet, and names with a slash, which would point outside
    // /sys/class/net/<if> once joined into a path.
    if (name.empty() || name.find('/') != std::string::npos) continue;
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

std::optional<std::uint64_t> ParseCounter(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.remove_suffix(1);
  }
  // Twenty digits is the most a 64-bit value can have; a sign, an inner space or any other
  // character rejects the text.
  if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (const char c : text) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace tarimetar::dunstat
