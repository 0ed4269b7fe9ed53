#pragma once

#include <string>

#include "domain/ports/dialup.h"
#include "platform/linux/pppd/links.h"
#include "platform/linux/pppd/root.h"

// Telephony line 0 on Linux: the modem of the first dial-up entry. Its call
// states follow the phases of the pppd using that modem: dialing while
// chat runs, connected once the serial link is established (pppd has made
// its interface), disconnected and idle when the link ends. Offering,
// accepted and busy have no signal on Linux and are never reported.
namespace tarimetar {

class PppdTelephonyLine final : public TelephonyLine {
 public:
  explicit PppdTelephonyLine(PppdRoot root);

  // Fails without pppd installed, without dial-up entries, or when the
  // first entry names no modem device that exists.
  bool Open(Callback callback) override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  void Poll() override;
  void ReleaseCall(CallHandle) override {}

  // The modem line 0 stands for; empty while closed.
  const std::string& Device() const { return device_; }

 private:
  enum class Phase { None, Dialing, Connected };

  bool PppdInstalled() const;
  Phase CurrentPhase() const;
  void Report(CallState state);

  PppdRoot root_;
  PppdScanner scanner_;
  Callback callback_;
  bool open_ = false;
  std::string device_;
  std::string entry_;
  Phase phase_ = Phase::None;
  CallHandle call_ = 0;
  CallHandle nextCall_ = 1;
};

}  // namespace tarimetar
