// The traffic monitor: totals, speed and rates of a measurement on both
// families, over fake sources.
#include "libs/dunstat/traffic_monitor.h"

#include <gtest/gtest.h>

#include "libs/dunstat/fakes/fake_sources.h"

namespace tarimetar::dunstat {
namespace {

// The 95/98/Me family with "Dial-Up Adapter" and the device "Modem".
class Win9xMonitor : public ::testing::Test {
 protected:
  // The speed here comes from the adapter's ConnectSpeed, and the probe passed in returns 0; the
  // device name "Modem" selects the keys SetDevice writes.
  Win9xMonitor() : system_(kPlatformWin9x) {
    SetAdapter(0, 0, 28800);
    monitor_ = std::make_unique<TrafficMonitor>(system_, [] { return 0U; });
    monitor_->SetDeviceName("Modem");
  }

  // Sets the adapter's byte counters and connect speed, the keys Refresh reads on this family.
  void SetAdapter(std::uint32_t received, std::uint32_t sent, std::uint32_t speed = 28800) {
    system_.dynamicStatistics.Set("Dial-Up Adapter\\TotalBytesRecvd", received);
    system_.dynamicStatistics.Set("Dial-Up Adapter\\TotalBytesXmit", sent);
    system_.dynamicStatistics.Set("Dial-Up Adapter\\ConnectSpeed", speed);
  }
  void SetDevice(std::uint32_t receive, std::uint32_t send) {
    system_.dynamicStatistics.Set("Modem\\ReceiveRate", receive);
    system_.dynamicStatistics.Set("Modem\\SendRate", send);
  }
  // Refreshes first so the total reflects the values just set.
  std::int32_t ReceivedAfterRefresh() {
    monitor_->Refresh();
    return monitor_->ReceivedTotal();
  }

