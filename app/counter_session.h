#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/connection_logging.h"
#include "app/monthly_budget.h"
#include "app/options_view_model.h"
#include "app/settings_loader.h"
#include "domain/controller.h"
#include "domain/counter_view.h"
#include "domain/counting.h"
#include "domain/dialup/association_list.h"
#include "domain/dialup/counting_actions.h"
#include "domain/foreground/foreground_title.h"
#include "domain/indicators.h"
#include "domain/once_messages.h"
#include "domain/ports/autostart.h"
#include "domain/ports/dialup.h"
#include "domain/ports/main_window_placement.h"
#include "domain/ports/scheduler.h"
#include "domain/ports/settings_store.h"
#include "domain/ports/telephony_control.h"
#include "domain/settings.h"
#include "domain/tariff.h"
#include "domain/transfer_panels.h"

// The running counter without its window: tariff, settings, the count,
// connection detection and the settings loaders, publishing what the window
// shows as a CounterViewState.
namespace tarimetar {

// The system's dial-up networking as connection detection uses it.
struct DialupSystem {
  DialupConnections& connections;
  DialupEntries& entries;
  ConnectPress& press;
  TelephonyLine& line;
};

// What the session uses but does not make itself; the program passes the
// real adapters, tests pass fakes.
struct SessionServices {
  Clock& clock;
  SettingsStore& settings;
  ConnectionLogger& logger;
  StatisticsLibrary& statistics;
  DialupControl& dialup;
  SoundPlayer& sound;
  const TextSource& texts;
  // Without the system's dial-up networking nothing is detected.
  DialupSystem* dialupSystem = nullptr;
  // When set, finished connections are appended to the log files in this
  // directory (with a journal of the connection in progress) instead of
  // going to `logger`.
  std::string logDirectory{};
  // When set (with autostart), the settings loaders bring the store and this
  // tariff file in (the first run creates it); otherwise the presets are used.
  std::string tariffFile{};
  Autostart* autostart = nullptr;
  std::string programDirectory{};  // with a trailing '/'
  // When set, the running cost goes into the foreground window's title
  // while counting with the SetCaption option on.
  ForegroundWindows* foregroundWindows = nullptr;
};

class CounterSession {
 public:
  // messages and scheduler come with the toolkit the session runs under.
  CounterSession(SessionServices services, Messages& messages, Scheduler& scheduler);
  ~CounterSession();
  CounterSession(const CounterSession&) = delete;
  CounterSession& operator=(const CounterSession&) = delete;

  // The window is there: its placement is what the settings loaders restore,
  // and the early loader runs.
  void AttachWindow(MainWindowPlacement& placement);
  // The state a fresh window starts from: nothing to disconnect, Start
  // offered in manual mode, the idle tray.
  void Initialize();
  // The program's start: the early and the full loader; false when there
  // is no settings loader (no tariff file).
  bool LoadSettingsAtStart();
  // Logs the connections a previous run could not end; once, at start,
  // before LoadSettingsAtStart. The one a killed counter was counting is
  // resumed instead when dial-up detection finds its call still up.
  void RecoverJournal();
  // Cancels the options dialog while it is open (detection does).
  void SetCancelOptionsDialog(std::function<void()> cancel);
  // Tells the counter's own top-level windows, whose titles are never
  // given the figures.
  void SetOwnWindows(ForegroundTitle::IsOwnWindow isOwnWindow);

  // Commands.
  void NextConnectionType() { controller_.NextConnectionType(); }
  void StartStop();
  void Disconnect() { controller_.Disconnect(); }
  void ToggleDisconnectAtImpulseEnd() { controller_.ToggleDisconnectAtImpulseEnd(); }
  bool RequestExit() { return controller_.RequestExit(); }
  // A connection still held from the start is logged before the session
  // ends, and connections still waiting get a last try (one the disk could
  // not even journal lives only in memory).
  void SessionEnding() {
    LogHeldConnection();
    controller_.SessionEnding();
    RetryUnlogged();
  }
  void WindowShown() { controller_.WindowShown(); }
  void SaveWindowPlacement();
  void SaveLastConnection();
  // The idle texts of the display lines, unless a connection is counted.
  void ShowIdleTexts();
  void ShowProductName() { indicators_.ShowProductName(); }

  CounterView& view() { return view_; }
  Messages& messages() { return messages_; }
  SettingsStore& store() { return services_.settings; }
  const TextSource& texts() const { return services_.texts; }
  SoundPlayer& sound() { return services_.sound; }
  Tariff& tariff() { return tariff_; }
  CounterSettings& settings() { return settings_; }
  const CounterFlags& flags() const { return flags_; }
  CountingEngine& engine() { return engine_; }
  AssociationList& associations() { return associations_; }
  // What the options dialog and the connect dialog show and edit.
  OptionsViewModel& options() { return options_; }
  // The telephony line monitor (call detection) the settings switch.
  TelephonyControl& telephony();
  // Null without a tariff file (tests over fakes).
  SettingsLoader* settingsLoader() { return loader_.get(); }

 private:
  void RetryUnlogged();
  struct Detection;

  CounterPorts Ports();
  void AttachForegroundTitle();
  std::unique_ptr<FileConnectionLogger> MakeFileLogger();
  void ApplyManualMode();
  void ShowLoggerStatus(const LoggerStatus& status);
  void DialUpTick();
  void LogHeldConnection();
  void OnCountingTick();

  SessionServices services_;
  Messages& messages_;
  Scheduler& scheduler_;
  CounterView view_;
  // A failure met again at every settings load is reported once.
  OnceMessages onceMessages_{messages_};
  Tariff tariff_;
  CounterSettings settings_;
  CounterFlags flags_;
  std::unique_ptr<FileConnectionLogger> fileLogger_;
  std::size_t unloggedShown_ = 0;  // waiting connections the status line tells of
  Indicators indicators_;
  TransferPanels transferPanels_;
  CountingEngine engine_;
  CounterController controller_;
  AssociationList associations_;
  OptionsViewModel options_{associations_};
  std::function<void()> cancelOptions_;
  ForegroundTitle::IsOwnWindow isOwnWindow_;
  std::unique_ptr<ForegroundTitle> foregroundTitle_;
  CountingDetectionActions actions_;
  NoTelephony noTelephony_;
  std::unique_ptr<Detection> detection_;
  std::unique_ptr<SettingsLoader> loader_;
  MonthlyBudgetWatch budget_;
};

}  // namespace tarimetar
