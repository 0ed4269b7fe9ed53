// The library's Linux sources over a fake system: pppd connections, their
// interfaces' byte counters in sysfs, the modem's connect speed.
#include "libs/dunstat/linux/linux_platform.h"

#include <gtest/gtest.h>

#include "libs/dunstat/dialup_statistics.h"
#include "libs/dunstat/fakes/fake_sources.h"
#include "tests/platform/linux/fake_system.h"

namespace tarimetar::dunstat {
namespace {

// A pppd for the peer "iskon" on ttyS0 whose chat reported CONNECT 45333;
// its interface ppp0 with address 10.1.2.3.
class LinuxSources : public ::testing::Test {
 protected:
  // The same pid ties the pppd process, the ppp0 interface and EndProcess together.
  static constexpr int kPid = 4242;

  // The peer "iskon" exists in every test; only Connect starts its pppd and brings up its
  // interface.
  LinuxSources() {
    system_.Peer("iskon",
                 "ttyS0 115200\nconnect \"/usr/sbin/chat -v -r /var/log/chat-iskon -f /etc/chatscripts/iskon\"\n");
    // The report carries "/V42" after the number, while the speed tests below expect just 45333.
    system_.Write("/var/log/chat-iskon", "CONNECT 45333/V42\n");
  }

  // Brings the link up with zeroed counters, so totals measured from a start made after this count
  // from 0.
  void Connect() {
    system_.Pppd(kPid, {"call", "iskon"});
    system_.Interface("ppp0", kPid, true);
    system_.Write("/run/ppp0.ip", "10.1.2.3\n");
    SetCounters("ppp0", 0, 0);
  }
  void SetCounters(const std::string& interfaceName, std::uint64_t rx, std::uint64_t tx) {
    const std::string directory = "/sys/class/net/" + interfaceName + "/statistics/";
    system_.Write(directory + "rx_bytes", std::to_string(rx) + "\n");
    system_.Write(directory + "tx_bytes", std::to_string(tx) + "\n");
  }
  // The platform owns the FakeTime; time_ keeps a raw pointer to it, valid only while the returned
  // platform lives and replaced by each call.
  std::unique_ptr<LinuxPlatform> Platform() {
    auto time = std::make_unique<FakeTime>();
    time_ = time.get();
    return std::make_unique<LinuxPlatform>(system_.Sysroot(), std::move(time));
  }

