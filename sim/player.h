#pragma once

#include <chrono>
#include <csignal>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sim/fake_root.h"
#include "sim/scenario.h"

// Plays a scenario into a fake system in real time.
//
// The counter measures a call in wall-clock seconds from the moment it sees
// the link until the link is gone, so the time scale never shortens a call:
// while any call is up (from "auth" on) the scenario's waits pass at 1x. The
// scale compresses only the waits while no call is counted (idle time,
// dialing) and multiplies the byte rates, so the counters of a short call
// carry what the scaled call would have carried.
namespace tarimetar::sim {

struct PlayerOptions {
  double scale = 1;    // 1 or more
  bool loop = false;   // play the steps again and again until stopped
  // How long a link that hangs up keeps its interface with its final
  // counters, so that the counter's last once-a-second reading sees them.
  std::chrono::milliseconds linger{1500};
};

class Player {
 public:
  // stop is set from a signal handler to end the play.
  Player(const FakeRoot& root, const Scenario& scenario, PlayerOptions options, std::ostream& events,
         std::ostream& warnings, const volatile std::sig_atomic_t& stop);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Plays the steps (again and again with loop) until they end or stop is
  // set; then every link still up ends. False when the fake system could
  // not be written.
  bool Play();

  // One step; then the links of every peer that is still up stay.
  void Run(const Step& step);
  // Ends every link still up, as when the player exits.
  void Finish();
  bool Failed() const { return failed_; }

 private:
  using Clock = std::chrono::steady_clock;

  struct Link {
    int pppd = 0;
    int chat = 0;              // the running connect script, 0 when none
    int joined = 0;            // a second multilink channel's pppd, 0 when none
    std::string interface;     // empty until the modem connected (not for demand)
    bool locked = false;       // holds the modem's lock
    bool up = false;
    double rx = 0;
    double tx = 0;
    std::uint64_t rxRate = 0;
    std::uint64_t txRate = 0;
    std::optional<Clock::time_point> endsAt;  // hanging up: gone at this time
    std::string endReason;
  };
  struct PeerState {
    const PeerDefinition* definition = nullptr;
    std::optional<Link> link;
  };

  void Dial(PeerState& peer);
  void Auth(PeerState& peer);
  void Up(PeerState& peer, const Step& step);
  void Busy(PeerState& peer);
  void Join(PeerState& peer);
  void Leave(PeerState& peer);
  void StartDemand(PeerState& peer);
  void HangUp(PeerState& peer, const std::string& reason);
  void End(PeerState& peer, const std::string& reason);
  void ReleaseCall(PeerState& peer);

  // Lets seconds of scenario time pass (scaled while no call is counted),
  // growing counters, serving hang-up requests and ending lingering links.
  void Wait(double seconds);
  // Waits until no link of the peer is lingering.
  void Settle(PeerState& peer);
  void Slice();
  bool AnyCallCounted() const;
  static bool CallCounted(const Link& link);
  void ServeHangupRequests();
  void WriteCounters(Link& link);

  int NewPid() { return nextPid_++; }
  std::string FreeInterface() const;
  void MakeInterface(PeerState& peer, const std::string& name, bool up);
  void RemoveInterface(const Link& link, const std::string& peer);
  std::string LockFile(const PeerState& peer) const { return "/run/lock/LCK.." + peer.definition->device; }
  void StartChat(PeerState& peer);
  void EndChat(Link& link);
  void Event(const char* what, const PeerState& peer, const std::string& extra = {});
  void Skip(const Step& step, const char* why);
  void Check(bool written);
  PeerState* Find(const std::string& name);

  const FakeRoot& root_;
  std::vector<PeerState> peers_;
  std::vector<Step> steps_;
  PlayerOptions options_;
  std::ostream& events_;
  std::ostream& warnings_;
  const volatile std::sig_atomic_t& stop_;
  int nextPid_;
  bool failed_ = false;
  Clock::time_point lastSlice_;
  Clock::time_point lastCounterWrite_;
};

}  // namespace tarimetar::sim
