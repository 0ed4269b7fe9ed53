/*
 * Matches the first dial-up connection's device name against telephony line names and reads the
 * rate of the first new call on the matching line. Probe owns the telephony session: it
 * initializes it, walks the lines in device order, and shuts it down after any successful
 * initialize, whether or not a rate was found.
 */
#include "libs/dunstat/call_rate_probe.h"

namespace tarimetar::dunstat {

std::uint32_t CallRateProbe::Probe() {
  const auto deviceName = FirstConnectionDevice();
  if (!deviceName) return 0;
  const auto session = telephony_.Initialize(kAppName);
  if (!session.Succeeded()) return 0;
  std::uint32_t rate = 0;
  for (std::uint32_t device = 0; device < session.value.lineCount; ++device) {
    // The first line that reaches a call ends the search, even if that call's rate is 0.
    if (const auto found = ProbeLine(session.value.app, device, *deviceName)) {
      rate = *found;
      break;
    }
  }
  telephony_.Shutdown(session.value.app);
  return rate;
}

std::optional<std::string> CallRateProbe::FirstConnectionDevice() {
  const auto listed = connections_.Enumerate(kCapacity);
  if (!listed || listed->empty()) return std::nullopt;
  return connections_.StatusDeviceName(listed->front().handle);
}

std::optional<std::uint32_t> CallRateProbe::ProbeLine(TapiApp app, std::uint32_t device,
                                                      const std::string& deviceName) {
  const auto version = telephony_.NegotiateApiVersion(app, device, kApiVersion, kApiVersion);
  if (!version.Succeeded()) return std::nullopt;
  const auto name = telephony_.LineName(app, device, version.value);
  // Names must match exactly; a mismatch moves on to the next device.
  if (!name.Succeeded() || name.value != deviceName) return std::nullopt;
  const auto line = telephony_.Open(app, device, version.value);
  if (!line.Succeeded()) return std::nullopt;
  const auto calls = telephony_.NewCalls(line.value);
  if (!calls.Succeeded() || calls.value.empty()) return std::nullopt;
  return RateOfCall(calls.value.front());
}

std::uint32_t CallRateProbe::RateOfCall(TapiCall call) {
  // A zero call handle counts as no call.
  if (call == 0) return 0;
  const auto rate = telephony_.CallRate(call);
  return rate.Succeeded() ? rate.value : 0;
}

}  // namespace tarimetar::dunstat