  FakeSystem system_;
  FakeTime* time_ = nullptr;
};

TEST_F(LinuxSources, WithoutAConnectionNothingIsReported) {
  // eth0 is not a pppd link, so its traffic never shows in the totals.
  SetCounters("eth0", 5000, 5000);
  auto platform = Platform();
  DialupStatistics statistics(*platform);
  statistics.StartStatistics();
  EXPECT_STREQ(statistics.Device(), "");
  EXPECT_STREQ(statistics.Ip(), "0.0.0.0");
  SetCounters("eth0", 9000, 9000);
  EXPECT_EQ(statistics.TotalReceived(), 0);
  EXPECT_EQ(statistics.Speed(), 0);
  EXPECT_TRUE(time_->sleeps.empty());  // no wait for statistics Linux never has
}

TEST_F(LinuxSources, TheConnectionsDeviceAddressAndConnectSpeed) {
  Connect();
  auto platform = Platform();
  // The Linux platform reports itself as the NT family.
  EXPECT_EQ(platform->PlatformId(), kPlatformNt);
  DialupStatistics statistics(*platform);
  EXPECT_STREQ(statistics.Device(), "/dev/ttyS0");
  EXPECT_STREQ(statistics.Ip(), "10.1.2.3");
  statistics.StartStatistics();
  EXPECT_EQ(statistics.Speed(), 45333);
}

TEST_F(LinuxSources, TotalsAndRatesFollowTheDialupInterfacesOnly) {
  Connect();
  SetCounters("ppp0", 1000, 400);
  SetCounters("eth0", 70000, 70000);             // not dial-up
  // ppp7 has flags and counters but no pppd owns it, so, like eth0, it is ignored.
  system_.Write("/sys/class/net/ppp7/flags", "0x1091\n");  // no pppd owns it
  SetCounters("ppp7", 80000, 80000);
  auto platform = Platform();
  DialupStatistics statistics(*platform);
  statistics.StartStatistics();
  const std::uint32_t perSecond = 2500;
  // Rate samples are taken by Transfer() at ticks 1000 to 5000; at second 4 the tick-1000 sample
  // is the first 3000 ticks old: (11000 - 3500) / 3 = 2500 and (800 - 500) / 3 = 100.
  for (std::uint32_t second = 1; second <= 5; ++second) {
    time_->tick = second * 1000;
    SetCounters("ppp0", 1000 + second * perSecond, 400 + second * 100);
    SetCounters("eth0", 70000 + second * 99999, 70000);
    SetCounters("ppp7", 80000 + second * 99999, 80000);
    const TransferRates rates = statistics.Transfer();
    EXPECT_EQ(rates.receive, second >= 4 ? perSecond : 0U) << second;
    EXPECT_EQ(rates.send, second >= 4 ? 100U : 0U) << second;
    EXPECT_EQ(statistics.TotalReceived(), static_cast<std::int32_t>(second * perSecond));
    EXPECT_EQ(statistics.TotalSent(), static_cast<std::int32_t>(second * 100));
  }
}

// A new ppp interface starts at 0; its first bytes are the link's own.
TEST_F(LinuxSources, ANewLinkCountsFromItsFirstByte) {
  Connect();
  auto platform = Platform();
  DialupStatistics statistics(*platform);
  statistics.StartStatistics();
  // The start's baseline is the 0 written by Connect, so the totals equal the raw counters: 5000,
  // then 20000 and 900.
  SetCounters("ppp0", 5000, 700);
  EXPECT_EQ(statistics.TotalReceived(), 5000);
  SetCounters("ppp0", 20000, 900);
  EXPECT_EQ(statistics.TotalReceived(), 20000);
  EXPECT_EQ(statistics.TotalSent(), 900);
}

TEST_F(LinuxSources, ALinkThatComesUpAfterTheStartCountsFromZero) {
  auto platform = Platform();
  DialupStatistics statistics(*platform);
  // The start finds no link; ppp0 appears only afterwards, so its baseline is 0, not the 3000 it
  // shows at the next look.
  statistics.StartStatistics();
  Connect();
  SetCounters("ppp0", 3000, 400);
  time_->tick += 1000;  // the next second's look at the system
  EXPECT_EQ(statistics.TotalReceived(), 3000);
  EXPECT_EQ(statistics.TotalSent(), 400);
}

TEST_F(LinuxSources, AnUnreadableCounterKeepsItsPreviousValue) {
  Connect();
  SetCounters("ppp0", 1000, 1000);
  auto platform = Platform();
  DialupStatistics statistics(*platform);
  statistics.StartStatistics();
  SetCounters("ppp0", 3000, 3000);
  EXPECT_EQ(statistics.TotalReceived(), 2000);
  // rx_bytes becomes unparseable, so received keeps 3000 and the total stays 2000, while tx_bytes
  // 5000 against 1000 gives 4000.
  system_.Write("/sys/class/net/ppp0/statistics/rx_bytes", "garbage\n");
  system_.Write("/sys/class/net/ppp0/statistics/tx_bytes", "5000\n");
  EXPECT_EQ(statistics.TotalReceived(), 2000);
  EXPECT_EQ(statistics.TotalSent(), 4000);
}

TEST_F(LinuxSources, TotalsSurviveTheInterfaceGoingAway) {
  Connect();
  SetCounters("ppp0", 100, 10);
  auto platform = Platform();
  DialupStatistics statistics(*platform);
  statistics.StartStatistics();
  SetCounters("ppp0", 8100, 810);
  EXPECT_EQ(statistics.TotalReceived(), 8000);
  EXPECT_EQ(statistics.TotalSent(), 800);
  // With the process gone and the sysfs directory removed, the totals hold the last counted
  // values.
  system_.EndProcess(kPid);
  system_.Remove("/sys/class/net/ppp0");
  EXPECT_EQ(statistics.TotalReceived(), 8000);
  EXPECT_EQ(statistics.TotalSent(), 800);
}

TEST_F(LinuxSources, CountersPast32BitsKeepCountingWithinAMeasurement) {
  Connect();
  // 0xFFFFF000 to 0x100001000 crosses 2^32; the 64-bit difference is 0x2000.
  SetCounters("ppp0", 0xFFFFF000ULL, 0);
  auto platform = Platform();
  DialupStatistics statistics(*platform);
  statistics.StartStatistics();
  SetCounters("ppp0", 0x100001000ULL, 0);
  EXPECT_EQ(statistics.TotalReceived(), 0x2000);
}

// The questions of one counted second, as the counter's tick asks them.
void AskLikeATick(DialupStatistics& statistics) {
  statistics.Ip();
  statistics.Speed();
  statistics.Transfer();
  statistics.TotalReceived();
  statistics.TotalSent();
}

TEST_F(LinuxSources, ACountedSecondLooksAtTheLinksOnce) {
  Connect();
  auto platform = Platform();
  DialupStatistics statistics(*platform);
  statistics.StartStatistics();
  // Scans are counted from after the start; each new tick must add exactly one, however many
  // questions it brings.
  const auto scansAtStart = platform->Links().Scans();
  for (std::uint32_t second = 1; second <= 5; ++second) {
    time_->tick = second * 1000;
    AskLikeATick(statistics);
    AskLikeATick(statistics);  // a second look within the same moment is free
    EXPECT_EQ(platform->Links().Scans(), scansAtStart + second) << second;
  }
}

// The counter starts counting in the moment the link comes up: the start
// looks again rather than trust what it saw a moment before.
TEST_F(LinuxSources, AStartSeesTheLinkThatJustCameUp) {
  auto platform = Platform();
  DialupStatistics statistics(*platform);
  // Device() scans here while no link exists; the start below has to scan again rather than reuse
  // this look.
  EXPECT_STREQ(statistics.Device(), "");
  Connect();
  SetCounters("ppp0", 1000, 100);
  statistics.StartStatistics();
  EXPECT_EQ(statistics.Speed(), 45333);
  SetCounters("ppp0", 3000, 300);
  // The start took 1000 and 100 as baselines, so 3000 and 300 give 2000 and 200.
  EXPECT_EQ(statistics.TotalReceived(), 2000);
  EXPECT_EQ(statistics.TotalSent(), 200);
  EXPECT_STREQ(statistics.Ip(), "10.1.2.3");
}

TEST_F(LinuxSources, ALinkThatWentDownIsNotReportedForTheRestOfTheSecond) {
  Connect();
  auto platform = Platform();
  DialupStatistics statistics(*platform);
  statistics.StartStatistics();
  EXPECT_STREQ(statistics.Device(), "/dev/ttyS0");
  EXPECT_STREQ(statistics.Ip(), "10.1.2.3");
  // Ending pppd without advancing the tick is enough: the link leaves Device() and Ip() at once.
  system_.EndProcess(kPid);
  EXPECT_STREQ(statistics.Device(), "");
  EXPECT_STREQ(statistics.Ip(), "0.0.0.0");
}

// Accepted: plain decimal digits with an optional trailing newline, up to the uint64 maximum.
// Rejected: one past that maximum, empty text, a lone newline, a sign, a trailing letter and a
// leading space.
TEST(SysfsCounterText, OnlyADecimalNumberIsACounter) {
  struct Case {
    const char* text;
    std::optional<std::uint64_t> value;
  };
  const Case cases[] = {
      {"123\n", 123},
      {"0", 0},
      {"18446744073709551615\n", 18446744073709551615ULL},
      {"18446744073709551616\n", std::nullopt},
      {"", std::nullopt},
      {"\n", std::nullopt},
      {"-1\n", std::nullopt},
      {"12a\n", std::nullopt},
      {" 12\n", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseCounter(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace tarimetar::dunstat
