#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "libs/dunstat/ports.h"

// Finds the telephony call that carries the first dial-up connection (the
// line whose name equals the connection's device name, exactly) and asks it
// for its data rate. Synchronous: the telephony session lives within one
// probe.
namespace tarimetar::dunstat {

class CallRateProbe {
 public:
  // Room for more connections than the connection list keeps.
  static constexpr std::size_t kCapacity = 20;
  static constexpr std::uint32_t kApiVersion = 0x00010003;
  static constexpr const char* kAppName = "ZedOvaz";

  CallRateProbe(DialupConnectionSource& connections, Telephony& telephony)
      : connections_(connections), telephony_(telephony) {}

  // The call's rate in bit/s; 0 without a connection, a matching line, a
  // call on it, or on any telephony failure.
  std::uint32_t Probe();

 private:
  std::optional<std::string> FirstConnectionDevice();
  // nullopt: try the next device; a value ends the search.
  std::optional<std::uint32_t> ProbeLine(TapiApp app, std::uint32_t device, const std::string& deviceName);
  std::uint32_t RateOfCall(TapiCall call);

  DialupConnectionSource& connections_;
  Telephony& telephony_;
};

}  // namespace tarimetar::dunstat
