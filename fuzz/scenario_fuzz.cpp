// libFuzzer target for the simulator's scenario reader: any bytes parse
// without a crash, and what it accepts holds only what the player can play
// (known peers, valid names, bounded waits and rates).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sim/scenario.h"

using tarimetar::sim::Action;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const tarimetar::sim::ScenarioParse parsed = tarimetar::sim::ParseScenario(text);
  if (!parsed.ok()) return 0;
  const auto& scenario = parsed.scenario;
  if (scenario.peers.empty() || scenario.peers.size() > tarimetar::sim::kMaxPeers) std::abort();
  for (const auto& peer : scenario.peers) {
    if (!tarimetar::sim::IsPeerName(peer.name) || !tarimetar::sim::IsPeerName(peer.device)) std::abort();
  }
  for (const auto& step : scenario.steps) {
    if (step.action == Action::Wait) {
      if (!(step.seconds >= 0 && step.seconds <= tarimetar::sim::kMaxWaitSeconds)) std::abort();
      continue;
    }
    bool known = false;
    for (const auto& peer : scenario.peers) known = known || peer.name == step.peer;
    if (!known || step.rxRate > tarimetar::sim::kMaxRate || step.txRate > tarimetar::sim::kMaxRate) std::abort();
  }
  return 0;
}
