#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/linux/pppd/links.h"
#include "platform/linux/pppd/root.h"

// What the counter and the statistics library both report of a pppd
// connection: its links' states and call speeds, its address, and the
// number a peer dials.
namespace tarimetar {

struct PppdLinkStatus {
  PppdLinkState state = PppdLinkState::Waiting;
  std::int64_t connectSpeed = 0;  // bit/s, 0 when chat reported none
};

// The connection's own link first, then the further links of its bundle.
std::vector<PppdLinkStatus> LinkStatuses(const PppdRoot& root, const PppdConnection& connection);

// The call's speed from the CONNECT line in chat's report file; 0 when chat
// reported none (the serial port's rate is not the call's).
std::int64_t ReportedLinkSpeed(const PppdRoot& root, const PppdLink& link);

// The IPv4 address of an interface: from the kernel on the real system;
// under a fake root the first line of /run/IFNAME.ip. Empty when none.
std::string InterfaceIpv4(const PppdRoot& root, const std::string& interfaceName);

enum class PeerReading { Read, Missing, Unreadable };

struct PppdPeerNumber {
  PeerReading reading = PeerReading::Missing;
  std::string number;  // what the peer's chat script dials; empty when none
};

// The number /etc/ppp/peers/NAME dials. Unreadable: the peer is there but
// cannot be read; Missing: NAME is no peer.
PppdPeerNumber ReadPeerNumber(const PppdRoot& root, const std::string& name);

}  // namespace tarimetar
