#include "libs/dunstat/linux/pppd_link_view.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/linux/pppd_dialup.h"

namespace tarimetar::dunstat {
namespace {

constexpr const char* kDeviceType = "modem";

}  // namespace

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
  if (!root_.Exists("/proc/" + std::to_string(link.pid))) return false;
  return link.interfaceName.empty() || root_.Exists("/sys/class/net/" + link.interfaceName);
}

PppdViewConnections::PppdViewConnections(PppdRoot root, PppdLinkView& view) : root_(std::move(root)), view_(view) {}

std::optional<std::vector<DialupConnection>> PppdViewConnections::Enumerate() {
  std::vector<DialupConnection> connections;
  for (const PppdConnection& found : view_.Connections()) {
    connections.push_back(
        {static_cast<DialupHandle>(found.link.pid), found.link.entryName, kDeviceType, found.link.options.device});
  }
  return connections;
}

std::optional<int> PppdViewConnections::State(DialupHandle handle) {
  const PppdConnection* connection = Find(handle);
  if (connection == nullptr) return std::nullopt;
  return connection->link.state;
}

std::optional<std::vector<DialupLink>> PppdViewConnections::Links(DialupHandle handle) {
  const PppdConnection* connection = Find(handle);
  if (connection == nullptr) return std::nullopt;
  std::vector<DialupLink> links{{1, connection->link.state, ReportedLinkSpeed(root_, connection->link)}};
  for (const PppdLink& further : connection->furtherLinks) {
    links.push_back({static_cast<int>(links.size()) + 1, further.state, ReportedLinkSpeed(root_, further)});
  }
  return links;
}

std::string PppdViewConnections::IpAddress(DialupHandle handle) {
  const PppdConnection* connection = Find(handle);
  if (connection == nullptr) return {};
  return InterfaceIpv4(root_, connection->link.interfaceName);
}

const PppdConnection* PppdViewConnections::Find(DialupHandle handle) {
  const auto& connections = view_.Connections();
  const auto found = std::find_if(connections.begin(), connections.end(), [handle](const PppdConnection& c) {
    return c.link.pid > 0 && static_cast<DialupHandle>(c.link.pid) == handle;
  });
  return found != connections.end() ? &*found : nullptr;
}

}  // namespace tarimetar::dunstat
