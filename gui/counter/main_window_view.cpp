// The view state onto the main window's widgets and the tray.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>
#include <climits>

#include "gui/counter/main_window.h"
#include "gui/counter/qt_ports.h"
#include "gui/counter/tray_icons.h"
#include "gui/counter/display_lines.h"
#include "gui/widgets/vertical_gauge.h"

namespace tarimetar {

namespace {

// The display lines' widgets, in the order of DisplayLine.
constexpr const char* kLineWidgets[kDisplayLineCount] = {
    "StatusBar2", "StatusBar1", "TRStatusBarAverage", "StatusBarTransfer", "StatusBarInfo"};

// The menu entry showing a command's state; only the tray's connection-type
// entry shows the command's caption, the menu bar's keeps its own.
struct CommandEntry {
  Command command;
  const char* item;
  bool showsCaption;
};

constexpr CommandEntry kCommandEntries[] = {
    {Command::Start, "menStart", true},
    {Command::Disconnect, "menDisconnect", true},
    {Command::DisconnectAtImpulseEnd, "menDisconnectImpulse", true},
    {Command::Connect, "menSpojiSe", true},
    {Command::ConnectionType, "menVeza", false},
    {Command::ConnectionType, "popVrstaVeze", true},
};

}  // namespace

// Parts whose values are the same as last rendered are left alone: a tick
// changes only a few texts, and looking widgets up by name walks the tree.
void TfrmTarimetar::Render(const CounterViewState& state) {
  const CounterViewState* last = rendered_ ? &*rendered_ : nullptr;
  if (!last || last->statusLine != state.statusLine) renderStatusLine(state.statusLine);
  for (std::size_t line = 0; line < kDisplayLineCount; ++line) {
    if (last && last->lines[line] == state.lines[line]) continue;
    auto* bar = findChild<QWidget*>(QString::fromLatin1(kLineWidgets[line]));
    for (int panel = 0; panel < 2; ++panel) {
      SetDisplayLineText(bar, panel, ToQString(state.lines[line][static_cast<std::size_t>(panel)]));
    }
  }
  if (!last || last->caption != state.caption || last->applicationTitle != state.applicationTitle) {
    if (!state.caption.empty()) setWindowTitle(ToQString(state.caption));
    // The application's title is the window's taskbar entry: its icon text,
    // which never reaches the captions of the program's windows.
    setWindowIconText(ToQString(state.applicationTitle));
  }
  if (!last || last->trayIcon != state.trayIcon || last->trayTip != state.trayTip) {
    renderTray(state);
  }
  if (!last || !(last->gauges == state.gauges)) renderGauges(state.gauges);
  if (!last || last->commands != state.commands) renderCommands(state);
  rendered_ = state;
}

void TfrmTarimetar::renderStatusLine(const std::string& text) {
  auto* status = findChild<QLineEdit*>(QStringLiteral("edtStatus"));
  if (!status || status->text() == ToQString(text)) return;
  status->setText(ToQString(text));
  status->setCursorPosition(0);
}

void TfrmTarimetar::renderGauges(const GaugeState& gauges) {
  const auto toInt = [](std::uint32_t value) {
    return static_cast<int>(std::min<std::uint32_t>(value, INT_MAX));
  };
  const std::pair<const char*, std::uint32_t> bars[] = {{"grfDL", gauges.download},
                                                        {"grfUL", gauges.upload}};
  for (const auto& [name, value] : bars) {
    auto* bar = findChild<VerticalGauge*>(QString::fromLatin1(name));
    bar->setMaximum(toInt(gauges.maximum));
    bar->setProgress(toInt(value));
  }
}

void TfrmTarimetar::renderTray(const CounterViewState& state) {
  if (state.trayIcon.empty()) return;
  const QString name = ToQString(state.trayIcon);
  if (name != trayIconName_) {
    trayIconName_ = name;
    // Decoded once: the progress icons come round again with every impulse.
    auto icon = trayIcons_.find(name);
    if (icon == trayIcons_.end()) icon = trayIcons_.insert(name, TrayIcon(name));
    tray_->setIcon(*icon);
  }
  const QString tip = ToQString(state.trayTip);
  if (tray_->toolTip() != tip) tray_->setToolTip(tip);
}

void TfrmTarimetar::renderCommands(const CounterViewState& state) {
  for (const CommandEntry& entry : kCommandEntries) {
    const CommandState& command = state.Of(entry.command);
    QAction* item = action(entry.item);
    item->setEnabled(command.enabled);
    if (item->isCheckable()) item->setChecked(command.checked);
    if (entry.showsCaption && !command.caption.empty()) item->setText(ToQString(command.caption));
  }
  findChild<QMenu*>(QStringLiteral("menOpcije"))
      ->menuAction()
      ->setEnabled(state.Of(Command::Options).enabled);
}

void TfrmTarimetar::BringToFront() {
  raise();
  activateWindow();
}

void TfrmTarimetar::ShowMainWindow() { openMainWindow(); }

void TfrmTarimetar::ShowTrayMessage(const std::string& title, const std::string& text) {
  // Messages of the start (a journal set aside) wait until the tray shows.
  if (tray_ == nullptr || !tray_->isVisible()) {
    constexpr std::size_t kKeptMessages = 8;  // without a tray they would only pile up
    if (pendingTrayMessages_.size() == kKeptMessages) pendingTrayMessages_.erase(pendingTrayMessages_.begin());
    pendingTrayMessages_.emplace_back(ToQString(title), ToQString(text));
    return;
  }
  tray_->showMessage(ToQString(title), ToQString(text), QSystemTrayIcon::Warning);
}

QAction* TfrmTarimetar::action(const char* name) const {
  return findChild<QAction*>(QString::fromLatin1(name));
}

}  // namespace tarimetar
