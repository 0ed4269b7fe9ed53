// The library-wide instance as the exported functions use it.
#include "libs/dunstat/dialup_statistics.h"

#include <gtest/gtest.h>

#include "libs/dunstat/fakes/fake_sources.h"

namespace tarimetar::dunstat {
namespace {

// The NT family with one line "Modem" whose call runs at 33600 bit/s.
class NtStatistics : public ::testing::Test {
 protected:
  // The line name maps to call handle 5 and that handle to 33600, so a connection on "Modem" leads
  // through both tables to the speed Speed() reports after a start.
  NtStatistics() : system_(kPlatformNt) {
    system_.telephony.lines = {{"Modem", {5}}};
    system_.telephony.callRates = {{5, 33600}};
  }

  void Connect(const std::string& device = "Modem") {
    system_.connections.Add("Iskon", device);
    // Projections are keyed by the connection count after the add, so the first connection gets
    // key 1; the address in the pair is what Ip() returns.
    system_.connections.projections[system_.connections.connections.size()] = {0, "10.1.2.3"};
  }
  void SetCounters(std::int32_t received, std::int32_t transmitted) {
    system_.performanceCounters.SetValue(kBytesReceivedPath, received);
    system_.performanceCounters.SetValue(kBytesTransmittedPath, transmitted);
  }

  FakePlatform system_;
};

TEST_F(NtStatistics, WithoutAConnectionTheTextsAreEmptyAndNoAddress) {
  DialupStatistics statistics(system_);
  EXPECT_STREQ(statistics.Device(), "");
  EXPECT_STREQ(statistics.Ip(), "0.0.0.0");
  EXPECT_EQ(statistics.Speed(), 0);
  EXPECT_EQ(statistics.TotalReceived(), 0);
  const TransferRates rates = statistics.Transfer();
  EXPECT_EQ(rates.receive, 0U);
  EXPECT_EQ(rates.send, 0U);
}

TEST_F(NtStatistics, AConnectionsDeviceAddressSpeedAndTotals) {
  Connect();
  SetCounters(1000, 500);
  DialupStatistics statistics(system_);
  EXPECT_STREQ(statistics.Device(), "Modem");
  EXPECT_STREQ(statistics.Ip(), "10.1.2.3");
  statistics.StartStatistics();
  EXPECT_EQ(statistics.Speed(), 33600);  // read by the start itself
  SetCounters(4000, 1500);
  // The counters stood at 1000 and 500 when the start ran, so 4000 and 1500 give 3000 and 1000.
  EXPECT_EQ(statistics.TotalReceived(), 3000);
  EXPECT_EQ(statistics.TotalSent(), 1000);
}

TEST_F(NtStatistics, TheStartUsesTheDeviceListedLastNotTheCurrentOne) {
  Connect("Modem A");
  DialupStatistics statistics(system_);  // lists "Modem A"
  system_.connections.connections.front().deviceName = "Modem B";
  statistics.StartStatistics();
  // The start took the name from the listing the constructor made, not from the fake as it was
  // changed since.
  EXPECT_EQ(statistics.Monitor().DeviceName(), "Modem A");
  EXPECT_STREQ(statistics.Device(), "Modem B");
  // Device() above listed again and saw "Modem B", so this start picks that name up.
  statistics.StartStatistics();
  EXPECT_EQ(statistics.Monitor().DeviceName(), "Modem B");
}

TEST_F(NtStatistics, TheFirstTransferAfterAStartIsZeroWhateverTheTraffic) {
  Connect();
  SetCounters(1000, 1000);
  DialupStatistics statistics(system_);
  statistics.StartStatistics();
  // Ten seconds and 899000 bytes later, the first computation still reports 0 for both directions.
  system_.time.tick = 10000;
  SetCounters(900000, 900000);
  const TransferRates rates = statistics.Transfer();
  EXPECT_EQ(rates.receive, 0U);
  EXPECT_EQ(rates.send, 0U);
}

TEST_F(NtStatistics, ASecondStartCountsFromZeroAgain) {
  Connect();
  SetCounters(1000, 1000);
  DialupStatistics statistics(system_);
  statistics.StartStatistics();
  SetCounters(6000, 2000);
  EXPECT_EQ(statistics.TotalReceived(), 5000);
  // The counters at this start, 6000 and 2000, become the new baselines, so 6500 then gives 500.
  statistics.StartStatistics();
  EXPECT_EQ(statistics.TotalReceived(), 0);
  EXPECT_EQ(statistics.TotalSent(), 0);
  SetCounters(6500, 2000);
  EXPECT_EQ(statistics.TotalReceived(), 500);
}

TEST_F(NtStatistics, NoStallOnTheNtFamily) {
  DialupStatistics statistics(system_);
  statistics.StartStatistics();
  EXPECT_TRUE(system_.time.sleeps.empty());
}

TEST(Win9xStatistics, BeforeAnyStartTheTotalsAreTheAdaptersRawCounters) {
  FakePlatform system(kPlatformWin9x);
  system.dynamicStatistics.Set("Dial-Up Adapter\\TotalBytesRecvd", 1234);
  system.dynamicStatistics.Set("Dial-Up Adapter\\TotalBytesXmit", 567);
  // Without a start the baselines are 0, so the totals equal the adapter values set above.
  DialupStatistics statistics(system);
  EXPECT_EQ(statistics.TotalReceived(), 1234);
  EXPECT_EQ(statistics.TotalSent(), 567);
}

}  // namespace
}  // namespace tarimetar::dunstat
