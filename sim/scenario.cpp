/*
 * Turns scenario text into peer definitions and steps, collecting every error rather than stopping
 * at the first. Run splits the text into lines, strips '#' comments and splits each line into
 * words; Line sends "peer" lines to Peer, "wait" to Wait and each other known action to PeerStep.
 * Peers and steps build up in one ScenarioParse, and a step can only name a peer defined on an
 * earlier line, because FindPeer searches only the peers parsed so far. The kActions table serves
 * both parsing and ActionName.
 */
#include "sim/scenario.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

namespace tarimetar::sim {
namespace {

// Lookup table shared by Line (word to action) and ActionName (action to word), so each word and
// each action must appear once.
constexpr std::array<std::pair<std::string_view, Action>, 11> kActions{{
    {"wait", Action::Wait},
    {"dial", Action::Dial},
    {"auth", Action::Auth},
    {"up", Action::Up},
    {"hangup", Action::Hangup},
    {"busy", Action::Busy},
    {"drop", Action::Drop},
    {"join", Action::Join},
    {"leave", Action::Leave},
    {"start", Action::Start},
    {"stop", Action::Stop},
}};

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    at = line.find_first_not_of(" \t\r", at);
    if (at == std::string_view::npos) break;
    // find_first_of gives npos for the last word; min turns that into the line's end.
    const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

std::string_view WithoutComment(std::string_view line) { return line.substr(0, line.find('#')); }

// from_chars on an unsigned type takes no sign, so "-5" and "+5" fail, as does "12x" (end check)
// and any value above maximum or beyond 64 bits.
std::optional<std::uint64_t> WholeNumber(std::string_view text, std::uint64_t maximum) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value > maximum) return std::nullopt;
  return value;
}

// Seconds as a plain decimal ("2", "0.5"); no signs, exponents or infinities.
std::optional<double> Seconds(std::string_view text) {
  // The character filter runs first because from_chars alone would accept "-1", "1e3" or "inf";
  // "1.2.3" passes the filter but fails the end check.
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (!std::isfinite(value) || value > kMaxWaitSeconds) return std::nullopt;
  return value;
}

bool IsDialString(std::string_view number) {
  return !number.empty() && number.size() <= 64 &&
         number.find_first_not_of("0123456789,*#") == std::string_view::npos;
}

bool IsDeviceName(std::string_view name) { return IsPeerName(name) && name.size() <= 32; }

