/*
 * Builds the counter's main window and ties it to the counting core. The widgets, timers, tray
 * icon and menus are created first. The Core is created next: its Qt adapters reach those controls
 * by object name. Then the default tariff, the stored view flags and the controller's initial
 * state are applied. Closing or minimizing never ends the program; the window hides to the tray
 * and remembers its position. Only exitProgram, after the controller agrees, saves view flags and
 * emits exitConfirmed. Many steps look up actions and bars with findChild by object name, so those
 * names must match the names the controls were created with.
 */
#include "counter/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "counter/core/controller.h"
#include "counter/core/counting.h"
#include "counter/core/indicators.h"
#include "counter/core/settings.h"
#include "counter/core/tariff.h"
#include "counter/ui/about_dialog.h"
#include "counter/ui/qt_ports.h"
#include "counter/ui/two_panel_bar.h"
#include "counter/ui/view_lines.h"

namespace tarimetar {

namespace {

// Both the initial width set in the constructor and the minimum width that layoutDisplayLines
// enforces.
constexpr int kMinimumWidth = 250;
// Shared by both timers. Only countingTimer_ gets a timeout handler in this file.
constexpr int kTimerInterval = 1000;
// Delay between checks for a notification area in showTrayIcon.
constexpr int kTrayRetryMs = 5000;
const char* const kWebPage = "https://tarimetar.example.org";

}  // namespace

// The counting core and the adapters it talks to, created after the
// controls they address.
struct TfrmTarimetar::Core {
  // Members are built in declaration order. Every reference passed here (display, tariff,
  // settings, flags, indicators, engine, and the adapters inside Ports) names a member declared
  // earlier, so each is constructed before it is handed on. The display's callback reopens the
  // main window.
  Core(TfrmTarimetar* window, QSystemTrayIcon* tray, const CounterServices& services)
      : display(window, tray, [window] { window->openMainWindow(); }),
        timers(window),
        messages(window),
        indicators(display, services.texts, tariff),
        engine(tariff, settings, flags, indicators, Ports(services)),
        controller(tariff, settings, flags, engine, indicators, Ports(services)) {}

  // Bundles the program's services with this Core's four Qt adapters. It is called once for the
  // engine and once for the controller, with the same services and adapters each time.
  CounterPorts Ports(const CounterServices& s) {
    return CounterPorts{s.clock,      display,   controls, timers,   messages,
                        s.sound,      s.statistics, s.dialup, s.logger, s.texts};
  }

