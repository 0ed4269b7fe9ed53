/*
 * Implements DialupControl over DialupConnections by hanging up each active connection and summing
 * the connect speeds of their connected links. Both methods catch exceptions from the port:
 * HangUpAll stops or skips, and TotalConnectSpeed returns 0.
 */
#include "domain/dialup/link_control.h"

#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace tarimetar {

DialupLinkControl::DialupLinkControl(DialupConnections& connections, Wait wait)
    : connections_(connections), wait_(std::move(wait)) {}

void DialupLinkControl::HangUpAll() {
  std::optional<std::vector<DialupConnection>> active;
  try {
    active = connections_.Enumerate();
  } catch (const std::exception&) {
    return;
  }
  if (!active || active->empty()) return;
  // One link that cannot be hung up must not keep the others charging.
  for (const DialupConnection& connection : *active) {
    try {
      connections_.HangUp(connection.handle);
    } catch (const std::exception&) {
      continue;
    }
  }
  // One wait after all the hang-ups, even when each HangUp threw; no Wait bound means no wait.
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
        // Only connected links with a positive speed add up: two links at 64000 give 128000.
        if (link.state == kDialupConnected && link.connectSpeed > 0) total += link.connectSpeed;
      }
    }
    return total;
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace tarimetar
