#include "gui/counter/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "app/connection_logging.h"
#include "domain/controller.h"
#include "domain/counting.h"
#include "domain/indicators.h"
#include "domain/once_messages.h"
#include "domain/settings.h"
#include "app/settings_loader.h"
#include "domain/tariff.h"
#include "domain/transfer_panels.h"
#include "domain/dialup/association_editor.h"
#include "domain/dialup/association_list.h"
#include "domain/dialup/counting_actions.h"
#include "domain/dialup/dialup_watcher.h"
#include "domain/dialup/telephony_watcher.h"
#include "gui/counter/about_dialog.h"
#include "gui/counter/qt_ports.h"
#include "gui/counter/two_panel_bar.h"
#include "gui/counter/view_lines.h"
#include "gui/counter/web_page.h"
#include "gui/counter/window_placement.h"
#include "platform/linux/dunstat_binding.h"
#include "platform/linux/language_library.h"

namespace tarimetar {

namespace {

constexpr int kMinimumWidth = 250;
constexpr int kTrayRetryMs = 5000;
constexpr int kGaugeWidth = 8;

}  // namespace

// The counting core and the adapters it talks to, created after the
// controls they address.
struct TfrmTarimetar::Core {
  Core(TfrmTarimetar* window, const CounterServices& services)
      : scheduler(window),
        messages(window, &services.texts),
        fileLogger(MakeFileLogger(services)),
        indicators(view, services.texts, tariff),
        gauges(window),
        transferPanels(services.statistics, flags, view, gauges, services.texts),
        engine(tariff, settings, flags, indicators, Ports(services)),
        controller(tariff, settings, flags, engine, indicators, Ports(services)),
        actions(engine, tariff, flags, indicators, [window] {
          if (window->optionsDialog_) window->optionsDialog_->reject();
        }) {
    engine.SetTransferPanels(&transferPanels);
    scheduler.SetHandler(TimerId::CountingTick, [this] { engine.OnTick(); });
  }

  CounterPorts Ports(const CounterServices& s) {
    ConnectionLogger& logger = fileLogger ? *fileLogger : s.logger;
    return CounterPorts{s.clock,      view,     scheduler, messages, s.sound,
                        s.statistics, s.dialup, logger,    s.texts};
  }

  std::unique_ptr<FileConnectionLogger> MakeFileLogger(const CounterServices& s) {
    if (s.logDirectory.empty()) return nullptr;
    return std::make_unique<FileConnectionLogger>(
        s.logDirectory, settings, flags, LoggerPorts{messages, s.texts, s.statistics, s.clock});
  }

  CounterView view;
  QtScheduler scheduler;
  QtMessages messages;
  // A failure met again at every settings load is reported once.
  OnceMessages onceMessages{messages};
  Tariff tariff;
  CounterSettings settings;
  CounterFlags flags;
  std::unique_ptr<FileConnectionLogger> fileLogger;
  Indicators indicators;
  QtGauges gauges;
  TransferPanels transferPanels;
  CountingEngine engine;
  CounterController controller;
  AssociationList associations;
  OptionsModel options{associations};
  CountingDetectionActions actions;
  NoTelephony noTelephony;
  std::unique_ptr<Detection> detection;
  std::unique_ptr<QtWindowPlacement> placement;
  std::unique_ptr<SettingsLoader> loader;
};

// Connection detection over the system's dial-up networking: the dial-up
// watcher and the telephony line monitor.
struct TfrmTarimetar::Detection {
  Detection(Core& core, const CounterServices& s, DialupSystem& system, QObject* owner)
      : watcher(core.settings, core.flags, core.associations, core.actions,
                DialupWatcherPorts{system.connections, system.entries, s.dialup, system.press,
                                   s.clock, core.view, s.sound, s.texts}),
        telephony(core.flags, core.actions,
                  TelephonyWatcherPorts{system.line, core.view, core.onceMessages, s.texts}),
        monitor(telephony, system.line, owner) {}

