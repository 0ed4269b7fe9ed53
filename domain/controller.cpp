/*
 * Carries out the main window's commands by changing the shared tariff, settings and flags, and by
 * driving the counting engine, the indicators and the view and dialog ports. flags_.counting
 * decides what StartStop, ToggleDisconnectAtImpulseEnd, Disconnect, RequestExit and SessionEnding
 * do. The only thing the controller owns is the callback that closes the telephony monitor.
 */
#include "domain/controller.h"

namespace tarimetar {

CounterController::CounterController(Tariff& tariff, CounterSettings& settings,
                                     CounterFlags& flags, CountingEngine& engine,
                                     Indicators& indicators, CounterPorts ports)
    : tariff_(tariff),
      settings_(settings),
      flags_(flags),
      engine_(engine),
      indicators_(indicators),
      ports_(ports) {}

void CounterController::Initialize() {
  // A new window starts with no pending connect press, no hang-up armed, no count running and the
  // disconnect commands turned off.
  flags_.pendingConnectPress = false;
  engine_.SetDisconnectAtImpulseEnd(false);
  flags_.counting = false;
  flags_.secondChannelActive = false;
  flags_.isdn = false;
  SetDisconnectCommands(ports_.view, false);
}

void CounterController::NextConnectionType() {
  const int count = static_cast<int>(tariff_.ConnectionTypes.size());
  if (count == 0) {
    tariff_.CurrentType = 0;
  } else {
    // CurrentType counts from 1. With 3 types, 3 wraps to 1 and 1 goes to 2; from 0 it goes to 1.
    // With no types it is 0.
    tariff_.CurrentType = tariff_.CurrentType + 1 > count ? 1 : tariff_.CurrentType + 1;
  }
  indicators_.ShowConnectionType();
  indicators_.ShowTypeCaption();
  // The idle tray text is refreshed only when no count is running.
  if (!flags_.counting) indicators_.UpdateTrayIdle();
}

void CounterController::StartStop() {
  // Stop: clears the flag, restores the Start caption and ends the engine's count.
  if (flags_.counting) {
    flags_.counting = false;
    ports_.view.SetStatusLine(
        ports_.texts.GetLangText("IDS_MANUAL_START", "Pritisnite Start za početak"));
    SetStartCaptions(ports_.texts.GetLangText("IDS_MENU_START_START", "Start"));
    engine_.EndCount();
    return;
  }
  flags_.counting = true;
  // manualMode is set here and is not cleared anywhere in this class.
  flags_.manualMode = true;
  ports_.view.SetStatusLine(
      ports_.texts.GetLangText("IDS_MANUAL_STOP", "Na vezi... (\"Stop\" za kraj)"));
  SetStartCaptions(ports_.texts.GetLangText("IDS_MENU_START_STOP", "Stop"));
  // The telephony monitor is closed before the manual count begins.
  CloseTapi();
  // TAPI and dial-up detection stay off for the rest of the run; the options
  // dialog shows all three detection boxes off, so accepting it later stores
  // them off. The running type-detection flag is left as it is.
  settings_.DetectTapi = false;
  settings_.DetectDialUp = false;
  engine_.BeginCount();
}

void CounterController::ToggleDisconnectAtImpulseEnd() {
  if (!flags_.counting) return;
  engine_.SetDisconnectAtImpulseEnd(!engine_.DisconnectAtImpulseEnd());
}

void CounterController::Disconnect() {
  if (!flags_.counting) return;
  ports_.dialup.HangUpAll();
}

bool CounterController::RequestExit() {
  if (flags_.counting) {
    const std::string question = ports_.texts.GetLangText(
        "IDS_STILL_CONNECTED",
        "Još uvijek ste na vezi. Da li ste sigurni da želite izaći iz programa?");
    // If the user declines, exit is refused and counting goes on.
    if (!ports_.messages.Confirm(question)) return false;
    // The question lets detection run: the connection may have ended (and
    // been logged) while it was open.
    if (flags_.counting) engine_.EndCount();
  }
  // The telephony monitor is closed on every accepted exit, whether or not a count was running.
  CloseTapi();
  return true;
}

void CounterController::SessionEnding() {
  if (flags_.counting) engine_.EndCount();
}

void CounterController::WindowShown() {
  indicators_.ShowConnectionType();
  if (!flags_.counting) indicators_.ShowIdleTexts();
}

void CounterController::SetStartCaptions(const std::string& caption) {
  ports_.view.SetCaption(Command::Start, caption);
}

void CounterController::CloseTapi() {
  // Without a callback set by SetCloseTapi, closing does nothing.
  if (closeTapi_) closeTapi_();
}

}  // namespace tarimetar
