// The connection list with device name and IP address, the call-rate probe
// and the run-time binding of the telephony library.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "libs/dunstat/call_rate_probe.h"
#include "libs/dunstat/fakes/fake_sources.h"
#include "libs/dunstat/ras_connection_list.h"
#include "libs/dunstat/telephony_binding.h"

namespace tarimetar::dunstat {
namespace {

// Projection key 1 belongs to the first connection added, since IpAddress(0) expects its address.
TEST(RasConnectionList, ReportsTheFirstOfTwoConnections) {
  FakeConnectionSource source;
  source.Add("Iskon", "Modem A");
  source.Add("Other", "Modem B");
  source.projections[1] = {0, "10.0.0.1"};
  source.projections[2] = {0, "10.0.0.2"};
  RasConnectionList list(source);
  EXPECT_STREQ(list.DeviceName(0), "Modem A");
  EXPECT_STREQ(list.IpAddress(0), "10.0.0.1");
}

TEST(RasConnectionList, ListsAtLoadAndOnlyWhenAskedForDeviceNames) {
  FakeConnectionSource source;
  source.Add("Iskon", "Modem A");
  RasConnectionList list(source);
  EXPECT_EQ(source.enumerations, 1);
  source.connections.clear();
  // DeviceName does not re-enumerate; only Enumerate refreshes the list.
  EXPECT_STREQ(list.DeviceName(0), "Modem A");
  EXPECT_EQ(list.Enumerate(), 0U);
  EXPECT_STREQ(list.DeviceName(0), "");
}

TEST(RasConnectionList, NoAddressWithoutAConnectionOrAFinishedNegotiation) {
  struct Case {
    const char* what;
    bool connected;
    std::optional<PppIpProjection> projection;
  };
  const Case cases[] = {
      {"no connection", false, PppIpProjection{0, "10.0.0.1"}},
      {"the projection query fails", true, std::nullopt},
      {"the projection reports an error", true, PppIpProjection{1, "10.0.0.1"}},
  };
  for (const auto& c : cases) {
    FakeConnectionSource source;
    if (c.connected) source.Add("Iskon", "Modem");
    if (c.projection) source.projections[1] = *c.projection;
    RasConnectionList list(source);
    EXPECT_STREQ(list.IpAddress(0), "0.0.0.0") << c.what;
    // An index past the list also yields the zero address.
    EXPECT_STREQ(list.IpAddress(5), "0.0.0.0") << c.what;
  }
}

TEST(RasConnectionList, MoreConnectionsThanFitLeaveTheListEmpty) {
  for (const std::size_t count : {16U, 17U}) {
    FakeConnectionSource source;
    for (std::size_t i = 0; i < count; ++i) source.Add("Entry", "Modem " + std::to_string(i));
    source.projections[1] = {0, "10.0.0.1"};
    RasConnectionList list(source);
    // Sixteen connections fit; seventeen leave the list empty rather than truncated.
    EXPECT_EQ(list.Connections().size(), count == 16 ? 16U : 0U);
    EXPECT_STREQ(list.DeviceName(0), count == 16 ? "Modem 0" : "");
    EXPECT_STREQ(list.IpAddress(0), count == 16 ? "10.0.0.1" : "0.0.0.0");
  }
}

TEST(RasConnectionList, TextsAreCopiedIntoTheirBuffersAndCutToFit) {
  FakeConnectionSource source;
  auto& connection = source.Add("Iskon", "Modem A");
  RasConnectionList list(source);
  const char* first = list.DeviceName(0);
  connection.deviceName = std::string(62, 'x') + "\xC5\xBE" + "tail";  // a 2-byte letter across the cut
  list.Enumerate();
  const char* second = list.DeviceName(0);
  // The pointer stays valid across enumerations because the same buffer is reused.
  EXPECT_EQ(first, second);  // the same buffer, overwritten
  // The cut falls inside the two-byte letter, so the whole letter and the rest are dropped.
  EXPECT_EQ(std::string(second), std::string(62, 'x'));
  connection.deviceName = std::string(200, 'y');
  list.Enumerate();
  EXPECT_EQ(std::strlen(list.DeviceName(0)), RasConnectionList::kDeviceBufferSize - 1);
  source.projections[1] = {0, std::string(40, '9')};
  // The address is read when asked, so the projection set after the last enumeration shows up.
  EXPECT_EQ(std::strlen(list.IpAddress(0)), RasConnectionList::kIpBufferSize - 1);
}

// A connection on "Modem" and telephony lines as each case sets them up.
struct ProbeSetup {
  // Every probe case starts with one connection on the device "Modem".
  ProbeSetup() { source_.Add("Iskon", "Modem"); }

  FakeTelephony::Line& AddLine(const std::string& name, std::vector<TapiCall> calls = {}) {
    telephony_.lines.push_back({name, std::move(calls)});
    return telephony_.lines.back();
  }
  // A fresh probe each time over the same binding, so library and function lookups carry over
  // between probes.
  std::uint32_t Probe() { return CallRateProbe(source_, binding_).Probe(); }