  DialupWatcher watcher;
  TelephonyWatcher telephony;
  TapiLineMonitor monitor;
};

TfrmTarimetar::TfrmTarimetar(CounterServices services, QWidget* parent)
    : QMainWindow(parent,
                  Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      services_(services),
      programDirectory_(QCoreApplication::applicationDirPath() + QLatin1Char('/')),
      helpFileName_(QStringLiteral("tarimetar.hlp")) {
  setObjectName(QStringLiteral("frmTarimetar"));
  setWindowTitle(QStringLiteral("Tarimetar"));
  // Before any text is applied.
  if (services_.language) services_.language->LangLoad();
  helpFileName_ = ToQString(LangHelpFile(services_.texts));
  createControls();
  createGauges();
  createTrayIcon();
  createMainMenu();
  createTrayMenu();
  createCopyIpMenu();

  core_ = std::make_unique<Core>(this, services_);
  if (services_.dialupSystem) {
    core_->detection =
        std::make_unique<Detection>(*core_, services_, *services_.dialupSystem, this);
    core_->controller.SetCloseTapi([this] { telephony().CloseTapi(); });
    core_->scheduler.SetHandler(TimerId::DialUpPoll,
                                [this] { core_->detection->watcher.OnTick(); });
  }
  createSettingsLoader();
  connectCommands();
  applyStoredViewFlags();
  core_->controller.Initialize();
  applyManualMode();
  core_->indicators.UpdateTrayIdle();
  core_->view.SetObserver(this);
  if (services_.statisticsBinding) services_.statisticsBinding->BindStatisticsLibrary();
  applyLanguage();

  resize(kMinimumWidth, height());
  layoutDisplayLines();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

TfrmTarimetar::~TfrmTarimetar() {
  core_->view.SetObserver(nullptr);
  if (core_->detection) core_->detection->monitor.CloseTapi();
  if (services_.statisticsBinding) services_.statisticsBinding->UnbindStatisticsLibrary();
  if (services_.language) services_.language->LangUnload();
}

// Until connections are detected the counter always runs in manual mode:
// Start is offered and the status line says so.
void TfrmTarimetar::applyManualMode() {
  if (!core_->flags.manualMode) return;
  core_->view.SetEnabled(Command::Start, true);
  core_->view.SetStatusLine(
      services_.texts.GetLangText("IDS_MANUAL_START", "Pritisnite Start za početak"));
}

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
    auto* bar = new TwoPanelBar(QString::fromLatin1(line.line), central);
    layout->addWidget(bar);
  }
  auto* connection = central->findChild<TwoPanelBar*>(QStringLiteral("StatusBar1"));
  connection->setFirstPanelWidth(170);
  connection->setCentered(true);
  central->findChild<TwoPanelBar*>(QStringLiteral("StatusBarInfo"))->setCentered(true);
  setCentralWidget(central);
}

// Vertical bars without text at the right end of the two rate panels:
// download teal, upload grey.
void TfrmTarimetar::createGauges() {
  auto* rates = findChild<TwoPanelBar*>(QStringLiteral("TRStatusBarAverage"));
  const struct {
    const char* name;
    const char* color;
    int panel;
    int rightMargin;
  } gauges[] = {{"grfDL", "teal", 0, 1}, {"grfUL", "grey", 1, 2}};
  for (const auto& entry : gauges) {
    auto* gauge = new QProgressBar(rates);
    gauge->setObjectName(QString::fromLatin1(entry.name));
    gauge->setOrientation(Qt::Vertical);
    gauge->setTextVisible(false);
    gauge->setRange(0, 1);
    gauge->setValue(0);
    gauge->setFixedWidth(kGaugeWidth);
    gauge->setStyleSheet(
        QStringLiteral("QProgressBar { border: 1px solid gray; background: white; }"
                       "QProgressBar::chunk { background: %1; }")
            .arg(QString::fromLatin1(entry.color)));
    rates->addGauge(entry.panel, gauge, entry.rightMargin);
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
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    tray_->show();
    return;
  }
  QTimer::singleShot(kTrayRetryMs, this, &TfrmTarimetar::showTrayIcon);
}

QString TfrmTarimetar::trayIconName() const { return trayIconName_; }
Tariff& TfrmTarimetar::tariff() { return core_->tariff; }
const CounterFlags& TfrmTarimetar::flags() const { return core_->flags; }
CountingEngine& TfrmTarimetar::engine() { return core_->engine; }
CounterSettings& TfrmTarimetar::settings() { return core_->settings; }
AssociationList& TfrmTarimetar::associations() { return core_->associations; }

TelephonyControl& TfrmTarimetar::telephony() {
  if (core_->detection) return core_->detection->monitor;
  return core_->noTelephony;
}
CounterView& TfrmTarimetar::view() { return core_->view; }

// ---- Display lines ----

void TfrmTarimetar::applyStoredViewFlags() {
  for (const ViewLine& line : ViewLines()) {
    findChild<QAction*>(QString::fromLatin1(line.menuItem))
        ->setChecked(ReadBoolSetting(services_.settings, line.setting, true));
  }
  const bool gauges = ReadBoolSetting(services_.settings, kGaugesSetting, true);
  findChild<QAction*>(QStringLiteral("menGrafTransfer"))->setChecked(gauges);
  showGauges(gauges);
}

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
  const bool trayOnly = ReadBoolSetting(services_.settings, "SystemTray", false);
  if (!SettingExists(services_.settings, "SystemTray")) {
    WriteBoolSetting(services_.settings, "SystemTray", true);
  }
  if (!trayOnly) openMainWindow();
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

// The presets first, whole, so that a tariff file without connection types
// leaves usable ones. With a tariff file the settings loaders then bring in
// the store and the file (creation runs the early loader once).
void TfrmTarimetar::createSettingsLoader() {
  LoadDefaultTariff(core_->tariff);
  if (services_.tariffFile.empty() || !services_.autostart) return;
  core_->placement = std::make_unique<QtWindowPlacement>(
      this, QtWindowPlacement::Hooks{[this](int left, int top) { savedPosition_ = QPoint(left, top); },
                                     [this] { showMainWindowAtStart(); }});
  core_->loader = std::make_unique<SettingsLoader>(
      core_->tariff, core_->settings, core_->flags, core_->options,
      SettingsLoaderPorts{services_.settings, core_->view, core_->scheduler, core_->messages,
                          services_.texts, *core_->placement, *services_.autostart, telephony()},
      programDirectory_.toStdString(), services_.tariffFile);
  if (services_.dialupSystem) {
    core_->loader->SetAddSystemEntries([this] {
      AssociationEditor(core_->associations, services_.dialupSystem->entries, core_->view)
          .AddSystemEntries();
    });
  }
  core_->loader->LoadCoreSettings();
}

void TfrmTarimetar::loadSettingsAtStart() {
  if (!core_->loader) {
    showAtStart();
    return;
  }
  core_->loader->LoadCoreSettings();
  core_->loader->LoadSettings();
}

OptionsModel& TfrmTarimetar::options() { return core_->options; }
SettingsLoader* TfrmTarimetar::settingsLoader() { return core_->loader.get(); }

void TfrmTarimetar::showMainWindowAtStart() {
  showNormal();
  raise();
  activateWindow();
  markedVisible_ = true;
}

void TfrmTarimetar::saveWindowPlacement() {
  if (core_->loader) core_->loader->SaveWindowPlacement();
}

void TfrmTarimetar::saveLastConnection() {
  if (core_->loader) core_->loader->SaveLastConnection();
}

void TfrmTarimetar::hideToTray() {
  hide();
  markedVisible_ = false;
}

void TfrmTarimetar::closeEvent(QCloseEvent* event) {
  rememberPosition();
  saveWindowPlacement();
  saveLastConnection();
  event->ignore();
  hideToTray();
}

void TfrmTarimetar::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !isMinimized()) return;
  rememberPosition();
  saveWindowPlacement();
  markedVisible_ = false;
  // Without a notification area a hidden window could not be reached again.
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    QTimer::singleShot(0, this, [this] {
      if (isMinimized()) hideToTray();
    });
  }
}

