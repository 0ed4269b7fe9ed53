#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/ports/connection_logger.h"
#include "domain/ports/messages.h"
#include "domain/ports/scheduler.h"
#include "domain/ports/shell.h"
#include "domain/ports/sound.h"
#include "domain/ports/telephony_control.h"
#include "domain/ports/text_source.h"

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

// The counter's timers: QTimers named "tarimetarTimer" (the counting tick),
// "TimerDialUP" (the dial-up watcher) and "timerTapiPoll" (the telephony
// line), children of owner.
class QtScheduler final : public Scheduler {
 public:
  QtScheduler();
  // The timers become owner's children (the main window's, where tests
  // look for them by name).
  void MoveTimersTo(QObject* owner);
  void SetHandler(TimerId timer, std::function<void()> handler) override;
  void SetTimerEnabled(TimerId timer, bool enabled) override;

 private:
  QObject holder_;  // owns the timers until they move
  std::map<TimerId, QPointer<QTimer>> timers_;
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
  void SetParent(QWidget* parent) { parent_ = parent; }

  void Information(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  bool ConfirmKeepingData(const std::string& text) override;
  void Beep() override;

  static void SetNextAnswer(bool yes);
  // Forgets queued answers and an earlier end of the boxes (tests).
  static void ClearNextAnswers();
  // The program is ending: every open box is closed, a question with its
  // answer at the end (No, Yes only where Yes keeps data), and no further
  // box is shown; later questions get the same answer.
  static void EndAllBoxes();
  // Text of the last box asked for, shown or answered from the queue.
  static QString LastText();

 private:
  QString Title() const;
  bool Ask(const std::string& text, bool answerAtEnd);

  QPointer<QWidget> parent_;
  const TextSource* texts_;
};


// Programs are started detached in their directory; documents and web
// addresses go to the desktop's default handler.
class QtShell final : public Shell {
 public:
  void LaunchFile(const std::string& file, const std::string& parameters,
                  const std::string& directory) override;
  bool FileExists(const std::string& path) const override;
};

// Waits the given time while the event loop keeps running: the window
// repaints and the timers tick. User input waits until the time is over,
// so no command can run in the middle of the caller's steps.
void WaitWithEventsRunning(int milliseconds);

// Logs nothing: for a window whose connections go to the log files of its
// log directory.
class NoConnectionLogger final : public ConnectionLogger {
 public:
  void LogConnection(const FinishedConnection&) override {}
};

}  // namespace tarimetar
