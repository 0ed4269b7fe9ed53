/*
 * Adapts the core's ports to Qt: string conversion, a wait that keeps events running, the timers,
 * message boxes and launching files. QtScheduler creates its three timers under a private holder
 * and can hand them to another owner; handlers and start/stop are addressed by TimerId. QtMessages
 * keeps its answer queue, last text and ended flag in function-local statics, so every instance
 * shares them. A queued answer is consumed before anything else, then the ended state decides, and
 * only then is a box shown. EndAllBoxes answers the open boxes through a property set on each
 * question box.
 */
#include "gui/counter/qt_ports.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <climits>
#include <deque>
#include <utility>

#include "domain/indicators.h"
#include "domain/dialup/telephony_watcher.h"
#include "gui/counter/tray_icons.h"

namespace tarimetar {

// fromStdString reads the bytes as UTF-8.
QString ToQString(const std::string& utf8) { return QString::fromStdString(utf8); }

// The size is passed explicitly because a string_view need not end in a null character.
QString ToQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// ---- Waiting ----

void WaitWithEventsRunning(int milliseconds) {
  // The loop ends on the single-shot timer; user input is held back and handled after the wait.
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// ---- Scheduler ----

QtScheduler::QtScheduler() {
  // The intervals are in milliseconds.
  const struct {
    TimerId id;
    const char* name;
    int intervalMs;
  } timers[] = {{TimerId::CountingTick, "tarimetarTimer", 1000},
                {TimerId::DialUpPoll, "TimerDialUP", 1000},
                {TimerId::TelephonyPoll, "timerTapiPoll", 500}};
  for (const auto& entry : timers) {
    // The timers are parented to holder_, so they are deleted with the scheduler until
    // MoveTimersTo hands them on.
    auto* timer = new QTimer(&holder_);
    timer->setObjectName(QString::fromLatin1(entry.name));
    timer->setInterval(entry.intervalMs);
    // A QPointer becomes null once a new owner deletes its timer, which is why the other methods
    // check for null.
    timers_[entry.id] = timer;
  }
}

void QtScheduler::MoveTimersTo(QObject* owner) {
  for (auto& [id, timer] : timers_) {
    if (timer) timer->setParent(owner);
  }
}

void QtScheduler::SetHandler(TimerId timer, std::function<void()> handler) {
  QTimer* target = timers_.at(timer);
  // Every earlier slot on timeout is removed first, so a handler replaces the previous one instead
  // of running beside it; with the timer as context, the handler dies with the timer.
  QObject::disconnect(target, &QTimer::timeout, nullptr, nullptr);
  QObject::connect(target, &QTimer::timeout, target, std::move(handler));
}

void QtScheduler::SetTimerEnabled(TimerId timer, bool enabled) {
  QTimer* target = timers_.at(timer);
  if (!target) return;
  // start() on a running timer would restart its interval, so a repeated enable would delay the
  // next tick; it is only started when inactive.
  if (enabled && !target->isActive()) target->start();
  if (!enabled) target->stop();
}

// ---- Messages ----

namespace {

// This property marks a question box and holds its answer for EndAllBoxes; information boxes never
// get it.
constexpr char kAnswerAtEnd[] = "tarimetarAnswerAtEnd";

std::deque<bool>& QueuedAnswers() {
  static std::deque<bool> answers;
  return answers;
}

QString& LastMessageText() {
  static QString text;
  return text;
}

bool& BoxesEnded() {
  static bool ended = false;
  return ended;
}

// Takes a queued answer when there is one.
std::optional<bool> TakeQueuedAnswer() {
  std::deque<bool>& answers = QueuedAnswers();
  if (answers.empty()) return std::nullopt;
  const bool answer = answers.front();
  answers.pop_front();
  return answer;
}

}  // namespace

void QtMessages::Information(const std::string& text) {
  LastMessageText() = ToQString(text);
  // A queued answer is taken even though its value is unused, so information boxes consume test
  // answers too; once the boxes have ended, nothing is shown.
  if (TakeQueuedAnswer() || BoxesEnded()) return;
  QMessageBox::information(parent_, Title(), LastMessageText());
}

bool QtMessages::Confirm(const std::string& text) { return Ask(text, false); }

bool QtMessages::ConfirmKeepingData(const std::string& text) { return Ask(text, true); }

// The answer a question gets when the program is made to end while it is
// open is kept on the box for EndAllBoxes.
bool QtMessages::Ask(const std::string& text, bool answerAtEnd) {
  LastMessageText() = ToQString(text);
  // The queue comes before the ended state: a queued false is still returned after EndAllBoxes.
  if (const std::optional<bool> answer = TakeQueuedAnswer()) return *answer;
  if (BoxesEnded()) return answerAtEnd;
  QMessageBox box(QMessageBox::Question, Title(), LastMessageText(), QMessageBox::Yes | QMessageBox::No,
                  parent_);
  box.setDefaultButton(QMessageBox::Yes);
  box.setProperty(kAnswerAtEnd, answerAtEnd);
  box.exec();
  // Any way of closing the box other than pressing Yes counts as No.
  return box.clickedButton() == box.button(QMessageBox::Yes);
}

QString QtMessages::Title() const {
  return texts_ ? ToQString(ProductName(*texts_)) : QStringLiteral("Tarimetar");
}

void QtMessages::Beep() { QApplication::beep(); }

// The flag is set before the boxes are closed, so a question asked from within a closing box
// already gets its answer at the end without a new box; clicking a button ends that box's exec,
// and Ask returns that button's answer.
void QtMessages::EndAllBoxes() {
  BoxesEnded() = true;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (!box || !box->isVisible()) continue;
    const QVariant answer = box->property(kAnswerAtEnd);
    if (!answer.isValid()) {
      box->accept();  // an information box
    } else if (QAbstractButton* button = box->button(answer.toBool() ? QMessageBox::Yes : QMessageBox::No)) {
      button->click();
    }
  }
}

void QtMessages::SetNextAnswer(bool yes) { QueuedAnswers().push_back(yes); }

void QtMessages::ClearNextAnswers() {
  QueuedAnswers().clear();
  LastMessageText().clear();
  BoxesEnded() = false;
}

QString QtMessages::LastText() { return LastMessageText(); }

// ---- Shell ----

void QtShell::LaunchFile(const std::string& file, const std::string& parameters,
                         const std::string& directory) {
  const QString target = ToQString(file);
  if (target.isEmpty()) return;
  const QUrl url(target);
  if (!url.scheme().isEmpty() && url.scheme().size() > 1) {  // a web address, not "C:"
    QDesktopServices::openUrl(url);
    return;
  }
  const QFileInfo info(target);
  // Only an existing executable file is started, with its parameters split as a command line and
  // its working directory given.
  if (info.isFile() && info.isExecutable()) {
    QProcess::startDetached(info.absoluteFilePath(), QProcess::splitCommand(ToQString(parameters)),
                            ToQString(directory));
    return;
  }
  // Anything else, documents included, goes to the desktop's handler as a local file URL.
  QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool QtShell::FileExists(const std::string& path) const {
  // This is false for directories as well as for missing paths.
  return QFileInfo(ToQString(path)).isFile();
}

}  // namespace tarimetar
