#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/linux/pppd/options.h"
#include "platform/linux/pppd/root.h"

// The running pppd processes and their interfaces, read from /proc, /run
// and /sys/class/net, grouped into dial-up connections.
namespace tarimetar {

// Where a link's call stands: waiting for traffic (a demand pppd between
// calls), dialing (no interface yet), authenticating (interface down) or
// connected (interface up).
enum class PppdLinkState { Waiting, Dialing, Authenticating, Connected };

// Whether the modem has connected: charged from authentication on.
inline bool IsCallUp(PppdLinkState state) {
  return state == PppdLinkState::Authenticating || state == PppdLinkState::Connected;
}

// The device type of every pppd connection.
inline constexpr const char* kPppdDeviceType = "modem";

struct PppdLink {
  int pid = 0;
  PppdOptions options;
  std::string entryName;
  std::string interfaceName;  // empty while pppd has none
  PppdLinkState state = PppdLinkState::Waiting;
  bool waitingOnDemand = false;  // a demand pppd between calls: no call is up
};

// One connection: the link that owns the interface (or is still dialing)
// and, for a multilink bundle, the further links that joined it.
struct PppdConnection {
  PppdLink link;
  std::vector<PppdLink> furtherLinks;
};

class PppdScanner {
 public:
  explicit PppdScanner(PppdRoot root) : root_(root), reader_(std::move(root)) {}

  // The connections ordered by interface number, those still dialing last.
  std::vector<PppdConnection> Scan() const;
  // The connection whose own link is the process pid.
  std::optional<PppdConnection> Find(int pid) const;

  // Lets Scan answer from the previous look at /proc for up to window
  // (0, the default: never), so the several questions of one tick share one
  // scan; ForgetScan makes the next Scan look again.
  void ReuseScansFor(std::chrono::milliseconds window) { reuseWindow_ = window; }
  void ForgetScan() const { lastScanAt_.reset(); }

 private:
  struct PidFileInfo {
    std::string interfaceName;
    std::string linkName;
  };

  // A process that may be a script pppd runs: chat or "sh -c ...".
  struct ScriptProcess {
    int pid = 0;
    int parent = 0;  // 0 until read
  };

  std::vector<PppdConnection> ScanNow() const;
  std::vector<PppdLink> Processes() const;
  std::optional<PppdLink> Process(int pid, const std::vector<std::string>& args,
                                  const std::map<int, PidFileInfo>& pidFiles) const;
  void MarkDialingOnDemand(std::vector<PppdLink>& links,
                           std::vector<ScriptProcess>& scripts) const;
  int ParentOf(int pid) const;
  std::map<int, PidFileInfo> PidFiles() const;
  void ReadPidDirectory(const std::string& directory, std::map<int, PidFileInfo>& info) const;
  PppdLinkState InterfaceState(const std::string& interfaceName) const;
  bool HoldsModemLock(int pid, const std::string& device) const;

  PppdRoot root_;
  PppdOptionReader reader_;
  std::chrono::milliseconds reuseWindow_{0};
  mutable std::optional<std::chrono::steady_clock::time_point> lastScanAt_;
  mutable std::vector<PppdConnection> lastScan_;
};

}  // namespace tarimetar