  FakePlatform system_;
  std::unique_ptr<TrafficMonitor> monitor_;
};

TEST_F(Win9xMonitor, ReadsTheAdapterAndTheDeviceValues) {
  SetAdapter(1000, 200, 33600);
  SetDevice(7, 8);
  monitor_->Refresh();
  const TrafficReadings& r = monitor_->Readings();
  EXPECT_EQ(r.received, 1000U);
  EXPECT_EQ(r.sent, 200U);
  EXPECT_EQ(r.speed, 33600U);
  EXPECT_EQ(r.deviceReceive, 7U);
  EXPECT_EQ(r.deviceSend, 8U);
  // Before any measurement start the baselines are 0: totals are raw, the
  // device's values taking precedence.
  EXPECT_EQ(monitor_->ReceivedTotal(), 7);
  EXPECT_EQ(monitor_->SentTotal(), 8);
}

TEST_F(Win9xMonitor, UnreadableValuesReadZeroAndAMissingKeyChangesNothing) {
  SetAdapter(1000, 200);
  SetDevice(7, 8);
  monitor_->Refresh();
  // With the statistics unavailable, Refresh leaves the earlier readings in place, so 1000 and 8
  // remain.
  system_.dynamicStatistics.available = false;
  monitor_->Refresh();
  EXPECT_EQ(monitor_->Readings().received, 1000U);
  EXPECT_EQ(monitor_->Readings().deviceSend, 8U);
  system_.dynamicStatistics.available = true;
  // A key set to nullopt reads 0 on the next Refresh, while a key still set, such as sent at 200,
  // keeps its value.
  system_.dynamicStatistics.Set("Dial-Up Adapter\\TotalBytesRecvd", std::nullopt);
  system_.dynamicStatistics.Set("Modem\\SendRate", std::nullopt);
  monitor_->Refresh();
  EXPECT_EQ(monitor_->Readings().received, 0U);
  EXPECT_EQ(monitor_->Readings().sent, 200U);
  EXPECT_EQ(monitor_->Readings().deviceSend, 0U);
  // Without a device name the device values are not read: both 0.
  monitor_->SetDeviceName("");
  monitor_->Refresh();
  EXPECT_EQ(monitor_->Readings().deviceReceive, 0U);
}

// One Refresh: the adapter and device received values written before it, and the ReceivedTotal
// expected after it.
struct TotalStep {
  std::uint32_t adapterReceived;
  std::uint32_t deviceReceive;
  std::int32_t expectedTotal;
};

struct TotalsCase {
  const char* what;
  // adapterAtStart is the adapter counter when StartMeasurement runs.
  std::uint32_t adapterAtStart;
  std::vector<TotalStep> steps;
};

class Win9xTotals : public Win9xMonitor, public ::testing::WithParamInterface<TotalsCase> {};

// The total never falls: each Refresh keeps the higher of the previous total and the new
// difference. In the first case 1500 against 1000 gives 500, 1200 and 900 keep 500, and 1700 gives
// 700.
TEST_P(Win9xTotals, FollowTheRunningMaximum) {
  SetAdapter(GetParam().adapterAtStart, 0);
  monitor_->StartMeasurement();
  for (const auto& step : GetParam().steps) {
    system_.dynamicStatistics.Set("Dial-Up Adapter\\TotalBytesRecvd", step.adapterReceived);
    system_.dynamicStatistics.Set("Modem\\ReceiveRate", step.deviceReceive);
    EXPECT_EQ(ReceivedAfterRefresh(), step.expectedTotal)
        << GetParam().what << ": adapter " << step.adapterReceived << ", device " << step.deviceReceive;
  }
}

// In the third case the device's 700 wins over the adapter's 100; 1300 gives 300, kept below 700;
// 2000 gives 1000; a device 900 stays below that, and 1200 rises above it. In the last case 0x100
// - 0xFFFFFF00 wraps to 0x200.
INSTANTIATE_TEST_SUITE_P(
    Cases, Win9xTotals,
    ::testing::Values(
        TotalsCase{"a counter falling below its baseline keeps the highest total", 1000,
                   {{1500, 0, 500}, {1200, 0, 500}, {900, 0, 500}, {1700, 0, 700}}},
        TotalsCase{"a counter that never rose stays at 0", 1000, {{800, 0, 0}, {999, 0, 0}}},
        TotalsCase{"a non-zero device value takes precedence, then the adapter again", 1000,
                   {{1100, 700, 700}, {1300, 0, 700}, {2000, 0, 1000}, {2100, 900, 1000}, {2100, 1200, 1200}}},
        TotalsCase{"the adapter counter wrapping at 2^32 still counts forward", 0xFFFFFF00U,
                   {{0x00000100U, 0, 0x200}}}));

TEST_F(Win9xMonitor, ASecondMeasurementStartsFromZero) {
  SetAdapter(1000, 100);
  monitor_->StartMeasurement();
  SetAdapter(5000, 900);
  EXPECT_EQ(ReceivedAfterRefresh(), 4000);
  EXPECT_EQ(monitor_->SentTotal(), 800);
  // This start takes 5000 and 900 as baselines and resets the totals to 0, so 5100 then gives 100.
  monitor_->StartMeasurement();
  EXPECT_EQ(monitor_->ReceivedTotal(), 0);
  EXPECT_EQ(monitor_->SentTotal(), 0);
  SetAdapter(5100, 950);
  EXPECT_EQ(ReceivedAfterRefresh(), 100);
}

TEST_F(Win9xMonitor, TheSpeedMaximumKeepsTheBestReading) {
  SetAdapter(0, 0, 31200);
  monitor_->StartMeasurement();
  EXPECT_EQ(monitor_->SpeedMaximum(), 31200);
  SetAdapter(0, 0, 26400);
  monitor_->Refresh();
  EXPECT_EQ(monitor_->SpeedMaximum(), 31200);
  SetAdapter(0, 0, 0x80000000U);  // negative as a signed value
  // Neither the lower 26400 nor this value replaces 31200 as the maximum.
  monitor_->Refresh();
  EXPECT_EQ(monitor_->SpeedMaximum(), 31200);
}

// One Rates(3) computation: the tick, the adapter counters set before it, and the rates expected
// back.
struct RateStep {
  std::uint32_t tick;
  std::uint32_t received;  // adapter counter
  std::uint32_t sent;
  std::uint32_t expectedReceive;
  std::uint32_t expectedSend;
};

struct RatesCase {
  const char* what;
  std::vector<RateStep> steps;  // the first one is the measurement start
};

class Win9xRates : public Win9xMonitor, public ::testing::WithParamInterface<RatesCase> {};

// StartMeasurement fixes the baselines but adds no sample; each Rates call adds one and averages
// against the newest sample at least 3000 ticks older.
TEST_P(Win9xRates, AverageOverTheOldestSampleAtLeastThreeSecondsOld) {
  const auto& steps = GetParam().steps;
  SetAdapter(steps.front().received, steps.front().sent);
  monitor_->StartMeasurement();
  for (std::size_t i = 1; i < steps.size(); ++i) {
    system_.time.tick = steps[i].tick;
    SetAdapter(steps[i].received, steps[i].sent);
    const TransferRates rates = monitor_->Rates(3);
    EXPECT_EQ(rates.receive, steps[i].expectedReceive) << GetParam().what << ", computation " << i;
    EXPECT_EQ(rates.send, steps[i].expectedSend) << GetParam().what << ", computation " << i;
  }
}

// First case at tick 4000: the tick-1000 sample gives (13000 - 4000) / 3 = 3000 and (4100 - 1100)
// / 3 = 1000; at 5000 the tick-2000 sample gives 5000 and 2000 / 3 = 666, truncated. Second case
// at 4000: the tick-1000 sample, not tick 500's, gives (14000 - 2000) / 3 = 4000. In the last case
// 300000003 / 3 exceeds 100000000, so that rate reads 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Win9xRates,
    ::testing::Values(
        RatesCase{"once a second: 0 three times, then the 3-second average",
                  {{0, 1000, 100, 0, 0},
                   {1000, 4000, 1100, 0, 0},
                   {2000, 7000, 2100, 0, 0},
                   {3000, 10000, 3100, 0, 0},
                   {4000, 13000, 4100, 3000, 1000},
                   {5000, 22000, 4100, 5000, 666}}},
        RatesCase{"the newest sample old enough is the one used",
                  {{0, 0, 0, 0, 0},
                   {500, 1000, 0, 0, 0},
                   {1000, 2000, 0, 0, 0},
                   {3200, 8000, 0, 0, 0},
                   {4000, 14000, 0, 4000, 0}}},
        RatesCase{"ages wrap with the tick count",
                  {{0xFFFFFF00U, 0, 0, 0, 0},
                   {0xFFFFFF00U, 600, 0, 0, 0},
                   {0xFFFFFF00U + 3000U, 3600, 0, 1000, 0}}},
        RatesCase{"exactly 100000000 bytes per second is reported",
                  {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {3000, 300000000, 0, 100000000, 0}}},
        RatesCase{"above 100000000 bytes per second reads 0",
                  {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {3000, 300000003, 300000000, 0, 100000000}}}));

TEST_F(Win9xMonitor, TheSampleHistoryIsBounded) {
  monitor_->StartMeasurement();
  // kMaxSamples + 5 computations, each a second apart, overflow the history, yet the count stays
  // at kMaxSamples.
  for (std::size_t i = 0; i < TrafficMonitor::kMaxSamples + 5; ++i) {
    system_.time.tick += 1000;
    monitor_->Rates(3);
  }
  EXPECT_EQ(monitor_->SampleCount(), TrafficMonitor::kMaxSamples);
  // A new start empties the history.
  monitor_->StartMeasurement();
  EXPECT_EQ(monitor_->SampleCount(), 0U);
}

// The NT family: byte counters from the performance query, the speed from
// the call-rate probe.
class NtMonitor : public ::testing::Test {
 protected:
  NtMonitor() : system_(kPlatformNt) {
    // Counts every probe and finds 33600 only on probe number rateAtProbe_, so tests can choose
    // which probe succeeds.
    monitor_ = std::make_unique<TrafficMonitor>(system_, [this] {
      ++probes_;
      return probes_ == rateAtProbe_ ? 33600U : 0U;
    });
  }

