#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <memory>
#include <string>

#include "domain/counter_view.h"
#include "domain/ports/clock.h"
#include "domain/ports/connection_logger.h"
#include "domain/ports/dialup_control.h"
#include "domain/ports/settings_store.h"
#include "domain/ports/shell.h"
#include "domain/ports/sound.h"
#include "domain/ports/statistics_library.h"
#include "domain/ports/telephony_control.h"
#include "domain/ports/text_source.h"

class QAction;
class QDialog;
class QMenu;

namespace tarimetar {

struct CounterFlags;
struct CounterSettings;
struct Tariff;
class AssociationList;
class Autostart;
class ConnectPress;
class CountingEngine;
class DialupConnections;
class DialupEntries;
class LanguageLibrary;
struct OptionsModel;
class SettingsLoader;
class StatisticsLibraryBinding;
class TelephonyLine;

// The system's dial-up networking as connection detection uses it.
struct DialupSystem {
  DialupConnections& connections;
  DialupEntries& entries;
  ConnectPress& press;
  TelephonyLine& line;
};

// The services the main window uses but does not make itself; the program
// passes the real ones, tests pass fakes (a fake clock above all).
struct CounterServices {
  Clock& clock;
  SettingsStore& settings;
  ConnectionLogger& logger;
  StatisticsLibrary& statistics;
  DialupControl& dialup;
  SoundPlayer& sound;
  Shell& shell;
  const TextSource& texts;
  // Bound when the window is created and released when it goes. The
  // program passes its libraries; tests over fakes may leave them out.
  LanguageLibrary* language = nullptr;
  StatisticsLibraryBinding* statisticsBinding = nullptr;
  // Without the system's dial-up networking nothing is detected.
  DialupSystem* dialupSystem = nullptr;
  // When set, finished connections are appended to the log files in this
  // directory (with a journal of the connection in progress) instead of
  // going to `logger`.
  std::string logDirectory{};
  // When set, the settings loaders bring the store and this tariff file into
  // the window (and the first run creates it); otherwise the presets are used.
  std::string tariffFile{};
  Autostart* autostart = nullptr;
};

// The counter's main window: status line, five display lines, the main menu,
// the tray icon with its menu, and the two one-second timers. A thin view:
// the commands are carried out by the counting core.
class TfrmTarimetar : public QMainWindow, private CounterViewObserver {
  Q_OBJECT

 public:
  explicit TfrmTarimetar(CounterServices services, QWidget* parent = nullptr);
  ~TfrmTarimetar() override;

  // Shows the window at start unless the settings keep the program in the
  // notification area.
  void showAtStart();
  // The program's start: LoadCoreSettings, then LoadSettings, which shows
  // the window unless the program lives in the notification area.
  void loadSettingsAtStart();
  // What the options dialog and the connect dialog show and edit.
  OptionsModel& options();
  // Null when the window runs without a tariff file (tests over fakes).
  SettingsLoader* settingsLoader();
  // Puts the icon into the notification area (when there is one).
  void showTrayIcon();

  QSystemTrayIcon* trayIcon() const { return tray_; }
  QString trayIconName() const;
  bool isMarkedVisible() const { return markedVisible_; }
  Tariff& tariff();
  const CounterFlags& flags() const;
  CountingEngine& engine();
  CounterSettings& settings();
  // The association list the dial-up watcher chooses connection types from.
  AssociationList& associations();
  // The telephony line monitor (call detection) the settings switch.
  TelephonyControl& telephony();
  // What the window shows; the counting core writes it.
  CounterView& view();

 public slots:
  void openMainWindow();
  // Sets the texts of the window from the selected language again, and the
  // help file name.
  void applyLanguage();
  // Logs a connection a previous run could not end (killed, crashed, power
  // lost); called once at start, before anything can start a count.
  void recoverJournal();
  // The desktop session ends or the program is told to terminate: a
  // counted connection is ended and logged.
  void sessionEnding();

 signals:
  // Exit was confirmed; the program should quit now.
  void exitConfirmed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  struct Core;
  struct Detection;

  // main_window_menus.cpp
  QAction* newAction(const char* name, const QString& caption, QObject* parent);
  void createMainMenu();
  void createTrayMenu();
  void createCopyIpMenu();
  void connectCommands();
  void connectCommand(const char* item, void (TfrmTarimetar::*slot)());
  QAction* action(const char* name) const;

  // main_window.cpp
  void createControls();
  void connectTimers();
  void createTrayIcon();
  void createGauges();
  void applyManualMode();
  void applyStoredViewFlags();
  void layoutDisplayLines();
  void showGauges(bool visible);
  void saveViewFlags();
  void rememberPosition();
  void createSettingsLoader();
  void showMainWindowAtStart();
  void saveWindowPlacement();
  void saveLastConnection();
  void hideToTray();
  void onTrayActivated(QSystemTrayIcon::ActivationReason reason);
  // The idle texts of the display lines, unless a connection is counted.
  void showIdleTexts();
  // The caption and the application title become the product name.
  void showProductName();

  // CounterViewObserver: the view state onto the widgets.
  void Render(const CounterViewState& state) override;
  void BringToFront() override;
  void ShowMainWindow() override;
  void renderCommands(const CounterViewState& state);
  void renderTray(const CounterViewState& state);

  // main_window_language.cpp
  void applyMainWindowLanguage();
  void applyFontName(const QString& family);

  // Commands.
  void nextConnectionType();
  void startStop();
  void hangUp();
  void toggleDisconnectAtImpulseEnd();
  void exitProgram();
  void showOptions();
  void showConnectDialog();
  void showConsumptionInfo();
  void startStatistics();
  void openHelp();
  void openWebPage();
  void showAbout();
  void copyIpAddress();

  CounterServices services_;
  QString programDirectory_;  // with a trailing '/'
  QString helpFileName_;
  QPoint savedPosition_;
  bool markedVisible_ = false;
  bool aboutOpen_ = false;
  QSystemTrayIcon* tray_ = nullptr;
  QMenu* trayMenu_ = nullptr;
  QString trayIconName_;
  // The options dialog while it is open; detection cancels it.
  QPointer<QDialog> optionsDialog_;
  std::unique_ptr<Core> core_;
};

}  // namespace tarimetar