  QtDisplay display;
  QtControls controls;
  QtTimers timers;
  QtMessages messages;
  Tariff tariff;
  CounterSettings settings;
  CounterFlags flags;
  Indicators indicators;
  CountingEngine engine;
  CounterController controller;
};

// The order matters. Core needs tray_ to exist, so createTrayIcon runs first. Its adapters address
// controls that createControls and the menu builders have already made.
TfrmTarimetar::TfrmTarimetar(CounterServices services, QWidget* parent)
    : QMainWindow(parent,
                  Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      services_(services),
      programDirectory_(QCoreApplication::applicationDirPath() + QLatin1Char('/')),
      helpFileName_(QStringLiteral("tarimetar.hlp")) {
  setObjectName(QStringLiteral("frmTarimetar"));
  setWindowTitle(QStringLiteral("Tarimetar"));
  createControls();
  createTimers();
  createTrayIcon();
  createMainMenu();
  createTrayMenu();
  createCopyIpMenu();

  core_ = std::make_unique<Core>(this, tray_, services_);
  // Registers the window so the controls adapter can reach its widgets and actions by object name,
  // such as "menStart".
  core_->controls.AddRoot(this);
  LoadDefaultTariff(core_->tariff);
  connectCommands();
  applyStoredViewFlags();
  // applyManualMode and setInitialTray read flags and the tariff's current type, so they run after
  // Initialize.
  core_->controller.Initialize();
  applyManualMode();
  setInitialTray();

  // Keeps the current height; layoutDisplayLines then fixes the real height.
  resize(kMinimumWidth, height());
  layoutDisplayLines();
  // primaryScreen can be null when there is no screen; the window then stays where Qt put it.
  // Example: an available-area centre of (960,520) and a rect centre of (125,80) give a top-left
  // corner of (835,440).
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

TfrmTarimetar::~TfrmTarimetar() = default;

// Until connections are detected the counter always runs in manual mode:
// Start is offered and the status line says so.
void TfrmTarimetar::applyManualMode() {
  if (!core_->flags.manualMode) return;
  core_->controls.SetEnabled("menStart", true);
  core_->controls.SetEnabled("popStart", true);
  core_->display.SetStatusLine(
      services_.texts.GetLangText("IDS_MANUAL_START", "Pritisnite Start za početak"));
}

// The tip the icon is added with, until the first refresh.
void TfrmTarimetar::setInitialTray() {
  const std::string product = TrayProductName(services_.texts);
  const std::string type = core_->tariff.CurrentTypeName();
  core_->display.SetTray("GLAVNA", type.empty() ? product + " 3.0 " : product + " 3.0, " + type);
}

void TfrmTarimetar::createControls() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("pnlMain"));
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  // With no margins or spacing, the height set in layoutDisplayLines is just the bars, the status
  // line and 2 pixels.
  layout->setSpacing(0);

  auto* status = new QLineEdit(central);
  status->setObjectName(QStringLiteral("edtStatus"));
  status->setReadOnly(true);
  status->setFocusPolicy(Qt::NoFocus);
  status->setFont(QFont(QStringLiteral("Arial"), 9));
  status->setStyleSheet(QStringLiteral("QLineEdit { background: black; color: yellow; }"));
  layout->addWidget(status);
  layout->addStretch(1);

  // One bar per ViewLine. The same line.line text is used later with findChild to show or hide
  // that bar.
  for (const ViewLine& line : ViewLines()) {
    auto* bar = new TwoPanelBar(QString::fromLatin1(line.line), central);
    layout->addWidget(bar);
  }
  // ViewLines must include bars named StatusBar1 and StatusBarInfo; both lookups are used without
  // a null check.
  auto* connection = central->findChild<TwoPanelBar*>(QStringLiteral("StatusBar1"));
  connection->setFirstPanelWidth(170);
  connection->setCentered(true);
  central->findChild<TwoPanelBar*>(QStringLiteral("StatusBarInfo"))->setCentered(true);
  setCentralWidget(central);
}

void TfrmTarimetar::createTimers() {
  countingTimer_ = new QTimer(this);
  countingTimer_->setObjectName(QStringLiteral("tarimetarTimer"));
  dialupTimer_ = new QTimer(this);
  dialupTimer_->setObjectName(QStringLiteral("TimerDialUP"));
  for (QTimer* timer : {countingTimer_, dialupTimer_}) timer->setInterval(kTimerInterval);
  // The handler dereferences core_, which is only set later in the constructor, so the timer must
  // not fire before construction ends.
  connect(countingTimer_, &QTimer::timeout, this, [this] { core_->engine.tarimetarTimerTimer(); });
}

void TfrmTarimetar::createTrayIcon() {
  tray_ = new QSystemTrayIcon(this);
  tray_->setObjectName(QStringLiteral("trayIcon"));
  connect(tray_, &QSystemTrayIcon::activated, this, &TfrmTarimetar::onTrayActivated);
}

// A notification area may appear after the program started (the desktop
// is still loading); until then the check is repeated.
void TfrmTarimetar::showTrayIcon() {
  // Each failed check schedules another one 5 seconds later, with no limit. The window is the
  // context object, so pending retries are dropped if it is destroyed.
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    tray_->show();
    return;
  }
  QTimer::singleShot(kTrayRetryMs, this, &TfrmTarimetar::showTrayIcon);
}

QString TfrmTarimetar::trayIconName() const { return core_->display.TrayIconName(); }
Tariff& TfrmTarimetar::tariff() { return core_->tariff; }
const CounterFlags& TfrmTarimetar::flags() const { return core_->flags; }
CountingEngine& TfrmTarimetar::engine() { return core_->engine; }
QtControls& TfrmTarimetar::controls() { return core_->controls; }