void TfrmTarimetar::showEvent(QShowEvent* event) {
  // Fonts and styles are final only now; the height follows them.
  layoutDisplayLines();
  QMainWindow::showEvent(event);
  core_->controller.WindowShown();
}

void TfrmTarimetar::showIdleTexts() {
  if (!core_->flags.counting) core_->indicators.ShowIdleTexts();
}

void TfrmTarimetar::showProductName() { core_->indicators.ShowProductName(); }

void TfrmTarimetar::onTrayActivated(QSystemTrayIcon::ActivationReason reason) {
  if (reason == QSystemTrayIcon::DoubleClick) {
    openMainWindow();
  } else if (reason == QSystemTrayIcon::Context && isVisible()) {
    raise();
    activateWindow();
  }
}

// ---- Detection ----

void TfrmTarimetar::recoverJournal() {
  if (core_->fileLogger) core_->fileLogger->RecoverJournal();
}

// ---- Commands ----

void TfrmTarimetar::nextConnectionType() { core_->controller.NextConnectionType(); }

// A manual Start switches detection off for the rest of the run; the options
// show the three detection boxes off, so accepting them stores it.
void TfrmTarimetar::startStop() {
  const bool starting = !core_->flags.counting;
  core_->controller.StartStop();
  if (!starting) return;
  OptionsModel& options = core_->options;  // shown off in the options dialog
  options.chkDetect = options.chkDetectProzor = options.chkDetectVrsta = false;
}

