#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "libs/dunstat/ports.h"
#include "platform/linux/pppd/links.h"
#include "platform/linux/pppd/root.h"

// The library's view of the pppd links. Scanning /proc reads every
// process's command line, so one scan serves all the questions of a
// counted second instead of one scan per question.
namespace tarimetar::dunstat {

class PppdLinkView {
 public:
  // Longer than the calls of one tick take, shorter than the one-second
  // tick: each tick looks at the system once.
  static constexpr std::uint32_t kLifetimeMs = 900;

  PppdLinkView(PppdRoot root, SystemTime& time);

  // The connections as last scanned; scans again when that scan is older
  // than kLifetimeMs, never happened, or lists a link that is gone.
  const std::vector<PppdConnection>& Connections();
  // Makes the next question scan again.
  void Forget() { scannedAt_.reset(); }
  std::uint64_t Scans() const { return scans_; }

 private:
  bool IsCurrent() const;
  bool IsPresent(const PppdLink& link) const;

  PppdRoot root_;
  PppdScanner scanner_;
  SystemTime& time_;
  std::optional<std::uint32_t> scannedAt_;
  std::vector<PppdConnection> connections_;
  std::uint64_t scans_ = 0;
};

// The dial-up connections as the view shows them, a connection's handle
// being its pppd's pid. The library only looks: it never dials or hangs up.
class PppdViewConnections {
 public:
  PppdViewConnections(PppdRoot root, PppdLinkView& view);

  std::vector<RasConnection> Enumerate();
  bool IsActive(ConnectionHandle handle) { return Find(handle) != nullptr; }
  // The connect speed of the connection's own link; nullopt when it is gone.
  std::optional<std::int64_t> ConnectSpeed(ConnectionHandle handle);
  // Empty when the connection is gone or has no address yet.
  std::string IpAddress(ConnectionHandle handle);

 private:
  const PppdConnection* Find(ConnectionHandle handle);

  PppdRoot root_;
  PppdLinkView& view_;
};

}  // namespace tarimetar::dunstat
