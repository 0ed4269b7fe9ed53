#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QSystemTrayIcon>
#include <memory>

#include "counter/core/ports/clock.h"
#include "counter/core/ports/connection_logger.h"
#include "counter/core/ports/dialup_control.h"
#include "counter/core/ports/settings_store.h"
#include "counter/core/ports/shell.h"
#include "counter/core/ports/sound.h"
#include "counter/core/ports/statistics_library.h"
#include "counter/core/ports/text_source.h"

class QAction;
class QMenu;
class QTimer;

namespace tarimetar {

struct CounterFlags;
struct Tariff;
class CountingEngine;
class QtControls;
class QtDisplay;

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
};

// The counter's main window: status line, five display lines, the main menu,
// the tray icon with its menu, and the two one-second timers. A thin view:
// the commands are carried out by the counting core.
class TfrmTarimetar : public QMainWindow {
  Q_OBJECT

 public:
  explicit TfrmTarimetar(CounterServices services, QWidget* parent = nullptr);
  ~TfrmTarimetar() override;

  // Shows the window at start unless the settings keep the program in the
  // notification area.
  void showAtStart();
  // Puts the icon into the notification area (when there is one).
  void showTrayIcon();

  QSystemTrayIcon* trayIcon() const { return tray_; }
  QString trayIconName() const;
  bool isMarkedVisible() const { return markedVisible_; }
  Tariff& tariff();
  const CounterFlags& flags() const;
  CountingEngine& engine();
  // Controls of forms created later (dialogs) are registered here so that
  // states set before they existed are applied.
  QtControls& controls();

 public slots:
  void openMainWindow();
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

  // main_window_menus.cpp
  QAction* newAction(const char* name, const QString& caption, QObject* parent);
  void createMainMenu();
  void createTrayMenu();
  void createCopyIpMenu();
  void connectCommands();
  void connectTwin(const char* menuItem, const char* trayItem, void (TfrmTarimetar::*slot)());

  // main_window.cpp
  void createControls();
  void createTimers();
  void createTrayIcon();
  void applyManualMode();
  void setInitialTray();
  void applyStoredViewFlags();
  void layoutDisplayLines();
  void showGauges(bool visible);
  void saveViewFlags();
  void rememberPosition();
  void hideToTray();
  void onTrayActivated(QSystemTrayIcon::ActivationReason reason);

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
  QTimer* countingTimer_ = nullptr;
  QTimer* dialupTimer_ = nullptr;
  std::unique_ptr<Core> core_;
};

}  // namespace tarimetar
