#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "libs/dunstat/pdh_traffic_query.h"
#include "libs/dunstat/ports.h"

// Turns the system's cumulative dial-up counters into the figures of one
// measurement: bytes since its start, the best connect speed, and transfer
// rates over the last seconds.
namespace tarimetar::dunstat {

struct TrafficSample {
  std::int32_t received = 0;  // totals of the measurement
  std::int32_t sent = 0;
  std::uint32_t tick = 0;     // ms
};

// Bytes per second.
struct TransferRates {
  std::uint32_t receive = 0;
  std::uint32_t send = 0;
};

// The raw values one refresh reads.
struct TrafficReadings {
  std::uint32_t received = 0;
  std::uint32_t sent = 0;
  std::uint32_t speed = 0;          // bit/s
  std::uint32_t deviceReceive = 0;  // the device's own values (95/98/Me)
  std::uint32_t deviceSend = 0;
};

class TrafficMonitor {
 public:
  static constexpr std::size_t kMaxSamples = 20000;
  static constexpr std::uint32_t kMaxRate = 100000000;
  // Refreshes of a measurement that may ask for the call rate.
  static constexpr std::uint32_t kSpeedProbeLimit = 15;

  using CallRate = std::function<std::uint32_t()>;

  // Selects the adapter once; callRate is the NT family's speed source.
  TrafficMonitor(PlatformSources& sources, CallRate callRate);

  void SetDeviceName(std::string name) { deviceName_ = std::move(name); }
  // Begins a new measurement: history emptied, adapter chosen again, the
  // byte query started (NT family), the current readings as baselines.
  void StartMeasurement();
  // Reads the platform's counters into the readings.
  void Refresh();
  // Running maxima of the measurement: never negative, never decreasing.
  // Signed 32-bit: past 2 GiB within one measurement a total stops growing.
  std::int32_t ReceivedTotal();
  std::int32_t SentTotal();
  std::int32_t SpeedMaximum();
  // One refresh, then the average rates over at least windowSeconds; 0 and
  // 0 until a sample that old exists and on the first call of a
  // measurement; a rate above kMaxRate reads 0.
  TransferRates Rates(std::uint32_t windowSeconds);

  const std::string& AdapterName() const { return adapterName_; }
  const std::string& DeviceName() const { return deviceName_; }
  const TrafficReadings& Readings() const { return readings_; }
  std::size_t SampleCount() const { return history_.size(); }

 private:
  void SelectAdapter();
  void RefreshDynamicStatistics();
  void RefreshPerformanceCounters();
  static std::int32_t RunningTotal(std::uint32_t device, std::uint32_t deviceBase, std::uint32_t adapter,
                                   std::uint32_t adapterBase, std::int32_t& maximum);
  TransferRates RatesSince(const TrafficSample& newest, std::uint32_t windowMs) const;

  std::uint32_t platformId_;
  PlatformSources& sources_;
  CallRate callRate_;
  std::string adapterName_;
  std::string deviceName_;
  std::vector<std::string> adapterNames_;
  TrafficReadings readings_;
  TrafficReadings baselines_;
  std::int32_t receivedMaximum_ = 0;
  std::int32_t sentMaximum_ = 0;
  std::int32_t speedMaximum_ = 0;
  std::int32_t transferCalls_ = 0;
  std::uint32_t speedProbes_ = 0;
  std::deque<TrafficSample> history_;
  PdhTrafficQuery pdh_;
};

}  // namespace tarimetar::dunstat
