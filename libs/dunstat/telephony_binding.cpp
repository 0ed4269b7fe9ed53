/*
 * Puts lazy loading in front of each telephony call: the first call loads the module once and
 * resolves the function it needs once, and the result, success or failure, is kept for later
 * calls. A missing library or function answers kLineErrOperationUnavail without reaching the
 * module; otherwise the call and its answer pass through unchanged.
 */
#include "libs/dunstat/telephony_binding.h"

#include <cstddef>

namespace tarimetar::dunstat {

bool TelephonyBinding::Bind(TapiFunction function) {
  // A failed load is remembered as Missing, so the library is never loaded again and every
  // function fails from then on.
  if (library_ == State::Untried) library_ = module_.Load() ? State::Available : State::Missing;
  if (library_ == State::Missing) return false;
  // The enum's value indexes functions_; a function leaves Untried after its first resolve, so a
  // failed resolve is not retried.
  State& state = functions_[static_cast<std::size_t>(function)];
  if (state == State::Untried) state = module_.Resolve(function) ? State::Available : State::Missing;
  return state == State::Available;
}

TapiAnswer<TapiSession> TelephonyBinding::Initialize(std::string_view appName) {
  if (!Bind(TapiFunction::Initialize)) return {kLineErrOperationUnavail, {}};
  return module_.Functions().Initialize(appName);
}

TapiAnswer<std::uint32_t> TelephonyBinding::NegotiateApiVersion(TapiApp app, std::uint32_t device,
                                                                std::uint32_t low, std::uint32_t high) {
  if (!Bind(TapiFunction::NegotiateApiVersion)) return {kLineErrOperationUnavail, {}};
  return module_.Functions().NegotiateApiVersion(app, device, low, high);
}

TapiAnswer<std::string> TelephonyBinding::LineName(TapiApp app, std::uint32_t device, std::uint32_t version) {
  // Line names come from the device capabilities, so LineName binds GetDevCaps.
  if (!Bind(TapiFunction::GetDevCaps)) return {kLineErrOperationUnavail, {}};
  return module_.Functions().LineName(app, device, version);
}

TapiAnswer<TapiLine> TelephonyBinding::Open(TapiApp app, std::uint32_t device, std::uint32_t version) {
  if (!Bind(TapiFunction::Open)) return {kLineErrOperationUnavail, {}};
  return module_.Functions().Open(app, device, version);
}

TapiAnswer<std::vector<TapiCall>> TelephonyBinding::NewCalls(TapiLine line) {
  if (!Bind(TapiFunction::GetNewCalls)) return {kLineErrOperationUnavail, {}};
  return module_.Functions().NewCalls(line);
}

TapiAnswer<std::uint32_t> TelephonyBinding::CallRate(TapiCall call) {
  if (!Bind(TapiFunction::GetCallInfo)) return {kLineErrOperationUnavail, {}};
  return module_.Functions().CallRate(call);
}

TapiResult TelephonyBinding::Shutdown(TapiApp app) {
  if (!Bind(TapiFunction::Shutdown)) return kLineErrOperationUnavail;
  return module_.Functions().Shutdown(app);
}

}  // namespace tarimetar::dunstat
