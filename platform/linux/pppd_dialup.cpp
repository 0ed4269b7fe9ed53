#include "platform/linux/pppd_dialup.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <climits>
#include <cstring>
#include <utility>

#include "platform/linux/pppd_chat.h"
#include "platform/linux/pppd_options.h"

namespace tarimetar {
namespace {

constexpr const char* kDeviceType = "modem";

std::optional<int> PidOf(DialupHandle handle) {
  if (handle == 0 || handle > static_cast<DialupHandle>(INT_MAX)) return std::nullopt;
  return static_cast<int>(handle);
}

std::string KernelIpv4(const std::string& interfaceName) {
  ifaddrs* addresses = nullptr;
  if (::getifaddrs(&addresses) != 0) return {};
  std::string result;
  for (const ifaddrs* a = addresses; a != nullptr && result.empty(); a = a->ifa_next) {
    if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET) continue;
    if (interfaceName != a->ifa_name) continue;
    sockaddr_in address{};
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
  const std::string line = text->substr(0, text->find_first_of("\r\n"));
  in_addr address{};
  if (::inet_pton(AF_INET, line.c_str(), &address) != 1) return {};
  char normalized[INET_ADDRSTRLEN] = {};
  return ::inet_ntop(AF_INET, &address, normalized, sizeof normalized) ? normalized : "";
}

}  // namespace

std::string InterfaceIpv4(const PppdRoot& root, const std::string& interfaceName) {
  if (interfaceName.empty() || interfaceName.find('/') != std::string::npos) return {};
  return root.IsFake() ? FakeIpv4(root, interfaceName) : KernelIpv4(interfaceName);
}

PppdDialupEntries::PppdDialupEntries(PppdRoot root) : root_(std::move(root)) {}

std::vector<std::string> PppdDialupEntries::EnumerateEntries() { return ListPeerEntries(root_); }

EntryPropertiesResult PppdDialupEntries::Properties(const std::string& entryName) {
  EntryPropertiesResult result;
  const std::optional<PppdOptions> options = PppdOptionReader(root_).FromPeer(entryName);
  if (!options) {
    if (IsPeerEntryName(entryName) && root_.Exists("/etc/ppp/peers/" + entryName)) {
      result.error = "Error opening /etc/ppp/peers/" + entryName;
    }
    return result;
  }
  EntryProperties properties;
  if (options->connect) {
    if (const std::optional<ChatCommand> chat = ChatOfConnect(*options->connect)) {
      properties.localPhoneNumber = ChatDialString(*chat, root_).value_or("");
    }
  }
  result.properties = properties;
  return result;
}

PppdDialupConnections::PppdDialupConnections(PppdRoot root)
    : root_(std::move(root)), scanner_(root_), commands_(std::make_unique<PppdCommands>(root_)) {}

PppdDialupConnections::PppdDialupConnections(PppdRoot root,
                                             std::unique_ptr<PppdCommands> commands)
    : root_(std::move(root)), scanner_(root_), commands_(std::move(commands)) {}

std::optional<std::vector<DialupConnection>> PppdDialupConnections::Enumerate() {
  commands_->ReapFinished();
  std::vector<DialupConnection> connections;
  for (const PppdConnection& found : scanner_.Scan()) {
    connections.push_back({static_cast<DialupHandle>(found.link.pid), found.link.entryName,
                           kDeviceType, found.link.options.device});
  }
  return connections;
}

std::optional<int> PppdDialupConnections::State(DialupHandle handle) {
  const std::optional<PppdConnection> connection = Find(handle);
  if (!connection) return std::nullopt;
  return connection->link.state;
}

std::optional<std::vector<DialupLink>> PppdDialupConnections::Links(DialupHandle handle) {
  const std::optional<PppdConnection> connection = Find(handle);
  if (!connection) return std::nullopt;
  std::vector<DialupLink> links{{1, connection->link.state, ReportedLinkSpeed(root_, connection->link)}};
  for (const PppdLink& further : connection->furtherLinks) {
    links.push_back({static_cast<int>(links.size()) + 1, further.state, ReportedLinkSpeed(root_, further)});
  }
  return links;
}

bool PppdDialupConnections::HangUp(DialupHandle handle) {
  const std::optional<PppdConnection> connection = Find(handle);
  if (!connection) return false;
  scanner_.ForgetScan();
  bool requested = commands_->HangUp(connection->link.entryName, connection->link.pid);
  for (const PppdLink& further : connection->furtherLinks) {
    requested = commands_->HangUp(further.entryName, further.pid) || requested;
  }
  return requested;
}

std::string PppdDialupConnections::IpAddress(DialupHandle handle) {
  const std::optional<PppdConnection> connection = Find(handle);
  if (!connection) return {};
  return InterfaceIpv4(root_, connection->link.interfaceName);
}

bool PppdDialupConnections::Dial(const std::string& entryName) {
  scanner_.ForgetScan();
  return commands_->Dial(entryName);
}

std::optional<PppdConnection> PppdDialupConnections::Find(DialupHandle handle) const {
  const std::optional<int> pid = PidOf(handle);
  if (!pid) return std::nullopt;
  return scanner_.Find(*pid);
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

}  // namespace tarimetar
