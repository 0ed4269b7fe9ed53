/*
 * Finds adapters by their received-bytes values in the dynamic statistics key and picks one to
 * read. Selection repeats discovery until it lists something, then opens the key again for the
 * speeds. It falls back from a real connect speed to a well-known name, then to the first adapter
 * listed.
 */
#include "libs/dunstat/adapter_selection.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace tarimetar::dunstat {
namespace {

constexpr int kDiscoveryAttempts = 3;
constexpr std::uint32_t kDiscoveryWaitMs = 100;
// Names longer than the system's enumeration buffer (1256 bytes with the
// terminator) are not listed.
constexpr std::size_t kMaxValueNameLength = 1255;
// A connect speed of exactly this value counts as a placeholder, not a real rate.
constexpr std::uint32_t kPlaceholderSpeed = 9600;
constexpr std::string_view kReceivedMarker = "TotalBytesRecvd";
constexpr std::string_view kWellKnownAdapters[] = {"Dial-Up Adapter", "Dial-Up Adapter #2",
                                                   "Dial-Up Networking Adapter"};

// Keeps the part before the first backslash, so "Modem\TotalBytesRecvd" gives "Modem". Without a
// backslash, find gives npos and substr keeps the whole name.
std::string AdapterOfValue(const std::string& valueName) { return valueName.substr(0, valueName.find('\\')); }

std::optional<std::string> FirstWithRealSpeed(DynamicStatisticsKey& key, const std::vector<std::string>& names) {
  for (const auto& name : names) {
    const auto speed = key.Read(name + "\\ConnectSpeed");
    if (speed && *speed != kPlaceholderSpeed) return name;
  }
  return std::nullopt;
}

std::optional<std::string> FirstWellKnown(const std::vector<std::string>& names) {
  // When several well-known names are present, the table's order decides, not the key's.
  for (const auto wanted : kWellKnownAdapters) {
    if (std::find(names.begin(), names.end(), wanted) != names.end()) return std::string(wanted);
  }
  return std::nullopt;
}

}  // namespace

std::size_t DiscoverAdapters(DynamicStatisticsSource& source, std::vector<std::string>& names) {
  const auto key = source.Open();
  if (!key) return 0;
  names.clear();
  for (const auto& valueName : key->ValueNames()) {
    if (valueName.size() > kMaxValueNameLength) continue;
    if (valueName.find(kReceivedMarker) != std::string::npos) names.push_back(AdapterOfValue(valueName));
  }
  return names.size();
}

std::string SelectAdapter(DynamicStatisticsSource& source, std::vector<std::string>& names,
                          const std::string& current, SystemTime& time, bool waitBetweenAttempts) {
  std::size_t found = 0;
  // Stops at the first discovery that lists something. The wait also follows the last empty
  // attempt.
  for (int attempt = 0; attempt < kDiscoveryAttempts && found == 0; ++attempt) {
    found = DiscoverAdapters(source, names);
    if (found == 0 && waitBetweenAttempts) time.Sleep(kDiscoveryWaitMs);
  }
  if (found == 0) return {};
  const auto key = source.Open();
  if (!key) return current;
  if (auto chosen = FirstWithRealSpeed(*key, names)) return *chosen;
  if (auto chosen = FirstWellKnown(names)) return *chosen;
  return names.front();
}

}  // namespace tarimetar::dunstat
