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
#include <QProcess>
#include <QProgressBar>
#include <QStandardPaths>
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
#include "gui/counter/two_panel_bar.h"

namespace tarimetar {

QString ToQString(const std::string& utf8) { return QString::fromStdString(utf8); }

QString ToQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// ---- Display ----

QtDisplay::QtDisplay(QWidget* window, QSystemTrayIcon* tray, std::function<void()> openMainWindow)
    : window_(window), tray_(tray), openMainWindow_(std::move(openMainWindow)) {}

void QtDisplay::SetStatusLine(const std::string& text) {
  if (!window_) return;
  if (auto* edit = window_->findChild<QLineEdit*>(QStringLiteral("edtStatus"))) {
    edit->setText(ToQString(text));
    edit->setCursorPosition(0);
  }
}

void QtDisplay::SetPanelText(std::string_view line, int panel, const std::string& text) {
  if (!window_) return;
  if (auto* bar = window_->findChild<TwoPanelBar*>(ToQString(line))) bar->setText(panel, ToQString(text));
}

void QtDisplay::SetWindowCaption(const std::string& text) {
  if (window_) window_->setWindowTitle(ToQString(text));
}

// The application's title is the main window's taskbar entry: its icon text,
// which the desktops that show one use for the entry. It never reaches the
// captions of the program's windows.
void QtDisplay::SetApplicationTitle(const std::string& text) {
  applicationTitle_ = ToQString(text);
  if (window_) window_->setWindowIconText(applicationTitle_);
}

void QtDisplay::SetTray(const std::string& iconName, const std::string& tip) {
  if (!tray_) return;
  const QString name = ToQString(iconName);
  if (name != trayIconName_) {
    trayIconName_ = name;
    tray_->setIcon(TrayIcon(name));
  }
  const QString tipText = ToQString(tip);
  if (tray_->toolTip() != tipText) tray_->setToolTip(tipText);
}

void QtDisplay::ShowMainWindow() {
  if (openMainWindow_) openMainWindow_();
}

void QtDisplay::BringToFront() {
  if (!window_) return;
  window_->raise();
  window_->activateWindow();
}

// ---- Controls ----

void QtControls::AddRoot(QObject* root) {
  roots_.emplace_back(root);
  for (auto it = pending_.begin(); it != pending_.end();) {
    QObject* control = root->objectName() == it->first ? root : root->findChild<QObject*>(it->first);
    if (control) {
      Apply(control, it->second);
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
}

QObject* QtControls::Find(const QString& name) const {
  for (const QPointer<QObject>& root : roots_) {
    if (!root) continue;
    if (root->objectName() == name) return root;
    if (QObject* found = root->findChild<QObject*>(name)) return found;
  }
  // Forms of the application that were not registered.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == name) return window;
    if (QObject* found = window->findChild<QObject*>(name)) return found;
  }
  return nullptr;
}

void QtControls::Apply(QObject* control, const PendingState& state) {
  if (auto* action = qobject_cast<QAction*>(control)) {
    if (state.enabled) action->setEnabled(*state.enabled);
    if (state.checked) action->setChecked(*state.checked);
    if (state.caption) action->setText(*state.caption);
    return;
  }
  if (auto* menu = qobject_cast<QMenu*>(control)) {
    if (state.enabled) menu->menuAction()->setEnabled(*state.enabled);
    if (state.caption) menu->setTitle(*state.caption);
    return;
  }
  if (auto* widget = qobject_cast<QWidget*>(control); widget && state.enabled) {
    widget->setEnabled(*state.enabled);
  }
  if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    if (state.checked) button->setChecked(*state.checked);
    if (state.caption) button->setText(*state.caption);
  } else if (auto* label = qobject_cast<QLabel*>(control); label && state.caption) {
    label->setText(*state.caption);
  } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
    if (state.checked) group->setChecked(*state.checked);
    if (state.caption) group->setTitle(*state.caption);
  } else if (auto* widget = qobject_cast<QWidget*>(control); widget && state.caption) {
    widget->setWindowTitle(*state.caption);
  }
}

void QtControls::SetEnabled(std::string_view name, bool enabled) {
  PendingState state;
  state.enabled = enabled;
  const QString key = ToQString(name);
  if (QObject* control = Find(key)) return Apply(control, state);
  pending_[key].enabled = enabled;
}

void QtControls::SetChecked(std::string_view name, bool checked) {
  PendingState state;
  state.checked = checked;
  const QString key = ToQString(name);
  if (QObject* control = Find(key)) return Apply(control, state);
  pending_[key].checked = checked;
}

