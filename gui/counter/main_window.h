#pragma once

#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <utility>
#include <vector>
#include <memory>
#include <optional>
#include <string>

#include "domain/counter_view.h"

class QAction;
class QDialog;
class QMenu;

namespace tarimetar {

class CounterDialogs;
class CounterSession;
class QtWindowPlacement;
class WindowTransparency;
class Shell;
struct CounterFlags;
struct DialogServices;

// The counter's main window: status line, five display lines, the main menu
// and the tray icon with its menu. A thin view: it renders the session's view
// state and forwards the commands to the session.
class TfrmTarimetar : public QMainWindow, private CounterViewObserver {
  Q_OBJECT

 public:
  // Shows `session`, which must outlive the window.
  TfrmTarimetar(CounterSession& session, Shell& shell, QWidget* parent = nullptr);
  ~TfrmTarimetar() override;

  // Shows the window at start unless the settings keep the program in the
  // notification area.
  void showAtStart();
  // The program's start: the settings loaders, which show the window
  // unless the program lives in the notification area.
  void loadSettingsAtStart();
  // Puts the icon into the notification area (when there is one).
  void showTrayIcon();
  // The consumption window and the connect dialog over these services.
  void attachDialogs(DialogServices services);

  QSystemTrayIcon* trayIcon() const { return tray_; }
  // Whether the desktop has a notification area; tests may stand in for it.
  bool trayAvailable() const;
  void setTrayAvailableForTest(std::optional<bool> available) { trayAvailableForTest_ = available; }
  QString trayIconName() const;
  bool isMarkedVisible() const { return markedVisible_; }
  CounterSession& session() { return session_; }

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
  void createTrayIcon();
  QWidget* newDisplayLine(const QString& name, QWidget* parent);
  void createGauges();
  void applyStoredViewFlags();
  void layoutDisplayLines();
  void showGauges(bool visible);
  void saveViewFlags();
  void rememberPosition();
  void showMainWindowAtStart();
  void hideToTray();
  void keepInTrayAtStart();
  void onTrayActivated(QSystemTrayIcon::ActivationReason reason);
  void attachToSession();
  const CounterFlags& flags() const;

  // CounterViewObserver: the view state onto the widgets.
  void Render(const CounterViewState& state) override;
  void BringToFront() override;
  void ShowMainWindow() override;
  void ShowTrayMessage(const std::string& title, const std::string& text) override;
  void renderStatusLine(const std::string& text);
  void renderCommands(const CounterViewState& state);
  void renderTray(const CounterViewState& state);
  void renderGauges(const GaugeState& gauges);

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

  CounterSession& session_;
  Shell& shell_;
  QString programDirectory_;  // with a trailing '/'
  QString helpFileName_;
  QPoint savedPosition_;
  bool markedVisible_ = false;
  bool aboutOpen_ = false;
  QSystemTrayIcon* tray_ = nullptr;
  std::optional<bool> trayAvailableForTest_;
  bool quitting_ = false;  // an exit or the session's end: closing is allowed
  std::vector<std::pair<QString, QString>> pendingTrayMessages_;  // title, text
  QMenu* trayMenu_ = nullptr;
  QString trayIconName_;
  QHash<QString, QIcon> trayIcons_;  // by name, as shown so far
  // What the widgets show, so a render touches only what changed.
  std::optional<CounterViewState> rendered_;
  // The options dialog while it is open; detection cancels it.
  QPointer<QDialog> optionsDialog_;
  std::unique_ptr<WindowTransparency> transparency_;  // before the placement using it
  std::unique_ptr<QtWindowPlacement> placement_;
  std::unique_ptr<CounterDialogs> dialogs_;
};

}  // namespace tarimetar
