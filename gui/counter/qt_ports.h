#pragma once

#include <QPointer>
#include <QString>
#include <string_view>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "domain/ports/connection_logger.h"
#include "domain/ports/controls.h"
#include "domain/ports/display.h"
#include "domain/ports/gauges.h"
#include "domain/ports/messages.h"
#include "domain/ports/shell.h"
#include "domain/ports/sound.h"
#include "domain/ports/telephony_control.h"
#include "domain/ports/text_source.h"
#include "domain/ports/timers.h"

class QObject;
class QSystemTrayIcon;
class QTimer;
class QWidget;

// Qt adapters of the core's ports.
namespace tarimetar {

class TelephonyLine;
class TelephonyWatcher;

QString ToQString(const std::string& utf8);
QString ToQString(std::string_view utf8);

// Status line, display-line panels (TwoPanelBar children of the window by
// object name), captions and the tray icon.
class QtDisplay final : public Display {
 public:
  QtDisplay(QWidget* window, QSystemTrayIcon* tray, std::function<void()> openMainWindow);

  void SetStatusLine(const std::string& text) override;
  void SetPanelText(std::string_view line, int panel, const std::string& text) override;
  void SetWindowCaption(const std::string& text) override;
  void SetApplicationTitle(const std::string& text) override;
  void SetTray(const std::string& iconName, const std::string& tip) override;
  void ShowMainWindow() override;
  void BringToFront() override;

  const QString& TrayIconName() const { return trayIconName_; }
  const QString& ApplicationTitle() const { return applicationTitle_; }

 private:
  QPointer<QWidget> window_;
  QPointer<QSystemTrayIcon> tray_;
  std::function<void()> openMainWindow_;
  QString trayIconName_;
  QString applicationTitle_;
};

// Menu items and dialog controls by object name under the registered roots
// (then the application's other windows). Changes for a name that is not
// found are kept and applied when a root holding that name is registered.
class QtControls final : public Controls {
 public:
  void AddRoot(QObject* root);

  void SetEnabled(std::string_view name, bool enabled) override;
  void SetChecked(std::string_view name, bool checked) override;
  void SetCaption(std::string_view name, const std::string& caption) override;

  bool HasPending(const QString& name) const { return pending_.count(name) != 0; }

 private:
  struct PendingState {
    std::optional<bool> enabled;
    std::optional<bool> checked;
    std::optional<QString> caption;
  };
  QObject* Find(const QString& name) const;
  static void Apply(QObject* control, const PendingState& state);

  std::vector<QPointer<QObject>> roots_;
  std::map<QString, PendingState> pending_;
};

// The two one-second timers, QTimer children of the owner by object name.
class QtTimers final : public Timers {
 public:
  explicit QtTimers(QObject* owner) : owner_(owner) {}
  void SetTimerEnabled(std::string_view name, bool enabled) override;

 private:
  QPointer<QObject> owner_;
};

// Message boxes over the main window, titled with the product name (in the
// language of `texts` when given). A question's default button is Yes.
// Tests queue answers with SetNextAnswer so no box ever blocks them: a queued
// answer is consumed instead of showing the next box (information boxes
// consume it too).
class QtMessages final : public Messages {
 public:
  explicit QtMessages(QWidget* parent, const TextSource* texts = nullptr)
      : parent_(parent), texts_(texts) {}

  void Information(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  void Beep() override;

  static void SetNextAnswer(bool yes);
  static void ClearNextAnswers();
  // Text of the last box asked for, shown or answered from the queue.
  static QString LastText();

 private:
  QString Title() const;

  QPointer<QWidget> parent_;
  const TextSource* texts_;
};

// Plays a wave file through the first sound player found ("paplay",
// "aplay"), detached. Fails when the file cannot be read, no player is
// installed or it cannot be started.
class QtSoundPlayer final : public SoundPlayer {
 public:
  bool Play(const std::string& path) override;
};

// Programs are started detached in their directory; documents and web
// addresses go to the desktop's default handler.
class QtShell final : public Shell {
 public:
  void LaunchFile(const std::string& file, const std::string& parameters,
                  const std::string& directory) override;
  bool FileExists(const std::string& path) const override;
};

// The transfer gauges "grfDL" and "grfUL", progress bars among the window's
// children.
class QtGauges final : public TransferGauges {
 public:
  explicit QtGauges(QWidget* window) : window_(window) {}
  void SetGauges(std::uint32_t maximum, std::uint32_t download, std::uint32_t upload) override;

 private:
  QPointer<QWidget> window_;
};

// Waits the given time while the event loop keeps running: the window
// repaints and the timers tick. User input waits until the time is over,
// so no command can run in the middle of the caller's steps.
void WaitWithEventsRunning(int milliseconds);

// The telephony line monitor as the settings switch it: the watcher of
// line 0, whose call states are polled on the user-interface thread while
// the line is open.
class TapiLineMonitor final : public TelephonyControl {
 public:
  static constexpr int kPollIntervalMs = 500;

  TapiLineMonitor(TelephonyWatcher& watcher, TelephonyLine& line, QObject* owner);

  void OpenTapi() override;
  void CloseTapi() override;
  bool TapiOpen() const override;
  bool CallInProgress() const override;

 private:
  TelephonyWatcher& watcher_;
  QTimer* poll_;
};

// Logs nothing: for a window whose connections go to the log files of its
// log directory.
class NoConnectionLogger final : public ConnectionLogger {
 public:
  void LogConnection(const FinishedConnection&) override {}
};

}  // namespace tarimetar