void QtControls::SetCaption(std::string_view name, const std::string& caption) {
  PendingState state;
  state.caption = ToQString(caption);
  const QString key = ToQString(name);
  if (QObject* control = Find(key)) return Apply(control, state);
  pending_[key].caption = state.caption;
}

// ---- Gauges ----

void QtGauges::SetGauges(std::uint32_t maximum, std::uint32_t download, std::uint32_t upload) {
  if (!window_) return;
  const auto toInt = [](std::uint32_t value) { return static_cast<int>(std::min<std::uint32_t>(value, INT_MAX)); };
  // A range of 0..0 would make the bar show "busy"; an empty bar is meant.
  const int top = std::max(1, toInt(maximum));
  const std::pair<const char*, std::uint32_t> gauges[] = {{"grfDL", download}, {"grfUL", upload}};
  for (const auto& [name, value] : gauges) {
    auto* bar = window_->findChild<QProgressBar*>(QString::fromLatin1(name));
    if (bar == nullptr) continue;
    bar->setRange(0, top);
    bar->setValue(std::min(toInt(value), top));
  }
}

// ---- Waiting ----

void WaitWithEventsRunning(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// ---- Telephony ----

TapiLineMonitor::TapiLineMonitor(TelephonyWatcher& watcher, TelephonyLine& line, QObject* owner)
    : watcher_(watcher), poll_(new QTimer(owner)) {
  poll_->setObjectName(QStringLiteral("timerTapiPoll"));
  poll_->setInterval(kPollIntervalMs);
  QObject::connect(poll_, &QTimer::timeout, poll_, [&line] { line.Poll(); });
}

void TapiLineMonitor::OpenTapi() {
  watcher_.OpenTapi();
  if (watcher_.TapiOpen()) poll_->start();
}

void TapiLineMonitor::CloseTapi() {
  poll_->stop();
  watcher_.CloseTapi();
}

bool TapiLineMonitor::TapiOpen() const { return watcher_.TapiOpen(); }
bool TapiLineMonitor::CallInProgress() const { return watcher_.CallInProgress(); }

// ---- Timers ----

void QtTimers::SetTimerEnabled(std::string_view name, bool enabled) {
  if (!owner_) return;
  auto* timer = owner_->findChild<QTimer*>(ToQString(name));
  if (!timer) return;
  if (!enabled) {
    timer->stop();
  } else if (!timer->isActive()) {
    timer->start();
  }
}

// ---- Messages ----

namespace {

std::deque<bool>& QueuedAnswers() {
  static std::deque<bool> answers;
  return answers;
}

QString& LastMessageText() {
  static QString text;
  return text;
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
  if (TakeQueuedAnswer()) return;
  QMessageBox::information(parent_, Title(), LastMessageText());
}

bool QtMessages::Confirm(const std::string& text) {
  LastMessageText() = ToQString(text);
  if (const std::optional<bool> answer = TakeQueuedAnswer()) return *answer;
  const auto button =
      QMessageBox::question(parent_, Title(), LastMessageText(),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
  return button == QMessageBox::Yes;
}

QString QtMessages::Title() const {
  return texts_ ? ToQString(ProductName(*texts_)) : QStringLiteral("Tarimetar");
}

void QtMessages::Beep() { QApplication::beep(); }

void QtMessages::SetNextAnswer(bool yes) { QueuedAnswers().push_back(yes); }

void QtMessages::ClearNextAnswers() {
  QueuedAnswers().clear();
  LastMessageText().clear();
}

QString QtMessages::LastText() { return LastMessageText(); }

// ---- Sound ----

// The player gets the absolute path, so a file name starting with '-' is
// never read as one of its options.
bool QtSoundPlayer::Play(const std::string& path) {
  if (path.empty()) return false;
  const QFileInfo file(ToQString(path));
  if (!file.isFile() || !file.isReadable()) return false;
  for (const char* player : {"paplay", "aplay"}) {
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(player));
    if (!program.isEmpty()) return QProcess::startDetached(program, {file.absoluteFilePath()});
  }
  return false;
}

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
  if (info.isFile() && info.isExecutable()) {
    QProcess::startDetached(info.absoluteFilePath(), QProcess::splitCommand(ToQString(parameters)),
                            ToQString(directory));
    return;
  }
  QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool QtShell::FileExists(const std::string& path) const {
  return QFileInfo(ToQString(path)).isFile();
}

}  // namespace tarimetar
