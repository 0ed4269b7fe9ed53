// Finding and choosing the dial-up adapter among the dynamic statistics
// values of the 95/98/Me family.
#include "libs/dunstat/adapter_selection.h"

#include <gtest/gtest.h>

#include "libs/dunstat/fakes/fake_sources.h"
#include "libs/dunstat/traffic_monitor.h"

namespace tarimetar::dunstat {
namespace {

using Values = std::vector<FakeDynamicStatistics::Value>;

// An adapter's received counter and, when given, its connect speed.
Values Adapter(const std::string& name, std::optional<std::uint32_t> speed) {
  // The received counter's value name is what marks an adapter; the speed value is optional to
  // model an unreadable speed.
  Values values{{name + "\\TotalBytesRecvd", 0}};
  if (speed) values.push_back({name + "\\ConnectSpeed", *speed});
  return values;
}

// Keeps the parts' order, which decides the "first listed" fallback.
Values Concat(std::initializer_list<Values> parts) {
  Values all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct SelectionCase {
  const char* what;
  Values values;
  std::vector<std::string> adapters;  // what discovery lists
  std::string chosen;
};

class AdapterSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(AdapterSelection, ChoosesTheExpectedAdapter) {
  FakeDynamicStatistics source;
  source.values = GetParam().values;
  FakeTime time;
  std::vector<std::string> names;
  // names is filled by the call with the adapters discovery found, in listing order.
  EXPECT_EQ(SelectAdapter(source, names, "previous", time, true), GetParam().chosen);
  EXPECT_EQ(names, GetParam().adapters);
}

// The cases fix the selection rules. A 9600 or unreadable speed is passed over for a later
// adapter's reading. Failing that, "Dial-Up Adapter" is preferred to "Dial-Up Adapter #2", which
// is preferred to any other name, with exact matching. Otherwise the first listed adapter wins.
// The name is the text before the first backslash of a value containing the case-sensitive marker,
// or the whole value name without one.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdapterSelection,
    ::testing::Values(
        SelectionCase{"a 9600 reading is passed over for a later real speed",
                      Concat({Adapter("Slow", 9600), Adapter("Fast", 28800)}), {"Slow", "Fast"}, "Fast"},
        SelectionCase{"an unreadable speed is passed over too",
                      Concat({Adapter("Quiet", std::nullopt), Adapter("Fast", 0)}), {"Quiet", "Fast"}, "Fast"},
        SelectionCase{"with only 9600 or unreadable, \"Dial-Up Adapter\" wins whatever the order",
                      Concat({Adapter("Other", 9600), Adapter("Dial-Up Networking Adapter", std::nullopt),
                              Adapter("Dial-Up Adapter #2", 9600), Adapter("Dial-Up Adapter", 9600)}),
                      {"Other", "Dial-Up Networking Adapter", "Dial-Up Adapter #2", "Dial-Up Adapter"},
                      "Dial-Up Adapter"},
        SelectionCase{"\"Dial-Up Adapter #2\" wins over \"Dial-Up Networking Adapter\"",
                      Concat({Adapter("Dial-Up Networking Adapter", 9600), Adapter("Dial-Up Adapter #2", 9600)}),
                      {"Dial-Up Networking Adapter", "Dial-Up Adapter #2"}, "Dial-Up Adapter #2"},
        SelectionCase{"the well-known names match exactly",
                      Concat({Adapter("dial-up adapter", 9600), Adapter("Dial-Up Adapter ", 9600)}),
                      {"dial-up adapter", "Dial-Up Adapter "}, "dial-up adapter"},
        SelectionCase{"without a well-known name the first adapter listed",
                      Concat({Adapter("First", 9600), Adapter("Second", std::nullopt)}), {"First", "Second"},
                      "First"},
        SelectionCase{"a value without \"TotalBytesRecvd\" names no adapter",
                      Concat({{{"Modem\\ConnectSpeed", 33600}, {"Modem\\TotalBytesXmit", 5}},
                              Adapter("Dial-Up Adapter", 9600)}),
                      {"Dial-Up Adapter"}, "Dial-Up Adapter"},
        SelectionCase{"the marker counts anywhere in the name, in its exact case",
                      {{"Dial-Up Adapter\\TotalBytesRecvd", 0}, {"Lower\\totalbytesrecvd", 0},
                       {"NoBackslashTotalBytesRecvd", 0}, {"A\\B\\TotalBytesRecvdExtra", 0}},
                      {"Dial-Up Adapter", "NoBackslashTotalBytesRecvd", "A"}, "Dial-Up Adapter"},
        SelectionCase{"no adapter at all", {{"Modem\\ConnectSpeed", 33600}}, {}, ""}));

TEST(AdapterDiscovery, AValueNameLongerThanTheEnumerationBufferIsNotListed) {
  FakeDynamicStatistics source;
  // The 1240-character name exceeds the enumeration buffer and is skipped, while the short one
  // still counts.
  source.values = {{std::string(1240, 'x') + "\\TotalBytesRecvd", 0}, {"Fits\\TotalBytesRecvd", 0}};
  std::vector<std::string> names{"stale"};
  EXPECT_EQ(DiscoverAdapters(source, names), 1U);
  // The stale entry is gone, so discovery replaces the list instead of appending.
  EXPECT_EQ(names, std::vector<std::string>{"Fits"});
}

TEST(AdapterDiscovery, ThreeAttemptsWithAWaitAfterEachEmptyOneOnlyOnThe9xFamily) {
  // Both families try opening the unavailable source three times; only the 9x family waits 100
  // after each empty attempt.
  for (const std::uint32_t platform : {kPlatformWin9x, kPlatformNt}) {
    FakePlatform system(platform);
    system.dynamicStatistics.available = false;
    const TrafficMonitor monitor(system, [] { return 0U; });
    EXPECT_EQ(system.dynamicStatistics.opens, 3) << platform;
    const auto expectedWaits = platform == kPlatformWin9x ? std::vector<std::uint32_t>{100, 100, 100}
                                                          : std::vector<std::uint32_t>{};
    EXPECT_EQ(system.time.sleeps, expectedWaits) << platform;
    EXPECT_EQ(monitor.AdapterName(), "");
  }
}

TEST(AdapterDiscovery, AnAdapterAppearingOnTheSecondAttemptIsChosenAfterOneWait) {
  FakePlatform system(kPlatformWin9x);
  system.dynamicStatistics.values = Adapter("Dial-Up Adapter", 28800);
  // Opens are counted from 1, so only the first one fails.
  system.dynamicStatistics.failingOpens = {1};
  const TrafficMonitor monitor(system, [] { return 0U; });
  EXPECT_EQ(system.time.sleeps, std::vector<std::uint32_t>{100});
  EXPECT_EQ(monitor.AdapterName(), "Dial-Up Adapter");
}

TEST(AdapterDiscovery, AKeyThatCannotBeReopenedForSelectionKeepsThePreviousAdapter) {
  FakePlatform system(kPlatformWin9x);
  system.dynamicStatistics.values = Adapter("Dial-Up Adapter", 28800);
  TrafficMonitor monitor(system, [] { return 0U; });  // opens 1 and 2
  ASSERT_EQ(monitor.AdapterName(), "Dial-Up Adapter");
  system.dynamicStatistics.values = Adapter("Other", 28800);
  system.dynamicStatistics.failingOpens = {4};  // discovery opens 3, selection 4
  // A new measurement repeats discovery and selection; the failing selection open keeps the old
  // name.
  monitor.StartMeasurement();
  EXPECT_EQ(monitor.AdapterName(), "Dial-Up Adapter");
}

}  // namespace
}  // namespace tarimetar::dunstat
