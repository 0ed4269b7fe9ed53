#include "app/counter_session.h"

#include <utility>

#include "domain/dialup/association_editor.h"
#include "domain/dialup/dialup_watcher.h"
#include "domain/dialup/telephony_monitor.h"
#include "domain/dialup/telephony_watcher.h"
#include "storage/connection_log.h"

namespace tarimetar {

// Connection detection over the system's dial-up networking: the dial-up
// watcher and the telephony line monitor.
struct CounterSession::Detection {
  Detection(CounterSession& session, const SessionServices& s, DialupSystem& system)
      : watcher(session.settings_, session.flags_, session.associations_, session.actions_,
                DialupWatcherPorts{system.connections, system.entries, s.dialup, system.press,
                                   s.clock, session.view_, s.sound, s.texts}),
        telephony(
            session.flags_, session.actions_,
            TelephonyWatcherPorts{system.line, session.view_, session.onceMessages_, s.texts}),
        monitor(telephony, system.line, session.scheduler_) {}

  DialupWatcher watcher;
  TelephonyWatcher telephony;
  TelephonyMonitor monitor;
};

CounterSession::CounterSession(SessionServices services, Messages& messages, Scheduler& scheduler)
    : services_(std::move(services)),
      messages_(messages),
      scheduler_(scheduler),
      fileLogger_(MakeFileLogger()),
      indicators_(view_, services_.texts, tariff_),
      transferPanels_(services_.statistics, flags_, view_, view_, services_.texts),
      engine_(tariff_, settings_, flags_, indicators_, Ports()),
      controller_(tariff_, settings_, flags_, engine_, indicators_, Ports()),
      actions_(engine_, tariff_, flags_, indicators_, [this] {
        if (cancelOptions_) cancelOptions_();
      }),
      budget_(services_.settings, view_, services_.texts,
              services_.logDirectory.empty() ? std::string() : LogFilePath(services_.logDirectory)) {
  engine_.SetTransferPanels(&transferPanels_);
  if (fileLogger_) {
    fileLogger_->SetStatusListener([this](const LoggerStatus& status) { ShowLoggerStatus(status); });
  }
  AttachForegroundTitle();
  scheduler_.SetHandler(TimerId::CountingTick, [this] { OnCountingTick(); });
  if (services_.dialupSystem) {
    detection_ = std::make_unique<Detection>(*this, services_, *services_.dialupSystem);
    controller_.SetCloseTapi([this] { detection_->monitor.CloseTapi(); });
    scheduler_.SetHandler(TimerId::DialUpPoll, [this] { DialUpTick(); });
  }
  // The presets first, whole, so that a tariff file without connection
  // types leaves usable ones.
  LoadDefaultTariff(tariff_);
}

void CounterSession::AttachForegroundTitle() {
  if (!services_.foregroundWindows) return;
  foregroundTitle_ = std::make_unique<ForegroundTitle>(
      *services_.foregroundWindows,
      [this](WindowId window) { return isOwnWindow_ && isOwnWindow_(window); });
  indicators_.AttachForegroundTitle(*foregroundTitle_, [this] { return settings_.SetCaption; });
  options_.setCaptionsAvailable = services_.foregroundWindows->IsAvailable();
}

CounterSession::~CounterSession() {
  if (detection_) detection_->monitor.CloseTapi();
}

CounterPorts CounterSession::Ports() {
  ConnectionLogger& logger = fileLogger_ ? *fileLogger_ : services_.logger;
  const SessionServices& s = services_;
  return CounterPorts{s.clock,      view_,    scheduler_, messages_, s.sound,
                      s.statistics, s.dialup, logger,     s.texts};
}

std::unique_ptr<FileConnectionLogger> CounterSession::MakeFileLogger() {
  if (services_.logDirectory.empty()) return nullptr;
  const SessionServices& s = services_;
  return std::make_unique<FileConnectionLogger>(
      s.logDirectory, settings_, flags_, LoggerPorts{messages_, s.texts, s.statistics, s.clock});
}

TelephonyControl& CounterSession::telephony() {
  if (detection_) return detection_->monitor;
  return noTelephony_;
}

// With a tariff file the settings loaders bring in the store and the file
// (creation runs the early loader once).
void CounterSession::AttachWindow(MainWindowPlacement& placement) {
  if (services_.tariffFile.empty() || !services_.autostart) return;
  loader_ = std::make_unique<SettingsLoader>(
      tariff_, settings_, flags_, options_,
      SettingsLoaderPorts{services_.settings, view_, scheduler_, messages_, services_.texts,
                          placement, *services_.autostart, telephony()},
      services_.programDirectory, services_.tariffFile);
  if (services_.dialupSystem) {
    loader_->SetAddSystemEntries([this] {
      AssociationEditor(associations_, services_.dialupSystem->entries, view_).AddSystemEntries();
    });
  }
  loader_->SetForeignTitleOff([this] { indicators_.RestoreForegroundTitle(); });
  loader_->LoadCoreSettings();
}

void CounterSession::Initialize() {
  controller_.Initialize();
  ApplyManualMode();
  indicators_.UpdateTrayIdle();
}

// Until connections are detected the counter runs in manual mode: Start is
// offered and the status line says so.
void CounterSession::ApplyManualMode() {
  if (!flags_.manualMode) return;
  view_.SetEnabled(Command::Start, true);
  view_.SetStatusLine(
      services_.texts.GetLangText("IDS_MANUAL_START", "Pritisnite Start za početak"));
}

bool CounterSession::LoadSettingsAtStart() {
  if (!loader_) {
    LogHeldConnection();
    return false;
  }
  loader_->LoadCoreSettings();
  loader_->LoadSettings();
  // Only dial-up detection can find the held connection's call still up.
  if (!settings_.DetectDialUp) LogHeldConnection();
  return true;
}

void CounterSession::RetryUnlogged() {
  if (fileLogger_) fileLogger_->RetryUnlogged();
}

void CounterSession::LogHeldConnection() {
  if (fileLogger_) fileLogger_->LogHeldConnection();
}

// The first dial-up tick after a start that held a killed counter's
// connection decides its fate: when this tick began counting a call whose
// connection type has the held connection's name, it is that call, still up,
// and the count goes on from the held start; otherwise the held connection
// is logged as it stands.
void CounterSession::DialUpTick() {
  const bool deciding = fileLogger_ && fileLogger_->HeldConnection().has_value();
  const bool wasCounting = flags_.counting;
  detection_->watcher.OnTick();
  // Between calls, waiting connections are logged as soon as the disk
  // takes them (while counting, the journal's updates try).
  if (!flags_.counting) RetryUnlogged();
  if (!deciding || !fileLogger_->HeldConnection()) return;
  const LogRecord& held = fileLogger_->HeldConnection()->log;
  const bool sameCall = !wasCounting && flags_.counting &&
                        tariff_.CurrentTypeName() == held.NameUtf8() &&
                        engine_.ResumeCount(held.start);
  if (sameCall) {
    fileLogger_->ResumeHeldConnection();
  } else {
    fileLogger_->LogHeldConnection();
  }
}

// A connection that cannot be logged is never silent: while connections
// wait, the status line says how many and why; the tray tells every change,
// including the moment they are all logged.
void CounterSession::ShowLoggerStatus(const LoggerStatus& status) {
  const TextSource& texts = services_.texts;
  const std::string title = texts.GetLangText("IDS_LOG_TITLE", "Dnevnik veza");
  for (const std::string& path : status.setAside) {
    view_.ShowTrayMessage(
        title, texts.GetLangText("IDS_JOURNAL_SET_ASIDE", "Oštećeni zapis veze nije upisan; sačuvan je kao") +
                   " " + path);
  }
  if (status.unlogged == unloggedShown_) return;
  unloggedShown_ = status.unlogged;
  if (status.unlogged == 0) {
    view_.SetStatusNotice({});
    view_.ShowTrayMessage(title, texts.GetLangText("IDS_ALL_LOGGED", "Sve veze su upisane u datoteku"));
    return;
  }
  // The status line is narrow: the reason goes only into the message.
  const std::string text = texts.GetLangText("IDS_NOT_LOGGED", "Nezapisanih veza:") + " " +
                           std::to_string(status.unlogged);
  view_.SetStatusNotice(text);
  view_.ShowTrayMessage(title, status.lastError.empty() ? text : text + "\n" + status.lastError);
}

// The monthly budget is checked after the tick has charged the connection;
// a tick that ended the count (a hang-up at the impulse's end) checks nothing.
void CounterSession::OnCountingTick() {
  engine_.OnTick();
  if (!flags_.counting) return;
  budget_.Check(settings_.MonthlyBudget, services_.clock.Now(), engine_.MainChannel().StartInstant,
                engine_.RunningCost());
}

// With dial-up detection the connection a killed counter was counting is
// held until the first dial-up tick: its call may still be up.
void CounterSession::RecoverJournal() {
  if (fileLogger_) fileLogger_->RecoverJournal(detection_ != nullptr);
}

void CounterSession::SetCancelOptionsDialog(std::function<void()> cancel) {
  cancelOptions_ = std::move(cancel);
}

void CounterSession::SetOwnWindows(ForegroundTitle::IsOwnWindow isOwnWindow) {
  isOwnWindow_ = std::move(isOwnWindow);
}

// A manual Start switches detection off for the rest of the run; the options
// show the three detection boxes off, so accepting them stores it.
void CounterSession::StartStop() {
  const bool starting = !flags_.counting;
  controller_.StartStop();
  if (!starting) return;
  options_.detectTapi = options_.detectDialUp = options_.detectConnectionType = false;
}

void CounterSession::SaveWindowPlacement() {
  if (loader_) loader_->SaveWindowPlacement();
}

void CounterSession::SaveLastConnection() {
  if (loader_) loader_->SaveLastConnection();
}

void CounterSession::ShowIdleTexts() {
  if (!flags_.counting) indicators_.ShowIdleTexts();
}

}  // namespace tarimetar
