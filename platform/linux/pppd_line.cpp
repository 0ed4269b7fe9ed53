#include "platform/linux/pppd_line.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/linux/pppd/options.h"

namespace tarimetar {

// root is copied into root_ before it is moved into scanner_, which works because root_ is
// declared first.
PppdTelephonyLine::PppdTelephonyLine(PppdRoot root) : root_(root), scanner_(std::move(root)) {}

bool PppdTelephonyLine::Open(Callback callback) {
  // Closing first means a failed Open leaves the line closed, with no old callback kept.
  Close();
  if (!PppdInstalled()) return false;
  const std::vector<std::string> entries = ListPeerEntries(root_);
  if (entries.empty()) return false;
  const std::optional<PppdOptions> options = PppdOptionReader(root_).FromPeer(entries.front());
  if (!options || options->device.empty() || !root_.Exists(options->device)) return false;
  device_ = options->device;
  entry_ = entries.front();
  callback_ = std::move(callback);
  open_ = true;
  // A call already up when monitoring begins is taken as it stands.
  phase_ = CurrentPhase();
  // A call found at Open gets a handle but no report.
  if (phase_ != Phase::None) call_ = nextCall_++;
  return true;
}

void PppdTelephonyLine::Close() {
  open_ = false;
  callback_ = nullptr;
  device_.clear();
  entry_.clear();
  phase_ = Phase::None;
  call_ = 0;
}

void PppdTelephonyLine::Poll() {
  if (!open_) return;
  const Phase now = CurrentPhase();
  if (now == phase_) return;
  // Connected going back to Dialing, e.g. on a redial, also ends the call; a new call then begins
  // below.
  if (phase_ == Phase::Connected || now == Phase::None) {
    Report(CallState::Disconnected);
    Report(CallState::Idle);
    call_ = 0;
    phase_ = Phase::None;
  }
  // open_ is checked again because a callback in Report may have closed the line.
  if (now == Phase::None || !open_) return;
  if (phase_ == Phase::None) {
    call_ = nextCall_++;
    Report(CallState::Dialing);
  }
  // A jump from None straight to Connected reports Dialing and then Connected under the same
  // handle.
  if (now == Phase::Connected) Report(CallState::Connected);
  phase_ = now;
}

bool PppdTelephonyLine::PppdInstalled() const {
  static constexpr std::array<std::string_view, 4> kPrograms{"/usr/sbin/pppd", "/sbin/pppd",
                                                             "/usr/bin/pppd", "/bin/pppd"};
  for (std::string_view program : kPrograms) {
    if (root_.Exists(program)) return true;
  }
  return false;
}

PppdTelephonyLine::Phase PppdTelephonyLine::CurrentPhase() const {
  for (const PppdConnection& connection : scanner_.Scan()) {
    const PppdLink& link = connection.link;
    if (link.waitingOnDemand) continue;  // no call between a demand pppd's calls
    // A pppd with no device option is matched by entry name; otherwise by device, so another peer
    // using the same modem also counts.
    const bool onLine = link.options.device.empty() ? link.entryName == entry_
                                                    : link.options.device == device_;
    if (onLine) return IsCallUp(link.state) ? Phase::Connected : Phase::Dialing;
  }
  return Phase::None;
}

// A copy is called, as the callback may close the line.
void PppdTelephonyLine::Report(CallState state) {
  const Callback callback = callback_;
  if (callback) callback(call_, state);
}

}  // namespace tarimetar
