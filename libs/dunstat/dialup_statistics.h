#pragma once

#include <cstdint>

#include "libs/dunstat/call_rate_probe.h"
#include "libs/dunstat/ports.h"
#include "libs/dunstat/ras_connection_list.h"
#include "libs/dunstat/telephony_binding.h"
#include "libs/dunstat/traffic_monitor.h"

// The library-wide instance behind the exported functions: one traffic
// monitor and one connection list over one system's sources.
namespace tarimetar::dunstat {

class DialupStatistics {
 public:
  static constexpr std::uint32_t kRateWindowSeconds = 3;

  // Selects the adapter and lists the connections once.
  explicit DialupStatistics(PlatformSources& sources);

  // A new measurement for the first connection's device as last listed;
  // does not list the connections itself.
  void StartStatistics();
  // List the connections again; the texts stay valid until the next call of
  // the same function.
  const char* Device();
  const char* Ip();
  std::int32_t Speed();
  std::int32_t TotalReceived();
  std::int32_t TotalSent();
  TransferRates Transfer();

  const TrafficMonitor& Monitor() const { return monitor_; }

 private:
  PlatformSources& sources_;
  TelephonyBinding telephony_;
  CallRateProbe probe_;
  TrafficMonitor monitor_;
  RasConnectionList connections_;
};

}  // namespace tarimetar::dunstat
