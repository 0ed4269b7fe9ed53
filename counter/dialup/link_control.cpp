/*
 * Hangs up active dial-up connections and adds up their link speeds through a DialupConnections
 * interface. Any exception from that interface is treated as nothing to hang up, or as a total
 * speed of 0. HangUpAll waits kHangUpWaitMs through the injected Wait only after every hang-up has
 * been issued without throwing.
 */
#include "counter/dialup/link_control.h"

#include <exception>
#include <utility>

namespace tarimetar {

DialupLinkControl::DialupLinkControl(DialupConnections& connections, Wait wait)
    : connections_(connections), wait_(std::move(wait)) {}

void DialupLinkControl::HangUpAll() {
  try {
    const auto active = connections_.Enumerate();
    // With no list or no connections there is nothing to hang up, so it returns without waiting.
    if (!active || active->empty()) return;
    for (const DialupConnection& connection : *active) connections_.HangUp(connection.handle);
  } catch (const std::exception&) {
    return;  // a hang-up that fails is left to the user
  }
  if (wait_) wait_(kHangUpWaitMs);
}

std::int64_t DialupLinkControl::TotalConnectSpeed() {
  try {
    const auto active = connections_.Enumerate();
    if (!active) return 0;
    std::int64_t total = 0;
    for (const DialupConnection& connection : *active) {
      const auto links = connections_.Links(connection.handle);
      if (!links) continue;  // gone since it was listed
      for (const DialupLink& link : *links) {
        // Only connected links with a positive speed count. Example: links at 28800 and 0 add up
        // to 28800.
        if (link.state == kDialupConnected && link.connectSpeed > 0) total += link.connectSpeed;
      }
    }
    return total;
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace tarimetar