  FakeConnectionSource source_;
  FakeTelephony telephony_;
  // Declared after telephony_ so it binds an already constructed fake.
  TelephonyBinding binding_{telephony_};
};

class CallRate : public ProbeSetup, public ::testing::Test {};

TEST_F(CallRate, TheRateOfTheCallOnTheLineNamedLikeTheDevice) {
  AddLine("Other modem", {11});
  AddLine("Modem", {21, 22});
  telephony_.callRates = {{11, 9600}, {21, 45333}, {22, 9600}};
  EXPECT_EQ(Probe(), 45333U);
  EXPECT_EQ(telephony_.appName, "ZedOvaz");
  // Only line index 1, named like the device, is opened, and its first call's rate is returned.
  EXPECT_EQ(telephony_.openedDevices, std::vector<std::uint32_t>{1});
  EXPECT_EQ(telephony_.shutdowns, 1);
}

TEST_F(CallRate, ZeroWhenNoCallCanBeFound) {
  struct Case {
    const char* what;
    std::function<void(ProbeSetup&)> setUp;
  };
  const Case cases[] = {
      {"no connection", [](ProbeSetup& t) { t.source_.connections.clear(); }},
      {"the status cannot be read", [](ProbeSetup& t) { t.source_.statusFails = true; }},
      {"telephony does not start", [](ProbeSetup& t) { t.telephony_.initializeFails = true; }},
      {"no line", [](ProbeSetup&) {}},
      {"the line name differs in letter case", [](ProbeSetup& t) { t.AddLine("MODEM", {1}); }},
      {"no call on the line", [](ProbeSetup& t) { t.AddLine("Modem"); }},
      {"the line does not open", [](ProbeSetup& t) { t.AddLine("Modem", {1}).opens = false; }},
      {"the call has no information", [](ProbeSetup& t) { t.AddLine("Modem", {99}); }},
      {"a null call ends the search",
       [](ProbeSetup& t) {
         // A null call on the first matching line stops the search before the second line's call
         // 1.
         t.AddLine("Modem", {0});
         t.AddLine("Modem", {1});
       }},
  };
  for (const auto& c : cases) {
    ProbeSetup test;
    test.telephony_.callRates = {{1, 28800}};
    c.setUp(test);
    EXPECT_EQ(test.Probe(), 0U) << c.what;
    // Every telephony start is matched by a shutdown, including on failure paths.
    EXPECT_EQ(test.telephony_.shutdowns, test.telephony_.initializations) << c.what;
  }
}

TEST_F(CallRate, LinesThatFailAreSkipped) {
  AddLine("Modem", {1}).negotiates = false;
  AddLine("Modem");  // no calls
  AddLine("Modem", {3}).opens = false;
  AddLine("Modem", {4});
  telephony_.callRates = {{1, 1}, {3, 3}, {4, 31200}};
  // The lines that fail negotiation, have no calls or do not open are passed over; the fourth
  // answers 31200.
  EXPECT_EQ(Probe(), 31200U);
}

TEST_F(CallRate, FindsTheFirstOfSeventeenConnections) {
  // With the constructor's connection that makes 17; the probe still finds the first, "Modem",
  // unlike RasConnectionList, which empties at 17.
  for (int i = 0; i < 16; ++i) source_.Add("Entry", "Modem " + std::to_string(i));
  AddLine("Modem", {5});
  telephony_.callRates = {{5, 33600}};
  EXPECT_EQ(Probe(), 33600U);
}

TEST_F(CallRate, AMissingTelephonyLibraryIsLookedForOnce) {
  telephony_.libraryPresent = false;
  AddLine("Modem", {5});
  telephony_.callRates = {{5, 33600}};
  EXPECT_EQ(Probe(), 0U);
  telephony_.libraryPresent = true;
  EXPECT_EQ(Probe(), 0U);
  EXPECT_EQ(telephony_.loads, 1);
  // The library is never loaded again, so telephony never starts.
  EXPECT_EQ(telephony_.initializations, 0);
}

TEST_F(CallRate, AMissingFunctionIsLookedForOnceAndTheOthersStillWork) {
  telephony_.missingFunctions = {TapiFunction::GetCallInfo};
  AddLine("Modem", {5});
  telephony_.callRates = {{5, 33600}};
  EXPECT_EQ(Probe(), 0U);
  telephony_.missingFunctions.clear();
  EXPECT_EQ(Probe(), 0U);
  EXPECT_EQ(telephony_.loads, 1);
  EXPECT_EQ(telephony_.resolves[TapiFunction::GetCallInfo], 1);
  EXPECT_EQ(telephony_.resolves[TapiFunction::Initialize], 1);
  EXPECT_EQ(telephony_.initializations, 2);
  // Initialize resolved once yet ran on both probes, while the missing function keeps answering
  // operation unavailable.
  EXPECT_EQ(binding_.CallRate(5).result, kLineErrOperationUnavail);
}

}  // namespace
}  // namespace tarimetar::dunstat
