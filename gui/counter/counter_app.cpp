#include "gui/counter/counter_app.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/settings_loader.h"
#include "common/decimal.h"
#include "common/version.h"
#include "domain/dialup/link_control.h"
#include "gui/counter/counter_program.h"
#include "gui/counter/main_window.h"
#include "gui/counter/qt_ports.h"
#include "gui/counter/session_end.h"
#include "gui/widgets/single_instance.h"
#include "gui/sound/qt_sound_player.h"
#include "platform/linux/directories.h"
#include "platform/linux/dunstat_binding.h"
#include "platform/linux/language_library.h"
#include "platform/linux/pppd_dialup.h"
#include "platform/linux/pppd_line.h"
#include "platform/linux/registry_file_store.h"
#include "platform/linux/system_clock.h"
#include "platform/linux/x11_foreground_window.h"
#include "platform/linux/xdg_autostart.h"

namespace tarimetar {

namespace {

// The real adapters of the running program: the user's settings file, the
// libraries of the program directory, the log files of the data directory
// and the system's dial-up networking (under TARIMETAR_SYSROOT when set).
struct ProgramServices {
  Directories directories = ResolveDirectories();
  SystemClock clock;
  RegistryFileStore settings{RegistryFilePath(directories)};
  QtMessages messages{nullptr};  // the beep of a library lacking an entry point
  NoConnectionLogger logger;     // connections go to the log files instead
  StatisticsLibraryBinding statistics{messages, directories.program};
  PppdRoot root = PppdRoot::FromEnvironment();
  PppdDialupConnections connections{root};
  PppdDialupEntries entries{root};
  PppdConnectPress press;
  PppdTelephonyLine line{root};
  DialupLinkControl dialup{connections, WaitWithEventsRunning};
  DialupSystem dialupSystem{connections, entries, press, line};
  QtSoundPlayer sound;
  QtShell shell;
  X11ForegroundWindows foregroundWindows;
  LanguageLibrary texts{settings, messages, directories.program};
  XdgAutostart autostart{AutostartEntryPath(ConfigHome(CurrentDirectoryInputs())),
                         LauncherPath(QCoreApplication::applicationFilePath().toStdString())};

  CounterServices Services() {
    CounterServices services{{clock, settings, logger, statistics, dialup, sound, texts}, shell};
    services.language = &texts;
    services.statisticsBinding = &statistics;
    services.session.dialupSystem = &dialupSystem;
    services.session.logDirectory = directories.data;
    services.session.tariffFile = TariffFilePath(settings, directories.data);
    services.session.autostart = &autostart;
    services.session.foregroundWindows = &foregroundWindows;
    return services;
  }
};

// What the settings store has to tell (a file set aside, settings not
// saved) goes to standard error at once and into a box over the main window
// once the event loop runs, never in the middle of the save that found it.
// Notices from before the window exists wait for it.
class SettingsNotices {
 public:
  SettingsNotices(RegistryFileStore& settings, const TextSource& texts) : settings_(settings), texts_(texts) {
    settings_.SetNoticeHandler([this](const std::string& notice) { Take(notice); });
  }
  ~SettingsNotices() { settings_.SetNoticeHandler(nullptr); }
  SettingsNotices(const SettingsNotices&) = delete;
  SettingsNotices& operator=(const SettingsNotices&) = delete;

  void ShowOver(QWidget& window) {
    window_ = &window;
    for (const std::string& notice : pending_) Show(notice);
    pending_.clear();
  }

 private:
  void Take(const std::string& notice) {
    std::fprintf(stderr, "tarimetar: %s\n", notice.c_str());
    if (window_) {
      Show(notice);
    } else {
      pending_.push_back(notice);
    }
  }
  void Show(const std::string& notice) {
    const std::string text =
        texts_.GetLangText("IDS_SETTINGS_FILE_PROBLEM", "Problem s datotekom postavki:") + "\n" + notice;
    QTimer::singleShot(0, window_, [this, text] { QtMessages(window_, &texts_).Information(text); });
  }

  RegistryFileStore& settings_;
  const TextSource& texts_;
  QPointer<QWidget> window_;
  std::vector<std::string> pending_;
};

void SetApplicationNames() {
  QApplication::setApplicationName(QStringLiteral("tarimetar"));
  QApplication::setApplicationVersion(QString::fromLatin1(kVersion));
}

}  // namespace

int RunCounter(QApplication& app) {
  app.setQuitOnLastWindowClosed(false);
  SetApplicationNames();
  // Before any tariff is loaded: the tables hold their numbers with it.
  InitDecimalSeparatorFromLocale();
  SingleInstance instance(SingleInstance::InstanceName());
  if (!instance.guarded()) {
    std::fprintf(stderr, "tarimetar: no private runtime directory (%s); running without the single-instance guard\n",
                 qPrintable(instance.problem()));
  }
  if (!instance.becomePrimary()) {
    if (instance.requestOpenMainWindow()) return 0;
    std::fprintf(stderr, "tarimetar: already running, but the running instance does not answer\n");
    return 1;
  }

  TerminationWatcher termination;
  ProgramServices services;
  services.connections.ReuseScansFor(kPppdScanReuse);
  SettingsNotices notices(services.settings, services.texts);
  CounterProgram program(services.Services());
  TfrmTarimetar& window = program.window();
  notices.ShowOver(window);
  QObject::connect(&instance, &SingleInstance::openMainWindowRequested, &window,
                   &TfrmTarimetar::openMainWindow);
  QObject::connect(&window, &TfrmTarimetar::exitConfirmed, &app, &QApplication::quit);
  // A termination signal during the start-up (a box may be open, whose
  // event loop delivers it) ends the open boxes; the start-up then stops at
  // its next step, so the session never ends in the middle of a step.
  bool running = false;
  bool ending = false;
  QObject::connect(&termination, &TerminationWatcher::terminationRequested, &app, [&] {
    ending = true;
    QtMessages::EndAllBoxes();
    if (!running) return;
    window.sessionEnding();
    QApplication::quit();
  });
  // The session manager ends the program by quitting it; a counted
  // connection is logged before the window goes.
  QObject::connect(&app, &QApplication::aboutToQuit, &window, &TfrmTarimetar::sessionEnding);

  const std::function<void()> startSteps[] = {[&] { window.recoverJournal(); },
                                              [&] { window.showTrayIcon(); },
                                              [&] { window.loadSettingsAtStart(); }};
  for (const auto& step : startSteps) {
    if (!ending) step();
  }
  if (ending) {
    window.sessionEnding();
    return 0;
  }
  running = true;
  return QApplication::exec();
}

}  // namespace tarimetar
