/*
 * Wires the platform sources into a probe, a traffic monitor and a connection list, and forwards
 * each query to one of them. The totals refresh the monitor first; speed and rates read it as it
 * stands.
 */
#include "libs/dunstat/dialup_statistics.h"

#include <string>

namespace tarimetar::dunstat {

DialupStatistics::DialupStatistics(PlatformSources& sources)
    : sources_(sources),
      telephony_(sources.TelephonyLibrary()),
      probe_(sources.Connections(), telephony_),
      monitor_(sources, [this] { return probe_.Probe(); }),
      connections_(sources.Connections()) {}

void DialupStatistics::StartStatistics() {
  // Read from the list, not through the device buffer, which belongs to
  // Device()'s callers.
  const auto& listed = connections_.Connections();
  monitor_.SetDeviceName(listed.empty() ? std::string() : listed.front().deviceName);
  sources_.BeginMeasurement();
  monitor_.StartMeasurement();
}

const char* DialupStatistics::Device() {
  connections_.Enumerate();
  return connections_.DeviceName(0);
}

const char* DialupStatistics::Ip() { return connections_.IpAddress(0); }

std::int32_t DialupStatistics::Speed() { return monitor_.SpeedMaximum(); }

std::int32_t DialupStatistics::TotalReceived() {
  monitor_.Refresh();
  return monitor_.ReceivedTotal();
}

std::int32_t DialupStatistics::TotalSent() {
  monitor_.Refresh();
  return monitor_.SentTotal();
}

TransferRates DialupStatistics::Transfer() { return monitor_.Rates(kRateWindowSeconds); }

}  // namespace tarimetar::dunstat
