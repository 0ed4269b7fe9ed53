/*
 * Tests DialupLinkControl over fake dial-up connections: summing the connect speed and hanging up
 * every connection. RaisingHangUp forwards each call to the fake but throws from HangUp for one
 * chosen handle, so a test can check that one failed hang-up does not stop the rest.
 */
#include "domain/dialup/link_control.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/fakes/dialup_fakes.h"

namespace tarimetar {
namespace {

// The fake's connections, with a hang-up that raises for one handle.
class RaisingHangUp final : public DialupConnections {
 public:
  explicit RaisingHangUp(FakeDialupConnections& fake) : fake_(fake) {}
  std::optional<std::vector<DialupConnection>> Enumerate() override { return fake_.Enumerate(); }
  std::optional<int> State(DialupHandle handle) override { return fake_.State(handle); }
  std::optional<std::vector<DialupLink>> Links(DialupHandle handle) override {
    return fake_.Links(handle);
  }
  // The throw comes before the fake is reached, so the raising handle never appears in the fake's
  // hang-up record.
  bool HangUp(DialupHandle handle) override {
    if (handle == raisingHandle) throw std::runtime_error("hang-up failed");
    return fake_.HangUp(handle);
  }
  std::string IpAddress(DialupHandle handle) override { return fake_.IpAddress(handle); }
  bool Dial(const std::string& entryName) override { return fake_.Dial(entryName); }
  DialupHandle raisingHandle = 0;

 private:
  FakeDialupConnections& fake_;
};

// Only links in the connected state add their speed, counting both a connection's own link and its
// further links. A connection still authenticating adds nothing, and a failed enumeration gives 0.
TEST(DialupLinkControlTest, SumsTheConnectedLinksAndSubEntriesOnly) {
  FakeDialupConnections connections;
  DialupLinkControl control(connections);
  EXPECT_EQ(control.TotalConnectSpeed(), 0);

  const DialupHandle isdn = connections.Add("ISDN", kDialupConnected, 64000);
  connections.Add("Modem", kDialupAuthenticate, 115200);
  EXPECT_EQ(control.TotalConnectSpeed(), 64000);
  connections.Get(isdn)->furtherLinks.push_back({2, kDialupConnected, 64000});
  EXPECT_EQ(control.TotalConnectSpeed(), 128000);
  connections.Get(isdn)->furtherLinks.back().state = kDialupDisconnected;
  EXPECT_EQ(control.TotalConnectSpeed(), 64000);

  connections.failEnumerate = true;
  EXPECT_EQ(control.TotalConnectSpeed(), 0);
}

// With no connections, no wait is asked for. Otherwise every connection is hung up in the order
// added, whatever its state, followed by a single 1000 ms wait.
TEST(DialupLinkControlTest, HangsUpEveryConnectionThenWaitsOnlyWhenThereWasOne) {
  FakeDialupConnections connections;
  std::vector<int> waits;
  DialupLinkControl control(connections, [&](int ms) { waits.push_back(ms); });

  control.HangUpAll();
  EXPECT_TRUE(waits.empty());

  const DialupHandle first = connections.Add("A", kDialupConnected);
  const DialupHandle second = connections.Add("B", kDialupConnectDevice);
  control.HangUpAll();
  EXPECT_EQ(connections.hangUps, (std::vector<DialupHandle>{first, second}));
  EXPECT_EQ(waits, (std::vector<int>{1000}));
}

// The exception from A is contained: B is still hung up and the single wait still follows.
TEST(DialupLinkControlTest, AHangUpThatFailsLeavesTheOthersToBeHungUp) {
  FakeDialupConnections connections;
  RaisingHangUp raising(connections);
  std::vector<int> waits;
  DialupLinkControl control(raising, [&](int ms) { waits.push_back(ms); });
  raising.raisingHandle = connections.Add("A", kDialupConnected);
  const DialupHandle second = connections.Add("B", kDialupConnected);
  control.HangUpAll();
  EXPECT_EQ(connections.hangUps, (std::vector<DialupHandle>{second}));
  EXPECT_EQ(waits, (std::vector<int>{1000}));
}

}  // namespace
}  // namespace tarimetar
