#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/scenario.h"

// The files of a fake system under a root directory, as pppd, chat and the
// kernel would show them: peers and chat scripts, /proc entries of
// processes, pid files, modem locks, network interfaces and their counters.
namespace tarimetar::sim {

class FakeRoot {
 public:
  explicit FakeRoot(std::string root) : root_(std::move(root)) {}

  const std::string& Root() const { return root_; }

  // The directories, /etc/ppp/options, the pppd program, one peers file,
  // chat script and modem device per peer. False with a message when a file
  // cannot be written.
  bool Prepare(const std::vector<PeerDefinition>& peers, std::string& error) const;

  // Replaces a file at once (a reader never sees it half written).
  bool Write(const std::string& path, const std::string& text) const;
  void Remove(const std::string& path) const;
  bool Exists(const std::string& path) const;

  // A process: /proc/PID/cmdline and /proc/PID/stat naming its parent.
  bool Process(int pid, int parent, const std::vector<std::string>& args) const;
  void EndProcess(int pid) const { Remove("/proc/" + std::to_string(pid)); }

  // The interface's flags (IFF_UP or not) and its byte counters.
  bool InterfaceFlags(const std::string& name, bool up) const;
  bool InterfaceCounters(const std::string& name, std::uint64_t rx, std::uint64_t tx) const;

  // The chat report file of a peer, where the modem's answer is recorded.
  static std::string ReportFile(const std::string& peer) { return "/var/log/chat-" + peer + ".report"; }

  // The simulator's own directory in the fake root: the player's pid file
  // and hang-up requests.
  static std::string ControlDirectory() { return "/run/tarimetar-sim"; }
  static std::string HangupRequest(const std::string& peer) { return ControlDirectory() + "/hangup." + peer; }
  static std::string PlayerPidFile() { return ControlDirectory() + "/player.pid"; }

 private:
  std::string root_;
};

// The peers file and the chat script the simulator writes for a peer.
std::string PeerFileText(const PeerDefinition& peer);
std::string ChatScriptText();

}  // namespace tarimetar::sim
