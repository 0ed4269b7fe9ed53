#pragma once

#include <string>
#include <vector>

#include "platform/linux/pppd/root.h"

namespace tarimetar {

// A whole fake system in a temporary directory, removed afterwards: peers,
// chat scripts, pppd "processes" (/proc/PID/cmdline), pid files and
// network interfaces.
class FakeSystem {
 public:
  FakeSystem();
  ~FakeSystem();
  FakeSystem(const FakeSystem&) = delete;
  FakeSystem& operator=(const FakeSystem&) = delete;

  const std::string& Root() const { return root_; }
  PppdRoot Sysroot() const { return PppdRoot(root_); }

  void Write(const std::string& path, const std::string& text) const;
  void Remove(const std::string& path) const;

  void Peer(const std::string& name, const std::string& text) const;
  // A running pppd with these arguments.
  void Pppd(int pid, const std::vector<std::string>& args) const;
  // Another process, a child of parent.
  void Process(int pid, int parent, const std::vector<std::string>& args) const;
  void EndProcess(int pid) const;
  // pppd's interface: its pid file and, once it exists, /sys/class/net.
  void Interface(const std::string& name, int pid, bool up) const;
  void InterfaceUp(const std::string& name, bool up) const;

 private:
  std::string root_;
};

// The peer "provider" of a modem dialing 0,77100000 through its chat script.
void AddProviderPeer(const FakeSystem& system);
// That peer's link up from the start, as the counter detects and counts it:
// pppd 5150 calling it with ppp0 up.
void ProviderLinkUp(const FakeSystem& system);

}  // namespace tarimetar
