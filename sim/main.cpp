// tarimetar-sim: a dial-up system played into a fake root directory, for
// the counter to detect under TARIMETAR_SYSROOT without a modem.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "sim/fake_root.h"
#include "sim/player.h"
#include "sim/scenario.h"

namespace {

using tarimetar::sim::FakeRoot;

// Scenario files are limited to 1 MiB, which is 1048576 bytes.
constexpr std::size_t kMaxScenarioBytes = 1 << 20;
// Caps --scale, so an idle hour of the scenario still takes at least one real second.
constexpr double kMaxScale = 3600;

// Set only by the signal handler. The player polls it and ends its links when it becomes nonzero.
volatile std::sig_atomic_t gStop = 0;

void OnStopSignal(int) { gStop = 1; }

const char* const kUsage =
    "usage: tarimetar-sim setup --root DIR SCENARIO\n"
    "       tarimetar-sim play --root DIR [--scale N] [--loop] SCENARIO\n"
    "       tarimetar-sim hangup --root DIR PEER\n"
    "       tarimetar-sim check SCENARIO\n";

struct Arguments {
  std::string command;
  std::string root;
  double scale = 1;
  bool loop = false;
  std::vector<std::string> rest;
};

// from_chars must use up the whole text, so "2.5" is accepted and "2x" is not. NaN fails both
// comparisons and is rejected like "0.5".
std::optional<double> Scale(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !(value >= 1 && value <= kMaxScale)) {
    return std::nullopt;
  }
  return value;
}

// argv[1] is the command. Options may come in any order, and a later --root replaces an earlier
// one. An unknown word, or --root or --scale with no value after it, goes into rest, so "play S
// --root" ends with two entries in rest and the usage text.
std::optional<Arguments> Parse(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  Arguments arguments{argv[1], {}, 1, false, {}};
  for (int i = 2; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--root" && i + 1 < argc) {
      arguments.root = argv[++i];
    } else if (word == "--scale" && i + 1 < argc) {
      const std::optional<double> scale = Scale(argv[++i]);
      if (!scale) return std::nullopt;
      arguments.scale = *scale;
    } else if (word == "--loop") {
      arguments.loop = true;
    } else {
      arguments.rest.push_back(word);
    }
  }
  return arguments;
}

std::optional<tarimetar::sim::Scenario> LoadScenario(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "tarimetar-sim: cannot read " << path << '\n';
    return std::nullopt;
  }
  // Reading one byte more than the limit shows the file is too large without reading all of it: a
  // 2 MiB file stops at 1048577 bytes and is refused.
  std::string text(kMaxScenarioBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxScenarioBytes) {
    std::cerr << "tarimetar-sim: " << path << " is larger than 1 MiB\n";
    return std::nullopt;
  }
  tarimetar::sim::ScenarioParse parsed = tarimetar::sim::ParseScenario(text);
  // Every message from the parser is printed, and parsed.ok() alone decides whether the scenario
  // is used.
  for (const std::string& error : parsed.errors) std::cerr << path << ": " << error << '\n';
  if (!parsed.ok()) return std::nullopt;
  return std::move(parsed.scenario);
}

// Signal 0 only checks that the process exists. EPERM means it exists but belongs to another user.
// Pids of 0 or less are refused because kill would take them as process groups.
bool IsRunning(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

std::optional<pid_t> PlayerPid(const FakeRoot& root) {
  std::ifstream in(root.Root() + FakeRoot::PlayerPidFile());
  long pid = 0;
  // A missing or unreadable pid file, or a pid that no longer runs, means no player, so a stale
  // file left behind does not block a new one.
  if (!(in >> pid) || !IsRunning(static_cast<pid_t>(pid))) return std::nullopt;
  return static_cast<pid_t>(pid);
}

int Setup(const FakeRoot& root, const tarimetar::sim::Scenario& scenario) {
  std::string error;
  if (root.Prepare(scenario.peers, error)) return 0;
  std::cerr << "tarimetar-sim: " << error << '\n';
  return 1;
}

int Play(const FakeRoot& root, const tarimetar::sim::Scenario& scenario, const Arguments& arguments) {
  // Only one player may write into a root at a time.
  if (const std::optional<pid_t> other = PlayerPid(root)) {
    std::cerr << "tarimetar-sim: another player (pid " << *other << ") plays into " << root.Root() << '\n';
    return 1;
  }
  if (Setup(root, scenario) != 0) return 1;
  // The pid file is what lets hangup and a later play find this player.
  if (!root.Write(FakeRoot::PlayerPidFile(), std::to_string(::getpid()) + "\n")) return 1;
  // SIGTERM and SIGINT only set gStop, which lets the player end its links and lets this function
  // remove the pid file.
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  bool played = false;
  {
    tarimetar::sim::PlayerOptions options;
    options.scale = arguments.scale;
    options.loop = arguments.loop;
    tarimetar::sim::Player player(root, scenario, options, std::cout, std::cerr, gStop);
    played = player.Play();
  }
  root.Remove(FakeRoot::PlayerPidFile());
  return played ? 0 : 1;
}

// What poff does for the counter: asks the player to end the peer's pppd.
// Fails, as poff does, when nothing plays into the root.
int HangUp(const FakeRoot& root, const std::string& peer) {
  // A bad peer name exits with 2, like a usage error. A missing player or a failed write exits
  // with 1.
  if (!tarimetar::sim::IsPeerName(peer)) {
    std::cerr << "tarimetar-sim: not a peer name: " << peer << '\n';
    return 2;
  }
  if (!PlayerPid(root)) {
    std::cerr << "tarimetar-sim: no player runs in " << root.Root() << '\n';
    return 1;
  }
  // The request is an empty file that the player finds while it polls.
  return root.Write(FakeRoot::HangupRequest(peer), "") ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Arguments> arguments = Parse(argc, argv);
  // check reads only the scenario, so it needs no --root.
  const bool needsRoot = arguments && arguments->command != "check";
  // Every command takes exactly one positional argument.
  if (!arguments || arguments->rest.size() != 1 || (needsRoot && arguments->root.empty())) {
    std::cerr << kUsage;
    return 2;
  }
  const FakeRoot root(arguments->root);
  // hangup is handled before any scenario is loaded, because its argument is a peer name, not a
  // file.
  if (arguments->command == "hangup") return HangUp(root, arguments->rest[0]);
  if (arguments->command != "setup" && arguments->command != "play" && arguments->command != "check") {
    std::cerr << kUsage;
    return 2;
  }
  const std::optional<tarimetar::sim::Scenario> scenario = LoadScenario(arguments->rest[0]);
  // A scenario that cannot be read or parsed exits with 2. setup and play exit with 1 when the
  // fake system cannot be written.
  if (!scenario) return 2;
  if (arguments->command == "check") return 0;
  if (arguments->command == "setup") return Setup(root, *scenario);
  return Play(root, *scenario, *arguments);
}
