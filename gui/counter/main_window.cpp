#include "gui/counter/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/counter_session.h"
#include "gui/counter/about_dialog.h"
#include "gui/counter/counter_dialogs.h"
#include "gui/counter/display_lines.h"
#include "gui/counter/qt_ports.h"
#include "gui/counter/two_panel_bar.h"
#include "gui/counter/view_lines.h"
#include "gui/counter/web_page.h"
#include "gui/counter/window_placement.h"
#include "gui/widgets/tr_status_bar.h"
#include "gui/widgets/vertical_gauge.h"
#include "gui/widgets/window_transparency.h"
#include "platform/linux/language_library.h"

namespace tarimetar {

namespace {

constexpr int kMinimumWidth = 250;
constexpr int kTrayRetryMs = 5000;
constexpr char kRateLine[] = "TRStatusBarAverage";

}  // namespace

TfrmTarimetar::TfrmTarimetar(CounterSession& session, Shell& shell, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      session_(session),
      shell_(shell),
      programDirectory_(QCoreApplication::applicationDirPath() + QLatin1Char('/')),
      helpFileName_(ToQString(LangHelpFile(session.texts()))) {
  setObjectName(QStringLiteral("frmTarimetar"));
  setWindowTitle(QStringLiteral("Tarimetar"));
  createControls();
  createGauges();
  createTrayIcon();
  createMainMenu();
  createTrayMenu();
  createCopyIpMenu();
  attachToSession();
  connectCommands();
  applyStoredViewFlags();
  session_.Initialize();
  session_.view().SetObserver(this);
  applyLanguage();

  resize(kMinimumWidth, height());
  layoutDisplayLines();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

TfrmTarimetar::~TfrmTarimetar() {
  session_.view().SetObserver(nullptr);
  session_.SetCancelOptionsDialog({});
}

// The settings loaders place this window; detection cancels its options
// dialog.
void TfrmTarimetar::attachToSession() {
  transparency_ = std::make_unique<WindowTransparency>(this);
  placement_ = std::make_unique<QtWindowPlacement>(
      this, *transparency_,
      QtWindowPlacement::Hooks{[this](int left, int top) { savedPosition_ = QPoint(left, top); },
                               [this] { showMainWindowAtStart(); }, [this] { keepInTrayAtStart(); }});
  session_.SetCancelOptionsDialog([this] {
    if (optionsDialog_) optionsDialog_->reject();
  });
  session_.SetOwnWindows([](WindowId window) {
    const auto topLevels = QApplication::topLevelWidgets();
    return std::any_of(topLevels.begin(), topLevels.end(), [window](const QWidget* widget) {
      return widget->internalWinId() == static_cast<WId>(window);
    });
  });
  session_.AttachWindow(*placement_);
}

const CounterFlags& TfrmTarimetar::flags() const { return session_.flags(); }

void TfrmTarimetar::createControls() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("pnlMain"));
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* status = new QLineEdit(central);
  status->setObjectName(QStringLiteral("edtStatus"));
  status->setReadOnly(true);
  status->setFocusPolicy(Qt::NoFocus);
  status->setFont(QFont(QStringLiteral("Arial"), 9));
  status->setStyleSheet(QStringLiteral("QLineEdit { background: black; color: yellow; }"));
  layout->addWidget(status);
  layout->addStretch(1);

  for (const ViewLine& line : ViewLines()) {
    layout->addWidget(newDisplayLine(QString::fromLatin1(line.line), central));
  }
  auto* connection = central->findChild<TwoPanelBar*>(QStringLiteral("StatusBar1"));
  connection->setFirstPanelWidth(170);
  connection->setCentered(true);
  central->findChild<TwoPanelBar*>(QStringLiteral("StatusBarInfo"))->setCentered(true);
  setCentralWidget(central);
}

// The rate line is a status bar that holds child widgets; the others are
// plain two-panel bars.
QWidget* TfrmTarimetar::newDisplayLine(const QString& name, QWidget* parent) {
  if (name != QLatin1String(kRateLine)) return new TwoPanelBar(name, parent);
  auto* rates = new TRStatusBar(parent);
  rates->setObjectName(name);
  rates->setPanelWidths({123, 50});
  rates->setSizeGripEnabled(false);
  return rates;
}

// Vertical bars without text at the right end of the two rate panels:
// download teal, upload grey.
void TfrmTarimetar::createGauges() {
  auto* rates = findChild<TRStatusBar*>(QLatin1String(kRateLine));
  const struct {
    const char* name;
    Qt::GlobalColor color;
    int panel;
    int rightMargin;
  } gauges[] = {{"grfDL", Qt::darkCyan, 0, 1}, {"grfUL", Qt::gray, 1, 2}};
  for (const auto& entry : gauges) {
    auto* gauge = new VerticalGauge(QColor(entry.color), rates);
    gauge->setObjectName(QString::fromLatin1(entry.name));
    gauge->setMaximum(0);
    rates->anchorToPanelEnd(gauge, entry.panel, entry.rightMargin, 3);
  }
}

void TfrmTarimetar::createTrayIcon() {
  tray_ = new QSystemTrayIcon(this);
  tray_->setObjectName(QStringLiteral("trayIcon"));
  connect(tray_, &QSystemTrayIcon::activated, this, &TfrmTarimetar::onTrayActivated);
}

// A notification area may appear after the program started (the desktop
// is still loading); until then the check is repeated.
void TfrmTarimetar::showTrayIcon() {
  if (trayAvailable()) {
    tray_->show();
    for (const auto& [title, text] : std::exchange(pendingTrayMessages_, {})) {
      tray_->showMessage(title, text, QSystemTrayIcon::Warning);
    }
    return;
  }
  QTimer::singleShot(kTrayRetryMs, this, &TfrmTarimetar::showTrayIcon);
}

QString TfrmTarimetar::trayIconName() const { return trayIconName_; }

bool TfrmTarimetar::trayAvailable() const {
  return trayAvailableForTest_.value_or(QSystemTrayIcon::isSystemTrayAvailable());
}

// ---- Display lines ----

void TfrmTarimetar::applyStoredViewFlags() {
  for (const ViewLine& line : ViewLines()) {
    findChild<QAction*>(QString::fromLatin1(line.menuItem))
        ->setChecked(ReadBoolSetting(session_.store(), line.setting, true));
  }
  const bool gauges = ReadBoolSetting(session_.store(), kGaugesSetting, true);
  findChild<QAction*>(QStringLiteral("menGrafTransfer"))->setChecked(gauges);
  showGauges(gauges);
}

void TfrmTarimetar::saveViewFlags() {
  for (const ViewLine& line : ViewLines()) {
    const auto* item = findChild<QAction*>(QString::fromLatin1(line.menuItem));
    WriteBoolSetting(session_.store(), line.setting, item->isChecked());
  }
  WriteBoolSetting(session_.store(), kGaugesSetting,
                   findChild<QAction*>(QStringLiteral("menGrafTransfer"))->isChecked());
}

// Shows the lines whose items are ticked and fits the window's height to
// them: the status line and the visible lines, nothing more.
void TfrmTarimetar::layoutDisplayLines() {
  int visibleLines = 0;
  for (const ViewLine& line : ViewLines()) {
    const bool shown = findChild<QAction*>(QString::fromLatin1(line.menuItem))->isChecked();
    findChild<QWidget*>(QString::fromLatin1(line.line))->setVisible(shown);
    visibleLines += shown ? 1 : 0;
  }
  const auto* status = findChild<QLineEdit*>(QStringLiteral("edtStatus"));
  centralWidget()->setFixedHeight(visibleLines * TwoPanelBar::kHeight +
                                  status->sizeHint().height() + 2);
  layout()->activate();
  setMinimumWidth(kMinimumWidth);
  setFixedHeight(layout()->totalMinimumSize().height());  // with the menu bar
}

void TfrmTarimetar::showGauges(bool visible) {
  for (const char* name : {"grfDL", "grfUL"}) {
    if (auto* gauge = findChild<QWidget*>(QString::fromLatin1(name))) gauge->setVisible(visible);
  }
}

// ---- Showing and hiding ----

void TfrmTarimetar::showAtStart() {
  const bool trayOnly = ReadBoolSetting(session_.store(), "SystemTray", false);
  if (!SettingExists(session_.store(), "SystemTray")) {
    WriteBoolSetting(session_.store(), "SystemTray", true);
  }
  if (trayOnly) {
    keepInTrayAtStart();
  } else {
    openMainWindow();
  }
}

// A desktop without a notification area (GNOME's by default) would leave no
// way to a hidden window: it starts minimised on the task bar instead, once
// the loaders have placed it.
void TfrmTarimetar::keepInTrayAtStart() {
  if (trayAvailable()) return;
  QTimer::singleShot(0, this, [this] {
    if (!isVisible()) showMinimized();
  });
}

void TfrmTarimetar::openMainWindow() {
  showNormal();
  raise();
  activateWindow();
  markedVisible_ = true;
  QPoint target = pos();
  if (savedPosition_.x() > 0) target.setX(savedPosition_.x());
  if (savedPosition_.y() > 0) target.setY(savedPosition_.y());
  move(target);
}

void TfrmTarimetar::rememberPosition() { savedPosition_ = pos(); }

// ---- Settings ----

void TfrmTarimetar::loadSettingsAtStart() {
  if (!session_.LoadSettingsAtStart()) showAtStart();
}

void TfrmTarimetar::showMainWindowAtStart() {
  showNormal();
  raise();
  activateWindow();
  markedVisible_ = true;
}

void TfrmTarimetar::hideToTray() {
  hide();
  markedVisible_ = false;
}

void TfrmTarimetar::closeEvent(QCloseEvent* event) {
  // Quitting closes every visible window and stops if one refuses.
  if (quitting_) {
    event->accept();
    return;
  }
  rememberPosition();
  session_.SaveWindowPlacement();
  session_.SaveLastConnection();
  event->ignore();
  if (trayAvailable()) {
    hideToTray();
  } else {
    showMinimized();  // hidden, it could not be reached again
    markedVisible_ = false;
  }
}

void TfrmTarimetar::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !isMinimized()) return;
  rememberPosition();
  session_.SaveWindowPlacement();
  markedVisible_ = false;
  // Without a notification area a hidden window could not be reached again.
  if (trayAvailable()) {
    QTimer::singleShot(0, this, [this] {
      if (isMinimized()) hideToTray();
    });
  }
}

