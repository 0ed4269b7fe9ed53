/*
 * Adapts the pppd scanner and commands to the dial-up ports. Entries are the peers, and
 * connections are running pppd processes found by scanning, with each pppd's pid as its handle.
 * Every method that takes a handle looks the pid up again through Find, so a handle whose pppd has
 * ended gives nullopt, false or an empty result. HangUp and Dial call ForgetScan first, so later
 * questions see the system after the command and not a reused scan. Enumerate also reaps finished
 * commands.
 */
#include "platform/linux/pppd_dialup.h"

#include <climits>
#include <utility>

#include "platform/linux/pppd/link_facts.h"
#include "platform/linux/pppd/options.h"

namespace tarimetar {
namespace {

std::optional<int> PidOf(DialupHandle handle) {
  // Handle 0 and handles above INT_MAX are no pid: 4294967296, for example, gives nullopt instead
  // of wrapping to 0.
  if (handle == 0 || handle > static_cast<DialupHandle>(INT_MAX)) return std::nullopt;
  return static_cast<int>(handle);
}

int DialupStateOf(PppdLinkState state) {
  switch (state) {
    case PppdLinkState::Waiting: return kDialupOpenPort;
    case PppdLinkState::Dialing: return kDialupConnectDevice;
    case PppdLinkState::Authenticating: return kDialupAuthenticate;
    case PppdLinkState::Connected: return kDialupConnected;
  }
  // Reached only for a value outside the listed cases.
  return kDialupOpenPort;
}

}  // namespace

PppdDialupEntries::PppdDialupEntries(PppdRoot root) : root_(std::move(root)) {}

std::vector<std::string> PppdDialupEntries::EnumerateEntries() { return ListPeerEntries(root_); }

EntryPropertiesResult PppdDialupEntries::Properties(const std::string& entryName) {
  const PppdPeerNumber peer = ReadPeerNumber(root_, entryName);
  EntryPropertiesResult result;
  // A peer that is neither read nor unreadable gives a result with neither properties nor an
  // error.
  if (peer.reading == PeerReading::Read) {
    EntryProperties properties;
    properties.localPhoneNumber = peer.number;
    result.properties = properties;
  } else if (peer.reading == PeerReading::Unreadable) {
    result.error = "Error opening /etc/ppp/peers/" + entryName;
  }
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
    // The pid becomes the handle that State, Links, HangUp and IpAddress take later.
    connections.push_back({static_cast<DialupHandle>(found.link.pid), found.link.entryName,
                           kPppdDeviceType, found.link.options.device});
  }
  return connections;
}

std::optional<int> PppdDialupConnections::State(DialupHandle handle) {
  const std::optional<PppdConnection> connection = Find(handle);
  if (!connection) return std::nullopt;
  return DialupStateOf(connection->link.state);
}

std::optional<std::vector<DialupLink>> PppdDialupConnections::Links(DialupHandle handle) {
  const std::optional<PppdConnection> connection = Find(handle);
  if (!connection) return std::nullopt;
  std::vector<DialupLink> links;
  for (const PppdLinkStatus& status : LinkStatuses(root_, *connection)) {
    // Links are numbered from 1 in the order LinkStatuses returns them.
    links.push_back({static_cast<int>(links.size()) + 1, DialupStateOf(status.state), status.connectSpeed});
  }
  return links;
}

bool PppdDialupConnections::HangUp(DialupHandle handle) {
  const std::optional<PppdConnection> connection = Find(handle);
  if (!connection) return false;
  // Forgotten before the commands run, so the next scan is taken afresh and not reused from before
  // the hang-up.
  scanner_.ForgetScan();
  bool requested = commands_->HangUp(connection->link.entryName, connection->link.pid);
  for (const PppdLink& further : connection->furtherLinks) {
    // HangUp is called before the ||, so every further link is hung up even after a failure; the
    // result is true when any request succeeded.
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
  // Forgotten so the next question sees the new pppd and not a scan taken before dialing.
  scanner_.ForgetScan();
  return commands_->Dial(entryName);
}

std::optional<PppdConnection> PppdDialupConnections::Find(DialupHandle handle) const {
  const std::optional<int> pid = PidOf(handle);
  if (!pid) return std::nullopt;
  return scanner_.Find(*pid);
}

}  // namespace tarimetar