// ---- Display lines ----

void TfrmTarimetar::applyStoredViewFlags() {
  // A line whose setting is absent counts as ticked. Only the menu ticks are set here; the bars
  // are shown or hidden by layoutDisplayLines.
  for (const ViewLine& line : ViewLines()) {
    findChild<QAction*>(QString::fromLatin1(line.menuItem))
        ->setChecked(ReadBoolSetting(services_.settings, line.setting, true));
  }
  const bool gauges = ReadBoolSetting(services_.settings, kGaugesSetting, true);
  findChild<QAction*>(QStringLiteral("menGrafTransfer"))->setChecked(gauges);
  showGauges(gauges);
}

// Writes back exactly the values that applyStoredViewFlags reads; exitProgram calls it.
void TfrmTarimetar::saveViewFlags() {
  for (const ViewLine& line : ViewLines()) {
    const auto* item = findChild<QAction*>(QString::fromLatin1(line.menuItem));
    WriteBoolSetting(services_.settings, line.setting, item->isChecked());
  }
  WriteBoolSetting(services_.settings, kGaugesSetting,
                   findChild<QAction*>(QStringLiteral("menGrafTransfer"))->isChecked());
}

// Shows the lines whose items are ticked and fits the window's height to
// them: the status line and the visible lines, nothing more.
void TfrmTarimetar::layoutDisplayLines() {
  int visibleLines = 0;
  for (const ViewLine& line : ViewLines()) {
    const bool shown = findChild<QAction*>(QString::fromLatin1(line.menuItem))->isChecked();
    findChild<TwoPanelBar*>(QString::fromLatin1(line.line))->setVisible(shown);
    visibleLines += shown ? 1 : 0;
  }
  const auto* status = findChild<QLineEdit*>(QStringLiteral("edtStatus"));
  // Example: three ticked lines and a status hint of 20 give 3 * kHeight + 22.
  centralWidget()->setFixedHeight(visibleLines * TwoPanelBar::kHeight +
                                  status->sizeHint().height() + 2);
  // Activating the layout first lets totalMinimumSize include the menu bar and the new central
  // height.
  layout()->activate();
  setMinimumWidth(kMinimumWidth);
  setFixedHeight(layout()->totalMinimumSize().height());  // with the menu bar
}

void TfrmTarimetar::showGauges(bool visible) {
  for (const char* name : {"grfDL", "grfUL"}) {
    // The gauges may not exist, so a missing one is skipped.
    if (auto* gauge = findChild<QWidget*>(QString::fromLatin1(name))) gauge->setVisible(visible);
  }
}

// ---- Showing and hiding ----

void TfrmTarimetar::showAtStart() {
  // On the first run the setting is absent, so the read gives false and the window opens. The
  // setting is then written as true, so later starts stay in the tray until it is changed.
  const bool trayOnly = ReadBoolSetting(services_.settings, "SystemTray", false);
  if (!SettingExists(services_.settings, "SystemTray")) {
    WriteBoolSetting(services_.settings, "SystemTray", true);
  }
  if (!trayOnly) openMainWindow();
}

void TfrmTarimetar::openMainWindow() {
  // showNormal also restores a minimized window; raise and activateWindow bring it to the front.
  showNormal();
  raise();
  activateWindow();
  markedVisible_ = true;
  QPoint target = pos();
  // Each saved coordinate is used only when positive; 0, including the default QPoint, keeps the
  // current one. Example: saved (0,300) keeps x and sets y to 300.
  if (savedPosition_.x() > 0) target.setX(savedPosition_.x());
  if (savedPosition_.y() > 0) target.setY(savedPosition_.y());
  move(target);
}

void TfrmTarimetar::rememberPosition() { savedPosition_ = pos(); }

void TfrmTarimetar::hideToTray() {
  hide();
  markedVisible_ = false;
}

void TfrmTarimetar::closeEvent(QCloseEvent* event) {
  rememberPosition();
  // The close is refused, so closing only hides the window; the program ends only through
  // exitProgram.
  event->ignore();
  hideToTray();
}