void TfrmTarimetar::showEvent(QShowEvent* event) {
  // Fonts and styles are final only now; the height follows them.
  layoutDisplayLines();
  QMainWindow::showEvent(event);
  session_.WindowShown();
}

void TfrmTarimetar::onTrayActivated(QSystemTrayIcon::ActivationReason reason) {
  if (reason == QSystemTrayIcon::DoubleClick) {
    openMainWindow();
  } else if (reason == QSystemTrayIcon::Context && isVisible()) {
    raise();
    activateWindow();
  }
}

void TfrmTarimetar::recoverJournal() { session_.RecoverJournal(); }

// ---- Commands ----

void TfrmTarimetar::nextConnectionType() { session_.NextConnectionType(); }
void TfrmTarimetar::startStop() { session_.StartStop(); }
void TfrmTarimetar::hangUp() { session_.Disconnect(); }

// Qt ticks a checkable item by itself when it is triggered; the tick must
// show the armed state, which only changes while counting.
void TfrmTarimetar::toggleDisconnectAtImpulseEnd() {
  session_.ToggleDisconnectAtImpulseEnd();
  renderCommands(session_.view().State());
}

void TfrmTarimetar::exitProgram() {
  if (!session_.RequestExit()) return;
  rememberPosition();
  session_.SaveWindowPlacement();
  saveViewFlags();
  session_.SaveLastConnection();
  tray_->hide();
  quitting_ = true;
  emit exitConfirmed();
}

