#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A simulator scenario: the dial-up peers of the fake system and the steps
// played into it, one per line of a small text format (docs/SIMULATOR.md).
namespace tarimetar::sim {

struct PeerDefinition {
  std::string name;
  std::string number;           // what chat dials (digits, ',', '*', '#')
  std::string device;           // tty base name; ttyS<position> when not given
  std::int64_t speed = 57600;   // what the modem reports after CONNECT
  bool demand = false;          // dial on demand
  bool multilink = false;       // may join a second channel
};

enum class Action {
  Wait,     // seconds pass
  Dial,     // pppd starts and chat dials (a demand pppd takes its modem)
  Auth,     // the modem connected: pppd made its interface, not up yet
  Up,       // the interface is up; traffic flows at the given rates
  Hangup,   // the call ends normally
  Busy,     // the line is busy: chat gives up, the call never comes up
  Drop,     // the carrier is lost: interface and pppd gone at once
  Join,     // a second multilink channel joins the bundle
  Leave,    // the second channel leaves
  Start,    // a demand pppd starts and waits for traffic
  Stop,     // a demand pppd ends
};

struct Step {
  Action action = Action::Wait;
  std::string peer;
  double seconds = 0;           // Wait
  std::uint64_t rxRate = 0;     // Up: bytes per second received
  std::uint64_t txRate = 0;     // Up: bytes per second sent
  int line = 0;                 // 1-based line in the scenario text
};

struct Scenario {
  std::vector<PeerDefinition> peers;
  std::vector<Step> steps;
};

struct ScenarioParse {
  Scenario scenario;
  std::vector<std::string> errors;  // "line N: what is wrong"; empty when valid
  bool ok() const { return errors.empty(); }
};

inline constexpr double kMaxWaitSeconds = 86400;
inline constexpr std::uint64_t kMaxRate = 1000000000;
inline constexpr std::size_t kMaxPeers = 16;

// Parses the whole text; every line in error is reported, and a scenario
// with errors is not to be played.
ScenarioParse ParseScenario(std::string_view text);

// A peer name pppd accepts as a file in /etc/ppp/peers and that no command
// takes for an option: letters, digits, '.', '_', '-', not starting with
// '.' or '-', at most 64 characters.
bool IsPeerName(std::string_view name);

std::string_view ActionName(Action action);

}  // namespace tarimetar::sim
