/*
 * Caches one scan of the pppd processes and answers the dial-up connection questions from it.
 * Connections() scans again when the cached scan is older than kLifetimeMs, never happened, or
 * lists a link whose process or interface has vanished. PppdViewConnections finds connections by
 * pid in that list, so any of its calls may trigger such a rescan.
 */
#include "libs/dunstat/linux/pppd_link_view.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/linux/pppd/link_facts.h"

namespace tarimetar::dunstat {
PppdLinkView::PppdLinkView(PppdRoot root, SystemTime& time)
    : root_(root), scanner_(std::move(root)), time_(time) {}

const std::vector<PppdConnection>& PppdLinkView::Connections() {
  if (!IsCurrent()) {
    connections_ = scanner_.Scan();
    scannedAt_ = time_.TickCount();
    ++scans_;
  }
  return connections_;
}

bool PppdLinkView::IsCurrent() const {
  // Unsigned subtraction survives the tick wrap: a scan at 4294967000 checked at tick 300 is 596
  // ms old and still current.
  if (!scannedAt_ || time_.TickCount() - *scannedAt_ >= kLifetimeMs) return false;
  // A few stats per link: far cheaper than a scan, and a link that went
  // down is not reported for the rest of the second.
  return std::all_of(connections_.begin(), connections_.end(), [this](const PppdConnection& connection) {
    return IsPresent(connection.link) &&
           std::all_of(connection.furtherLinks.begin(), connection.furtherLinks.end(),
                       [this](const PppdLink& link) { return IsPresent(link); });
  });
}

bool PppdLinkView::IsPresent(const PppdLink& link) const {
  // A link whose pid has no /proc entry is gone; a link without an interface name yet counts as
  // present while its process runs.
  if (!root_.Exists("/proc/" + std::to_string(link.pid))) return false;
  return link.interfaceName.empty() || root_.Exists("/sys/class/net/" + link.interfaceName);
}

PppdViewConnections::PppdViewConnections(PppdRoot root, PppdLinkView& view) : root_(std::move(root)), view_(view) {}

std::vector<RasConnection> PppdViewConnections::Enumerate() {
  std::vector<RasConnection> connections;
  for (const PppdConnection& found : view_.Connections()) {
    // The pid becomes the handle; Find skips pids that are not positive, so such an entry is
    // listed but never found by handle.
    connections.push_back({static_cast<ConnectionHandle>(found.link.pid), found.link.entryName, kPppdDeviceType,
                           found.link.options.device});
  }
  return connections;
}

std::optional<std::int64_t> PppdViewConnections::ConnectSpeed(ConnectionHandle handle) {
  const PppdConnection* connection = Find(handle);
  if (connection == nullptr) return std::nullopt;
  return ReportedLinkSpeed(root_, connection->link);
}

std::string PppdViewConnections::IpAddress(ConnectionHandle handle) {
  const PppdConnection* connection = Find(handle);
  if (connection == nullptr) return {};
  return InterfaceIpv4(root_, connection->link.interfaceName);
}

const PppdConnection* PppdViewConnections::Find(ConnectionHandle handle) {
  const auto& connections = view_.Connections();
  const auto found = std::find_if(connections.begin(), connections.end(), [handle](const PppdConnection& c) {
    return c.link.pid > 0 && static_cast<ConnectionHandle>(c.link.pid) == handle;
  });
  return found != connections.end() ? &*found : nullptr;
}

}  // namespace tarimetar::dunstat