// The stored state follows the session too: a logout or SIGTERM keeps the
// placement, the view lines and the selected type like an exit does.
void TfrmTarimetar::sessionEnding() {
  quitting_ = true;
  session_.SessionEnding();
  session_.SaveWindowPlacement();
  saveViewFlags();
  session_.SaveLastConnection();
}


// Without a help file the user is told so rather than nothing happening.
void TfrmTarimetar::openHelp() {
  const std::string help = (programDirectory_ + helpFileName_).toStdString();
  if (!shell_.FileExists(help)) {
    session_.messages().Information(
        session_.texts().GetLangText("IDS_HELP_NOT_INSTALLED", "Pomoć nije instalirana."));
    return;
  }
  shell_.LaunchFile(help, "", programDirectory_.toStdString());
}

void TfrmTarimetar::openWebPage() {
  const WebPageChoice choice = BuiltWebPageChoice(programDirectory_.toStdString());
  shell_.LaunchFile(WebPageTarget(choice, shell_), "", "");
}

void TfrmTarimetar::showAbout() {
  if (aboutOpen_) return;
  aboutOpen_ = true;
  AboutDialog about(this, session_.texts());
  about.exec();
  aboutOpen_ = false;
}

void TfrmTarimetar::copyIpAddress() {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    clipboard->setText(DisplayLineText(*this, "StatusBarInfo", 0));
  }
}

}  // namespace tarimetar
