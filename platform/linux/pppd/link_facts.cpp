/*
 * Reports what the counter and the statistics library show of a pppd connection, built on
 * chat.cpp's parsing and on files read through PppdRoot. Link speeds come from the report file
 * named by chat's -r option in each link's connect option. Peer numbers come from the dial string
 * of the peer's chat script. Addresses come from getifaddrs on the real system or from a /run file
 * under a fake root.
 */
#include "platform/linux/pppd/link_facts.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <cstring>
#include <optional>

#include "platform/linux/pppd/chat.h"
#include "platform/linux/pppd/options.h"

namespace tarimetar {
namespace {

std::string KernelIpv4(const std::string& interfaceName) {
  ifaddrs* addresses = nullptr;
  if (::getifaddrs(&addresses) != 0) return {};
  std::string result;
  // The loop stops at the first IPv4 address of the named interface, and the list is freed only
  // after it.
  for (const ifaddrs* a = addresses; a != nullptr && result.empty(); a = a->ifa_next) {
    if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET) continue;
    if (interfaceName != a->ifa_name) continue;
    sockaddr_in address{};
    // The family test above makes this an IPv4 address, so it is read as a sockaddr_in.
    std::memcpy(&address, a->ifa_addr, sizeof address);
    char text[INET_ADDRSTRLEN] = {};
    if (::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text) != nullptr) result = text;
  }
  ::freeifaddrs(addresses);
  return result;
}

std::string FakeIpv4(const PppdRoot& root, const std::string& interfaceName) {
  const std::optional<std::string> text = root.ReadFile("/run/" + interfaceName + ".ip");
  if (!text) return {};
  // Only the first line counts, and it is parsed and printed again so that the answer has
  // inet_ntop's form. A line inet_pton rejects, trailing spaces included, gives empty.
  const std::string line = text->substr(0, text->find_first_of("\r\n"));
  in_addr address{};
  if (::inet_pton(AF_INET, line.c_str(), &address) != 1) return {};
  char normalized[INET_ADDRSTRLEN] = {};
  return ::inet_ntop(AF_INET, &address, normalized, sizeof normalized) ? normalized : "";
}

}  // namespace

std::vector<PppdLinkStatus> LinkStatuses(const PppdRoot& root, const PppdConnection& connection) {
  std::vector<PppdLinkStatus> statuses{{connection.link.state, ReportedLinkSpeed(root, connection.link)}};
  for (const PppdLink& further : connection.furtherLinks) {
    statuses.push_back({further.state, ReportedLinkSpeed(root, further)});
  }
  return statuses;
}

// The modem's CONNECT report when chat recorded one, else 0: a bare number
// among the options is the serial port's rate, not the call's.
std::int64_t ReportedLinkSpeed(const PppdRoot& root, const PppdLink& link) {
  if (link.options.connect) {
    const std::optional<ChatCommand> chat = ChatOfConnect(*link.options.connect);
    if (chat && chat->reportFile) {
      if (const std::optional<std::string> report = root.ReadFile(*chat->reportFile)) {
        if (const std::optional<std::int64_t> speed = ReportedConnectSpeed(*report)) return *speed;
      }
    }
  }
  return 0;
}

std::string InterfaceIpv4(const PppdRoot& root, const std::string& interfaceName) {
  // A name with '/' is refused, since FakeIpv4 builds a file path from it.
  if (interfaceName.empty() || interfaceName.find('/') != std::string::npos) return {};
  return root.IsFake() ? FakeIpv4(root, interfaceName) : KernelIpv4(interfaceName);
}

PppdPeerNumber ReadPeerNumber(const PppdRoot& root, const std::string& name) {
  const std::optional<PppdOptions> options = PppdOptionReader(root).FromPeer(name);
  if (!options) {
    // Unreadable options are told apart: a valid entry name whose peer file exists is Unreadable,
    // anything else is Missing.
    const bool exists = IsPeerEntryName(name) && root.Exists("/etc/ppp/peers/" + name);
    return {exists ? PeerReading::Unreadable : PeerReading::Missing, {}};
  }
  PppdPeerNumber peer{PeerReading::Read, {}};
  if (options->connect) {
    if (const std::optional<ChatCommand> chat = ChatOfConnect(*options->connect)) {
      // A script with no dial command and no -T number still counts as Read, with an empty number.
      peer.number = ChatDialString(*chat, root).value_or("");
    }
  }
  return peer;
}

}  // namespace tarimetar