  // nullopt makes that counter yield no value.
  void SetCounters(std::optional<std::int32_t> received, std::optional<std::int32_t> transmitted) {
    system_.performanceCounters.SetValue(kBytesReceivedPath, received);
    system_.performanceCounters.SetValue(kBytesTransmittedPath, transmitted);
  }
  std::int32_t ReceivedAfterRefresh() {
    monitor_->Refresh();
    return monitor_->ReceivedTotal();
  }
  std::int32_t SentAfterRefresh() {
    monitor_->Refresh();
    return monitor_->SentTotal();
  }

  FakePlatform system_;
  int probes_ = 0;
  int rateAtProbe_ = -1;  // which probe finds a rate; never by default
  std::unique_ptr<TrafficMonitor> monitor_;
};

TEST_F(NtMonitor, BeforeAnyMeasurementNothingIsQueried) {
  SetCounters(5000, 6000);
  // Without a start no performance library is loaded, so the 5000 is never seen and the total
  // stays 0.
  EXPECT_EQ(ReceivedAfterRefresh(), 0);
  EXPECT_EQ(system_.performanceCounters.loads, 0);
}

// A new link's counters read 0 at the start: every byte after it counts.
TEST_F(NtMonitor, TheReadingAtTheStartIsTheFirstValueEvenWhenZero) {
  SetCounters(0, 7000);
  monitor_->StartMeasurement();
  SetCounters(5000, 9000);
  // Received counts from the start's 0 and sent from 7000: 5000 and 2000, then 20000 and 2500.
  EXPECT_EQ(ReceivedAfterRefresh(), 5000);
  EXPECT_EQ(monitor_->SentTotal(), 2000);
  SetCounters(20000, 9500);
  EXPECT_EQ(ReceivedAfterRefresh(), 20000);
  EXPECT_EQ(monitor_->SentTotal(), 2500);
}

// What moved before the first valid reading is unknown and not counted.
TEST_F(NtMonitor, WithoutAReadingAtTheStartTheFirstValidOneIsTheFirstValue) {
  SetCounters(std::nullopt, 7000);
  monitor_->StartMeasurement();
  SetCounters(5000, 9000);
  // The first valid received value, 5000, becomes the baseline, so this total is 0 and 6500 later
  // gives 1500.
  EXPECT_EQ(ReceivedAfterRefresh(), 0);
  SetCounters(6500, 9500);
  EXPECT_EQ(ReceivedAfterRefresh(), 1500);
  EXPECT_EQ(monitor_->SentTotal(), 2500);
}

TEST_F(NtMonitor, AFailedCollectionOrAnInvalidValueKeepsThePreviousValue) {
  SetCounters(1000, 1000);
  monitor_->StartMeasurement();
  SetCounters(3000, 3000);
  // The failed collection leaves received at the start's 1000, so the total is 0; the 3000 is
  // never read.
  system_.performanceCounters.collectSucceeds = false;
  EXPECT_EQ(ReceivedAfterRefresh(), 0);
  system_.performanceCounters.collectSucceeds = true;
  SetCounters(std::nullopt, 4000);
  EXPECT_EQ(ReceivedAfterRefresh(), 0);
  EXPECT_EQ(monitor_->SentTotal(), 3000);
  SetCounters(1500, 4000);
  // Received's baseline is still the start's 1000, so 1500 gives 500.
  EXPECT_EQ(ReceivedAfterRefresh(), 500);
}

TEST_F(NtMonitor, ACounterPathThatDoesNotResolveStaysZeroForTheProcess) {
  // Only the transmitted path resolves: received stays 0 while sent counts 5000 - 1000 = 4000.
  system_.performanceCounters.resolvablePaths = {kBytesTransmittedPath};
  SetCounters(1000, 1000);
  monitor_->StartMeasurement();
  SetCounters(5000, 5000);
  EXPECT_EQ(ReceivedAfterRefresh(), 0);
  EXPECT_EQ(monitor_->SentTotal(), 4000);
  system_.performanceCounters.resolvablePaths.insert(kBytesReceivedPath);
  // The path now resolves, but the query opened once is kept, so received stays 0 and
  // openedQueries stays 1.
  monitor_->StartMeasurement();
  SetCounters(9000, 9000);
  EXPECT_EQ(ReceivedAfterRefresh(), 0);
  EXPECT_EQ(system_.performanceCounters.openedQueries, 1);
}

TEST_F(NtMonitor, AMissingLibraryIsTriedAgainAtTheNextStartAndAFoundOneKept) {
  auto& library = system_.performanceCounters;
  // While the library can't load, each start tries again and opens no query; once it is loaded,
  // further starts neither reload it nor open a second query.
  library.loadable = false;
  SetCounters(1000, 1000);
  monitor_->StartMeasurement();
  monitor_->StartMeasurement();
  EXPECT_EQ(library.loads, 2);
  EXPECT_EQ(library.openedQueries, 0);
  EXPECT_EQ(ReceivedAfterRefresh(), 0);
  library.loadable = true;
  monitor_->StartMeasurement();
  monitor_->StartMeasurement();
  EXPECT_EQ(library.loads, 3);
  EXPECT_EQ(library.openedQueries, 1);
  SetCounters(1800, 1000);
  // The last start took 1000 as its baseline, so 1800 gives 800.
  EXPECT_EQ(ReceivedAfterRefresh(), 800);
}

TEST_F(NtMonitor, TheQueryIsClosedAndTheLibraryReleasedWithTheMonitor) {
  monitor_->StartMeasurement();
  // Destroying the monitor removes both counters, closes the query and unloads the library, once
  // each.
  monitor_.reset();
  EXPECT_EQ(system_.performanceCounters.removedCounters, 2);
  EXPECT_EQ(system_.performanceCounters.closedQueries, 1);
  EXPECT_EQ(system_.performanceCounters.unloads, 1);
}

TEST_F(NtMonitor, ProbingStopsAfterAFoundRate) {
  rateAtProbe_ = 4;  // the start's probe, then the third refresh
  monitor_->StartMeasurement();
  EXPECT_EQ(monitor_->SpeedMaximum(), 0);
  for (int i = 0; i < 20; ++i) monitor_->Refresh();
  // Once probe 4 finds 33600, no more probes run, and the speed shows in both the readings and the
  // maximum.
  EXPECT_EQ(probes_, 4);
  EXPECT_EQ(monitor_->SpeedMaximum(), 33600);
  EXPECT_EQ(monitor_->Readings().speed, 33600U);
}

TEST_F(NtMonitor, ProbingGivesUpAfterFourteenRefreshesUntilTheNextStart) {
  monitor_->StartMeasurement();
  EXPECT_EQ(probes_, 1);
  for (int i = 0; i < 30; ++i) monitor_->Refresh();
  // The start's probe plus 14 refresh probes; the other 16 refreshes probe nothing.
  EXPECT_EQ(probes_, 1 + 14);
  monitor_->StartMeasurement();
  monitor_->Refresh();
  EXPECT_EQ(probes_, 1 + 14 + 1);  // the start's refresh still counts as given up
  rateAtProbe_ = probes_ + 1;
  // The next refresh probes again and finds 33600, so the second start restored probing.
  monitor_->Refresh();
  EXPECT_EQ(monitor_->SpeedMaximum(), 33600);
}

TEST_F(NtMonitor, ASpeedFoundAtTheStartIsTheFirstSpeedMaximum) {
  rateAtProbe_ = 1;
  // A rate found by the start's own probe becomes the maximum at once.
  monitor_->StartMeasurement();
  EXPECT_EQ(monitor_->SpeedMaximum(), 33600);
  monitor_->Refresh();  // probing goes on: the start's find does not count
  EXPECT_EQ(probes_, 2);
  EXPECT_EQ(monitor_->SpeedMaximum(), 33600);
}

TEST(OtherPlatformMonitor, ReadsNothing) {
  // Platform id 3 is neither family: the monitor reads no statistics, runs no probe, loads no
  // library and never sleeps.
  FakePlatform system(3);
  system.dynamicStatistics.Set("Dial-Up Adapter\\TotalBytesRecvd", 500);
  int probes = 0;
  TrafficMonitor monitor(system, [&probes] {
    ++probes;
    return 33600U;
  });
  monitor.StartMeasurement();
  system.dynamicStatistics.Set("Dial-Up Adapter\\TotalBytesRecvd", 900);
  monitor.Refresh();
  EXPECT_EQ(monitor.ReceivedTotal(), 0);
  EXPECT_EQ(monitor.SpeedMaximum(), 0);
  EXPECT_EQ(probes, 0);
  EXPECT_EQ(system.performanceCounters.loads, 0);
  EXPECT_TRUE(system.time.sleeps.empty());
}

}  // namespace
}  // namespace tarimetar::dunstat