class Parser {
 public:
  ScenarioParse Run(std::string_view text) {
    int number = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
      const std::size_t end = std::min(text.find('\n', at), text.size());
      ++number;
      Line(number, Words(WithoutComment(text.substr(at, end - at))));
      at = end + 1;
    }
    // "no peer" is reported only when nothing else is wrong, so a text whose peer lines all failed
    // shows just their own errors.
    if (result_.errors.empty() && result_.scenario.peers.empty()) result_.errors.push_back("no peer");
    return std::move(result_);
  }

 private:
  void Fail(int line, const std::string& message) {
    result_.errors.push_back("line " + std::to_string(line) + ": " + message);
  }

  void Line(int line, const std::vector<std::string_view>& words) {
    // Blank and comment-only lines leave no words.
    if (words.empty()) return;
    if (words[0] == "peer") return Peer(line, words);
    const auto found = std::find_if(kActions.begin(), kActions.end(),
                                    [&](const auto& entry) { return entry.first == words[0]; });
    if (found == kActions.end()) return Fail(line, "unknown step \"" + std::string(words[0]) + "\"");
    if (found->second == Action::Wait) return Wait(line, words);
    PeerStep(line, found->second, words);
  }

  void Peer(int line, const std::vector<std::string_view>& words) {
    // The name and number are positional; options follow from the fifth word in any order, and a
    // repeated option keeps its last value.
    if (words.size() < 4 || words[2] != "number") return Fail(line, "expected: peer NAME number DIGITS ...");
    PeerDefinition peer;
    peer.name = std::string(words[1]);
    if (!IsPeerName(peer.name)) return Fail(line, "not a peer name: " + peer.name);
    if (FindPeer(peer.name) != nullptr) return Fail(line, "peer defined twice: " + peer.name);
    if (result_.scenario.peers.size() >= kMaxPeers) return Fail(line, "too many peers");
    if (!IsDialString(words[3])) return Fail(line, "not a number to dial: " + std::string(words[3]));
    peer.number = std::string(words[3]);
    for (std::size_t i = 4; i < words.size(); ++i) {
      if (words[i] == "demand") {
        peer.demand = true;
      } else if (words[i] == "multilink") {
        peer.multilink = true;
      } else if (words[i] == "speed" && i + 1 < words.size()) {
        const auto speed = WholeNumber(words[++i], kMaxRate);
        if (!speed) return Fail(line, "not a speed: " + std::string(words[i]));
        peer.speed = static_cast<std::int64_t>(*speed);
      } else if (words[i] == "device" && i + 1 < words.size()) {
        if (!IsDeviceName(words[++i])) return Fail(line, "not a device name: " + std::string(words[i]));
        peer.device = std::string(words[i]);
      } else {
        return Fail(line, "unknown peer option \"" + std::string(words[i]) + "\"");
      }
    }
    // The default counts peers accepted so far: the first peer gets ttyS0, the second ttyS1, and a
    // peer line that failed takes no number.
    if (peer.device.empty()) peer.device = "ttyS" + std::to_string(result_.scenario.peers.size());
    result_.scenario.peers.push_back(std::move(peer));
  }

  void Wait(int line, const std::vector<std::string_view>& words) {
    const std::optional<double> seconds = words.size() == 2 ? Seconds(words[1]) : std::nullopt;
    if (!seconds) return Fail(line, "expected: wait SECONDS (0 to 86400)");
    // The step's other fields stay zero; seconds is the unscaled scenario time.
    result_.scenario.steps.push_back({Action::Wait, {}, *seconds, 0, 0, line});
  }

  void PeerStep(int line, Action action, const std::vector<std::string_view>& words) {
    if (words.size() < 2) return Fail(line, "expected a peer name after " + std::string(words[0]));
    const PeerDefinition* peer = FindPeer(words[1]);
    if (peer == nullptr) return Fail(line, "no such peer: " + std::string(words[1]));
    // Rates stay 0 unless the action is up and names them.
    Step step{action, peer->name, 0, 0, 0, line};
    // Only up takes words after the peer; any other action with a third word fails.
    if (action == Action::Up) {
      if (!Rates(line, words, step)) return;
    } else if (words.size() > 2) {
      return Fail(line, "unexpected \"" + std::string(words[2]) + "\"");
    }
    // Checked after the words, so a line shows only one error even when several things are wrong.
    if ((action == Action::Start || action == Action::Stop) && !peer->demand) {
      return Fail(line, std::string(words[0]) + " needs a demand peer");
    }
    if ((action == Action::Join || action == Action::Leave) && !peer->multilink) {
      return Fail(line, std::string(words[0]) + " needs a multilink peer");
    }
    result_.scenario.steps.push_back(std::move(step));
  }

  bool Rates(int line, const std::vector<std::string_view>& words, Step& step) {
    // Words come in pairs from the third on: "up p rx 100 tx 20" sets both rates; "up p rx" fails
    // because the value is missing, and a repeated key keeps its last value.
    for (std::size_t i = 2; i < words.size(); i += 2) {
      const std::optional<std::uint64_t> rate =
          i + 1 < words.size() ? WholeNumber(words[i + 1], kMaxRate) : std::nullopt;
      if ((words[i] != "rx" && words[i] != "tx") || !rate) {
        Fail(line, "expected: up PEER [rx BYTES_PER_SECOND] [tx BYTES_PER_SECOND]");
        return false;
      }
      (words[i] == "rx" ? step.rxRate : step.txRate) = *rate;
    }
    return true;
  }

  const PeerDefinition* FindPeer(std::string_view name) const {
    const auto& peers = result_.scenario.peers;
    const auto found =
        std::find_if(peers.begin(), peers.end(), [&](const PeerDefinition& p) { return p.name == name; });
    return found != peers.end() ? &*found : nullptr;
  }

  ScenarioParse result_;
};

}  // namespace

ScenarioParse ParseScenario(std::string_view text) { return Parser().Run(text); }

bool IsPeerName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name.front() == '.' || name.front() == '-') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
  });
}

std::string_view ActionName(Action action) {
  for (const auto& [name, value] : kActions) {
    if (value == action) return name;
  }
  return "?";
}

}  // namespace tarimetar::sim
