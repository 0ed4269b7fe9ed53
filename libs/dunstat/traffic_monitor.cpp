/*
 * Keeps one measurement of dial-up traffic. Refresh reads the raw counters for the platform
 * family, and StartMeasurement stores them as baselines. The totals report each reading minus its
 * baseline as a running maximum. Rates refreshes, appends a sample of the totals with its tick to
 * a bounded history, and averages back to the newest sample old enough for the window.
 * StartMeasurement must run before the totals and rates of a measurement mean anything.
 */
#include "libs/dunstat/traffic_monitor.h"

#include <iterator>
#include <utility>

#include "libs/dunstat/adapter_selection.h"

namespace tarimetar::dunstat {

TrafficMonitor::TrafficMonitor(PlatformSources& sources, CallRate callRate)
    : platformId_(sources.PlatformId()),
      sources_(sources),
      callRate_(std::move(callRate)),
      pdh_(sources.PlatformId(), sources.PerformanceCounters()) {
  SelectAdapter();
}

void TrafficMonitor::SelectAdapter() {
  // Only the 95/98/Me family publishes the statistics values; elsewhere
  // their absence is certain at once, so discovery does not wait for them.
  const bool wait = platformId_ == kPlatformWin9x;
  adapterName_ = dunstat::SelectAdapter(sources_.DynamicStatistics(), adapterNames_, adapterName_,
                                        sources_.Time(), wait);
}

void TrafficMonitor::StartMeasurement() {
  history_.clear();
  SelectAdapter();
  if (platformId_ == kPlatformNt) pdh_.Start();
  Refresh();
  // Copied after the Refresh, so every total starts the measurement at 0.
  baselines_ = readings_;
  receivedMaximum_ = sentMaximum_ = speedMaximum_ = 0;
  transferCalls_ = 0;
  // Reset after the Refresh above, so the probe count of the new measurement starts with its first
  // Rates call.
  speedProbes_ = 0;
}

// Any other platform id leaves the readings as they were.
void TrafficMonitor::Refresh() {
  if (platformId_ == kPlatformWin9x) RefreshDynamicStatistics();
  if (platformId_ == kPlatformNt) RefreshPerformanceCounters();
}

void TrafficMonitor::RefreshDynamicStatistics() {
  const auto key = sources_.DynamicStatistics().Open();
  // Without the key every reading keeps its previous value.
  if (!key) return;
  const auto read = [&key](const std::string& prefix, const char* suffix) {
    return key->Read(prefix + suffix).value_or(0);
  };
  if (!adapterName_.empty()) {
    readings_.received = read(adapterName_, "\\TotalBytesRecvd");
    readings_.sent = read(adapterName_, "\\TotalBytesXmit");
    readings_.speed = read(adapterName_, "\\ConnectSpeed");
  }
  const bool device = !deviceName_.empty();
  // Zero without a device name, so RunningTotal falls back to the adapter counters.
  readings_.deviceReceive = device ? read(deviceName_, "\\ReceiveRate") : 0;
  readings_.deviceSend = device ? read(deviceName_, "\\SendRate") : 0;
}

// Example of the wrap: first 0xFFFFFF00 and current 0x00000100 give 0x200, that is 512 bytes.
void TrafficMonitor::RefreshPerformanceCounters() {
  pdh_.Collect();
  // Wrap-around differences: the counters are the system's since boot.
  readings_.received =
      static_cast<std::uint32_t>(pdh_.CurrentReceived()) - static_cast<std::uint32_t>(pdh_.FirstReceived());
  readings_.sent = static_cast<std::uint32_t>(pdh_.CurrentTransmitted()) -
                   static_cast<std::uint32_t>(pdh_.FirstTransmitted());
  // Probing the call is costly: at most kSpeedProbeLimit - 1 times per
  // measurement, and no more once it found a rate.
  if (speedProbes_ < kSpeedProbeLimit) ++speedProbes_;
  if (speedProbes_ >= kSpeedProbeLimit) return;
  readings_.speed = callRate_();
  // Jumping to the limit ends probing; readings_.speed keeps the found rate for SpeedMaximum.
  if (readings_.speed > 0) speedProbes_ = kSpeedProbeLimit;
}

// Unsigned difference read as signed: 1000 against base 400 gives 600. A counter below its base
// gives a negative value, which leaves maximum unchanged.
std::int32_t TrafficMonitor::RunningTotal(std::uint32_t device, std::uint32_t deviceBase, std::uint32_t adapter,
                                          std::uint32_t adapterBase, std::int32_t& maximum) {
  // The device's own value, while it has one, takes precedence.
  const auto difference = device != 0 ? static_cast<std::int32_t>(device - deviceBase)
                                      : static_cast<std::int32_t>(adapter - adapterBase);
  if (difference > maximum) maximum = difference;
  return maximum;
}

std::int32_t TrafficMonitor::ReceivedTotal() {
  return RunningTotal(readings_.deviceReceive, baselines_.deviceReceive, readings_.received, baselines_.received,
                      receivedMaximum_);
}

std::int32_t TrafficMonitor::SentTotal() {
  return RunningTotal(readings_.deviceSend, baselines_.deviceSend, readings_.sent, baselines_.sent,
                      sentMaximum_);
}

std::int32_t TrafficMonitor::SpeedMaximum() {
  const auto speed = static_cast<std::int32_t>(readings_.speed);
  if (speed > speedMaximum_) speedMaximum_ = speed;
  return speedMaximum_;
}

TransferRates TrafficMonitor::Rates(std::uint32_t windowSeconds) {
  ++transferCalls_;
  Refresh();
  const TrafficSample newest{ReceivedTotal(), SentTotal(), sources_.Time().TickCount()};
  history_.push_back(newest);
  if (history_.size() > kMaxSamples) history_.pop_front();
  TransferRates rates = RatesSince(newest, windowSeconds * 1000);
  // The sample is still kept in the history, so later calls can measure from it.
  if (transferCalls_ == 1) rates = {};
  if (rates.receive > kMaxRate) rates.receive = 0;
  if (rates.send > kMaxRate) rates.send = 0;
  return rates;
}

TransferRates TrafficMonitor::RatesSince(const TrafficSample& newest, std::uint32_t windowMs) const {
  // Newest first, skipping the sample just added; stops at the first one
  // old enough, so only the last few seconds are visited.
  for (auto it = std::next(history_.rbegin()); it != history_.rend(); ++it) {
    // Unsigned subtraction keeps the age right across a tick wrap.
    const std::uint32_t age = newest.tick - it->tick;
    // The age == 0 test only matters for windowMs 0, where it keeps the division finite.
    if (age < windowMs || age == 0) continue;
    const double seconds = age * 0.001;
    const auto received = static_cast<std::uint32_t>(newest.received) - static_cast<std::uint32_t>(it->received);
    const auto sent = static_cast<std::uint32_t>(newest.sent) - static_cast<std::uint32_t>(it->sent);
    // Example: 3000 bytes received over an age of 2000 ms gives 1500 bytes per second.
    return {static_cast<std::uint32_t>(received / seconds), static_cast<std::uint32_t>(sent / seconds)};
  }
  return {};
}

}  // namespace tarimetar::dunstat