void TfrmTarimetar::hangUp() { core_->controller.Disconnect(); }

// Qt ticks a checkable item by itself when it is triggered; the tick must
// show the armed state, which only changes while counting.
void TfrmTarimetar::toggleDisconnectAtImpulseEnd() {
  core_->controller.ToggleDisconnectAtImpulseEnd();
  renderCommands(core_->view.State());
}

void TfrmTarimetar::exitProgram() {
  if (!core_->controller.RequestExit()) return;
  rememberPosition();
  saveWindowPlacement();
  saveViewFlags();
  saveLastConnection();
  tray_->hide();
  emit exitConfirmed();
}

// The stored state follows the session too: a logout or SIGTERM keeps the
// placement, the view lines and the selected type like an exit does.
void TfrmTarimetar::sessionEnding() {
  core_->controller.SessionEnding();
  saveWindowPlacement();
  saveViewFlags();
  saveLastConnection();
}

// The options dialog, the connect dialog and the consumption window are
// separate forms added to the program later; their commands do nothing yet.
void TfrmTarimetar::showOptions() {}
void TfrmTarimetar::showConnectDialog() {}
void TfrmTarimetar::showConsumptionInfo() {}

void TfrmTarimetar::startStatistics() {
  const std::string viewer = (programDirectory_ + QStringLiteral("trstat")).toStdString();
  if (services_.shell.FileExists(viewer)) {
    services_.shell.LaunchFile(viewer, "", programDirectory_.toStdString());
  }
}

// Without a help file the user is told so rather than nothing happening.
void TfrmTarimetar::openHelp() {
  const std::string help = (programDirectory_ + helpFileName_).toStdString();
  if (!services_.shell.FileExists(help)) {
    core_->messages.Information(
        services_.texts.GetLangText("IDS_HELP_NOT_INSTALLED", "Pomoć nije instalirana."));
    return;
  }
  services_.shell.LaunchFile(help, "", programDirectory_.toStdString());
}

void TfrmTarimetar::openWebPage() {
  const WebPageChoice choice = BuiltWebPageChoice(programDirectory_.toStdString());
  services_.shell.LaunchFile(WebPageTarget(choice, services_.shell), "", "");
}

void TfrmTarimetar::showAbout() {
  if (aboutOpen_) return;
  aboutOpen_ = true;
  AboutDialog about(this, services_.texts);
  about.exec();
  aboutOpen_ = false;
}

void TfrmTarimetar::copyIpAddress() {
  const auto* info = findChild<TwoPanelBar*>(QStringLiteral("StatusBarInfo"));
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(info->text(0));
}

}  // namespace tarimetar
