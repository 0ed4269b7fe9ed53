/*
 * Turns call-state callbacks from the telephony line into status texts, command states and the
 * begin and end of the count. OpenTapi registers TapiLineCallback with the line. From then on,
 * Dialing marks a call in progress and disables Start, Connected begins the count, and Idle
 * releases the call, re-enables the commands and ends a running count. A failed open switches to
 * manual mode instead.
 */
#include "domain/dialup/telephony_watcher.h"

namespace tarimetar {

TelephonyWatcher::TelephonyWatcher(CounterFlags& flags, DetectionActions& actions,
                                   TelephonyWatcherPorts ports)
    : flags_(flags), actions_(actions), ports_(ports) {}

void TelephonyWatcher::OpenTapi() {
  open_ = ports_.line.Open(
      [this](CallHandle call, CallState state) { TapiLineCallback(call, state); });
  if (open_) {
    Status("IDS_STATUS_TAPI", "Automatski čekam poziv (TAPI)");
    return;
  }
  Status("IDS_MANUAL_START", "Pritisnite Start za početak");
  ports_.messages.Information(ports_.texts.GetLangText(
      "IDS_TAPI_ERROR",
      "Greška sa TAPI-em! Ne mogu automatski detektirati poziv. Prelazim u ručni mod"));
  ports_.view.SetEnabled(Command::Start, true);
  flags_.manualMode = true;
}

void TelephonyWatcher::CloseTapi() {
  // The line is closed only if open; open_ is cleared either way.
  if (ports_.line.IsOpen()) ports_.line.Close();
  open_ = false;
}

void TelephonyWatcher::TapiLineCallback(CallHandle call, CallState state) {
  switch (state) {
    case CallState::Idle:
      OnIdle(call);
      break;
    case CallState::Offering:
      // These two status texts are fixed and not looked up through TextSource.
      ports_.view.SetStatusLine("Poziv ponuđen");
      break;
    case CallState::Accepted:
      ports_.view.SetStatusLine("Poziv prihvaćen");
      break;
    case CallState::Dialing:
      OnDialing();
      break;
    case CallState::Busy:
      Status("IDS_BUSY", "Linija zauzeta");
      break;
    case CallState::Connected:
      OnConnected(call);
      break;
    case CallState::Proceeding:
      Status("IDS_DIALING", "Biranje broja");
      break;
    case CallState::Disconnected:
      Status("IDS_DISCONNECTED", "Veza prekinuta");
      // Disconnected clears the in-progress flag but leaves a running count alone; only Idle ends
      // it.
      callInProgress_ = false;
      break;
  }
}

void TelephonyWatcher::Status(const char* key, const char* builtin) {
  ports_.view.SetStatusLine(ports_.texts.GetLangText(key, builtin));
}

void TelephonyWatcher::OnIdle(CallHandle call) {
  // A zero handle is ignored: no release, no status and no change to the count.
  if (call == 0) return;
  ports_.line.ReleaseCall(call);
  Status("IDS_STATUS_TAPI", "Automatski čekam poziv (TAPI)");
  callInProgress_ = false;
  ports_.view.SetEnabled(Command::Start, true);
  ports_.view.SetEnabled(Command::Options, true);
  if (flags_.counting) actions_.EndCount();
}

void TelephonyWatcher::OnDialing() {
  Status("IDS_DIALING", "Biranje broja");
  // The options dialog is closed as dialing starts, and Start stays disabled until Idle.
  actions_.CancelOptionsDialog();
  ports_.view.SetEnabled(Command::Start, false);
  callInProgress_ = true;
}

// Restarts a count already running, as a new call does.
void TelephonyWatcher::OnConnected(CallHandle call) {
  if (call == 0) return;
  Status("IDS_CONNECT_TAPI", "Veza uspostavljena(TAPI)");
  ports_.view.SetEnabled(Command::Start, false);
  actions_.BeginCount();
}

}  // namespace tarimetar
