/*
 * Drives DialupLinkControl against FakeDialupConnections. TotalConnectSpeed sums the speeds of the
 * connections and further links that are in the connected state, and gives 0 when enumeration
 * fails. HangUpAll hangs up every connection in order, then calls the injected wait once with 1000
 * ms, but only if there was a connection.
 */
#include "counter/dialup/link_control.h"

#include <gtest/gtest.h>

#include "platform/fakes/dialup_fakes.h"

namespace tarimetar {
namespace {

TEST(DialupLinkControlTest, SumsTheConnectedLinksAndSubEntriesOnly) {
  FakeDialupConnections connections;
  DialupLinkControl control(connections);
  EXPECT_EQ(control.TotalConnectSpeed(), 0);

  const DialupHandle isdn = connections.Add("ISDN", kDialupConnected, 64000);
  // A modem still authenticating adds nothing, so the sum stays at the ISDN's 64000.
  connections.Add("Modem", kDialupAuthenticate, 115200);
  EXPECT_EQ(control.TotalConnectSpeed(), 64000);
  // A connected further link adds its 64000, and disconnecting it removes that amount again.
  connections.Get(isdn)->furtherLinks.push_back({2, kDialupConnected, 64000});
  EXPECT_EQ(control.TotalConnectSpeed(), 128000);
  connections.Get(isdn)->furtherLinks.back().state = kDialupDisconnected;
  EXPECT_EQ(control.TotalConnectSpeed(), 64000);

  connections.failEnumerate = true;
  EXPECT_EQ(control.TotalConnectSpeed(), 0);
}

TEST(DialupLinkControlTest, HangsUpEveryConnectionThenWaitsOnlyWhenThereWasOne) {
  FakeDialupConnections connections;
  std::vector<int> waits;
  // The injected wait records the milliseconds instead of sleeping.
  DialupLinkControl control(connections, [&](int ms) { waits.push_back(ms); });

  control.HangUpAll();
  EXPECT_TRUE(waits.empty());

  const DialupHandle first = connections.Add("A", kDialupConnected);
  const DialupHandle second = connections.Add("B", kDialupConnectDevice);
  control.HangUpAll();
  // Both connections are hung up whatever their state, followed by one wait of 1000 ms.
  EXPECT_EQ(connections.hangUps, (std::vector<DialupHandle>{first, second}));
  EXPECT_EQ(waits, (std::vector<int>{1000}));
}

}  // namespace
}  // namespace tarimetar