void TfrmTarimetar::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Acts only on a state change that ends in the minimized state.
  if (event->type() != QEvent::WindowStateChange || !isMinimized()) return;
  rememberPosition();
  markedVisible_ = false;
  // Without a notification area a hidden window could not be reached again.
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    // Deferred until the window system has finished minimizing. isMinimized is checked again
    // because the window may have been restored in between.
    QTimer::singleShot(0, this, [this] {
      if (isMinimized()) hideToTray();
    });
  }
}

void TfrmTarimetar::showEvent(QShowEvent* event) {
  // Fonts and styles are final only now; the height follows them.
  layoutDisplayLines();
  QMainWindow::showEvent(event);
  // Tells the controller only after the base class has shown the window.
  core_->controller.WindowShown();
}

void TfrmTarimetar::onTrayActivated(QSystemTrayIcon::ActivationReason reason) {
  if (reason == QSystemTrayIcon::DoubleClick) {
    openMainWindow();
  } else if (reason == QSystemTrayIcon::Context && isVisible()) {
    raise();
    activateWindow();
  }
}

// ---- Commands ----

void TfrmTarimetar::nextConnectionType() { core_->controller.NextConnectionType(); }
void TfrmTarimetar::startStop() { core_->controller.StartStop(); }
void TfrmTarimetar::hangUp() { core_->controller.Disconnect(); }

// Qt ticks a checkable item by itself when it is triggered; the tick must
// show the armed state, which only changes while counting.
void TfrmTarimetar::toggleDisconnectAtImpulseEnd() {
  core_->controller.ToggleDisconnectAtImpulseEnd();
  // Sets both the menu tick and the tray tick from the flag, which undoes Qt's own tick when the
  // toggle left the flag unchanged.
  for (const char* name : {"menDisconnectImpulse", "popDisconnectImpulse"}) {
    findChild<QAction*>(QString::fromLatin1(name))->setChecked(core_->flags.disconnectAtImpulseEnd);
  }
}

void TfrmTarimetar::exitProgram() {
  // When the controller refuses, nothing is saved and the program keeps running.
  if (!core_->controller.RequestExit()) return;
  rememberPosition();
  saveViewFlags();
  // The icon is hidden before the signal so it does not linger after the program quits.
  tray_->hide();
  emit exitConfirmed();
}

void TfrmTarimetar::sessionEnding() { core_->controller.SessionEnding(); }

// The options dialog, the connect dialog and the consumption window are
// separate forms added to the program later; their commands do nothing yet.
void TfrmTarimetar::showOptions() {}
void TfrmTarimetar::showConnectDialog() {}
void TfrmTarimetar::showConsumptionInfo() {}

void TfrmTarimetar::startStatistics() {
  const std::string viewer = (programDirectory_ + QStringLiteral("trstat")).toStdString();
  // A missing viewer is silently ignored; when it exists it starts in the program directory.
  if (services_.shell.FileExists(viewer)) {
    services_.shell.LaunchFile(viewer, "", programDirectory_.toStdString());
  }
}

void TfrmTarimetar::openHelp() {
  // Launched without checking that the help file exists.
  services_.shell.LaunchFile((programDirectory_ + helpFileName_).toStdString(), "",
                             programDirectory_.toStdString());
}

void TfrmTarimetar::openWebPage() { services_.shell.LaunchFile(kWebPage, "", ""); }

void TfrmTarimetar::showAbout() {
  // exec runs a nested event loop, so the menu or tray could ask for the dialog again while it is
  // open; the flag turns those requests away.
  if (aboutOpen_) return;
  aboutOpen_ = true;
  AboutDialog about(this);
  about.exec();
  aboutOpen_ = false;
}

void TfrmTarimetar::copyIpAddress() {
  const auto* info = findChild<TwoPanelBar*>(QStringLiteral("StatusBarInfo"));
  // Copies the first panel of the info bar; nothing is copied when there is no clipboard.
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(info->text(0));
}

}  // namespace tarimetar
