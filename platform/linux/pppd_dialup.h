#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "domain/ports/dialup.h"
#include "platform/linux/pppd_command.h"
#include "platform/linux/pppd/links.h"
#include "platform/linux/pppd/root.h"

// The system's dial-up networking on Linux: pppd started by pon/poff with
// its peers in /etc/ppp/peers. A connection's handle is its pppd's pid.
namespace tarimetar {

// How long one look at /proc answers the questions of a running program:
// well under the one-second tick, so every tick sees a fresh system.
inline constexpr std::chrono::milliseconds kPppdScanReuse{250};

// The dial-up entries are the peers; an entry's number is what its chat
// script dials. Country and area codes are never used.
class PppdDialupEntries final : public DialupEntries {
 public:
  explicit PppdDialupEntries(PppdRoot root);

  std::vector<std::string> EnumerateEntries() override;
  EntryPropertiesResult Properties(const std::string& entryName) override;

 private:
  PppdRoot root_;
};

class PppdDialupConnections final : public DialupConnections {
 public:
  explicit PppdDialupConnections(PppdRoot root);
  // With the hang-up and dial commands given (tests).
  PppdDialupConnections(PppdRoot root, std::unique_ptr<PppdCommands> commands);

  std::optional<std::vector<DialupConnection>> Enumerate() override;
  std::optional<int> State(DialupHandle handle) override;
  std::optional<std::vector<DialupLink>> Links(DialupHandle handle) override;
  bool HangUp(DialupHandle handle) override;
  std::string IpAddress(DialupHandle handle) override;
  bool Dial(const std::string& entryName) override;

  // Answers the questions of one moment from one look at /proc: a scan is
  // reused for up to window (see PppdScanner::ReuseScansFor).
  void ReuseScansFor(std::chrono::milliseconds window) { scanner_.ReuseScansFor(window); }

 private:
  std::optional<PppdConnection> Find(DialupHandle handle) const;

  PppdRoot root_;
  PppdScanner scanner_;
  std::unique_ptr<PppdCommands> commands_;
};

// pon dials without a confirmation window: there is nothing to press.
class PppdConnectPress final : public ConnectPress {
 public:
  bool PressConnect() override { return true; }
};

}  // namespace tarimetar
