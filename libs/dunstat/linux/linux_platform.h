#pragma once

#include <cstdint>
#include <memory>

#include "libs/dunstat/linux/pppd_link_view.h"
#include "libs/dunstat/linux/pppd_sources.h"
#include "libs/dunstat/ports.h"
#include "platform/linux/pppd/root.h"

// The library's sources on Linux. Linux counts as the NT family: bytes come
// from the performance counters (sysfs here) and the speed from the call
// rate; there are no dynamic statistics values.
namespace tarimetar::dunstat {

// The monotonic clock in ms, wrapping at 2^32, and a real sleep.
class MonotonicTime final : public SystemTime {
 public:
  std::uint32_t TickCount() override;
  void Sleep(std::uint32_t ms) override;
};

// A system without the dynamic statistics key.
class AbsentDynamicStatistics final : public DynamicStatisticsSource {
 public:
  std::unique_ptr<DynamicStatisticsKey> Open() override { return nullptr; }
};

class LinuxPlatform final : public PlatformSources {
 public:
  // The system under root (TARIMETAR_SYSROOT, else "/").
  static std::unique_ptr<LinuxPlatform> FromEnvironment();

  LinuxPlatform(PppdRoot root, std::unique_ptr<SystemTime> time);

  std::uint32_t PlatformId() const override { return kPlatformNt; }
  DynamicStatisticsSource& DynamicStatistics() override { return dynamicStatistics_; }
  PerformanceCounterLibrary& PerformanceCounters() override { return counters_; }
  DialupConnectionSource& Connections() override { return connections_; }
  TelephonyModule& TelephonyLibrary() override { return telephony_; }
  SystemTime& Time() override { return *time_; }
  // The link that comes up as the count starts is seen at once.
  void BeginMeasurement() override { links_.Forget(); }

  const PppdLinkView& Links() const { return links_; }

 private:
  std::unique_ptr<SystemTime> time_;
  PppdLinkView links_;
  PppdViewConnections dialup_;
  AbsentDynamicStatistics dynamicStatistics_;
  SysfsTrafficCounters counters_;
  PppdConnectionSource connections_;
  PppdTelephony telephony_;
};

}  // namespace tarimetar::dunstat
