#pragma once

#include <array>

#include "libs/dunstat/ports.h"

// The telephony library bound at run time: loaded on the first call, each
// function resolved on its first use. A library or function found missing
// stays missing for the life of the binding: its calls answer
// kLineErrOperationUnavail at once, without trying again.
namespace tarimetar::dunstat {

class TelephonyBinding final : public Telephony {
 public:
  explicit TelephonyBinding(TelephonyModule& module) : module_(module) {}

  TapiAnswer<TapiSession> Initialize(std::string_view appName) override;
  TapiAnswer<std::uint32_t> NegotiateApiVersion(TapiApp app, std::uint32_t device, std::uint32_t low,
                                                std::uint32_t high) override;
  TapiAnswer<std::string> LineName(TapiApp app, std::uint32_t device, std::uint32_t version) override;
  TapiAnswer<TapiLine> Open(TapiApp app, std::uint32_t device, std::uint32_t version) override;
  TapiAnswer<std::vector<TapiCall>> NewCalls(TapiLine line) override;
  TapiAnswer<std::uint32_t> CallRate(TapiCall call) override;
  TapiResult Shutdown(TapiApp app) override;

 private:
  enum class State { Untried, Available, Missing };

  bool Bind(TapiFunction function);

  TelephonyModule& module_;
  State library_ = State::Untried;
  std::array<State, kTapiFunctionCount> functions_{};
};

}  // namespace tarimetar::dunstat
