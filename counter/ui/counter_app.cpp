/*
 * Starts the counter program. It makes sure only one instance runs, builds the services the window
 * uses and connects the quit paths before entering the Qt event loop. A second start asks the
 * first instance to open its main window, then exits. The services are members of one struct on
 * RunCounter's stack and are declared before the window, so they outlive it. A termination request
 * and the application's aboutToQuit both lead to the window's sessionEnding.
 */
#include "counter/ui/counter_app.h"

#include <QApplication>
#include <cstdio>

#include "counter/ui/main_window.h"
#include "counter/ui/qt_ports.h"
#include "counter/ui/session_end.h"
#include "counter/ui/single_instance.h"
#include "platform/fakes/fakes.h"
#include "platform/linux/system_clock.h"

namespace tarimetar {

namespace {

// The services of the running program. Settings and the connection log are
// kept in memory for now.
struct ProgramServices {
  SystemClock clock;
  MemorySettingsStore settings;
  RecordingConnectionLogger logger;
  UnboundStatisticsLibrary statistics;
  NoDialupControl dialup;
  QtSoundPlayer sound;
  QtShell shell;
  BuiltinTexts texts;

  CounterServices Services() {
    return CounterServices{clock, settings, logger, statistics, dialup, sound, shell, texts};
  }
};

void SetApplicationNames() {
  QApplication::setApplicationName(QStringLiteral("tarimetar"));
  QApplication::setApplicationVersion(QStringLiteral("3.6"));
  QApplication::setApplicationDisplayName(QStringLiteral("Tarimetar"));
}

}  // namespace

int RunCounter(QApplication& app) {
  // Closing the main window does not end the program. Quitting comes only through exitConfirmed, a
  // termination request or the session manager.
  app.setQuitOnLastWindowClosed(false);
  SetApplicationNames();
  SingleInstance instance(SingleInstance::InstanceName());
  // Returns 0 when the running instance accepted the request to open its window, and 1 when it did
  // not answer.
  if (!instance.becomePrimary()) {
    if (instance.requestOpenMainWindow()) return 0;
    std::fprintf(stderr, "tarimetar: already running, but the running instance does not answer\n");
    return 1;
  }

  TerminationWatcher termination;
  ProgramServices services;
  TfrmTarimetar window(services.Services());
  QObject::connect(&instance, &SingleInstance::openMainWindowRequested, &window,
                   &TfrmTarimetar::openMainWindow);
  QObject::connect(&window, &TfrmTarimetar::exitConfirmed, &app, &QApplication::quit);
  // The lambda captures window by reference; that is valid because the event loop runs inside this
  // function.
  QObject::connect(&termination, &TerminationWatcher::terminationRequested, &app, [&] {
    window.sessionEnding();
    QApplication::quit();
  });
  // The session manager ends the program by quitting it; a counted
  // connection is logged before the window goes.
  QObject::connect(&app, &QApplication::aboutToQuit, &window, &TfrmTarimetar::sessionEnding);

  // The tray icon is shown before the window's start-up display.
  window.showTrayIcon();
  window.showAtStart();
  return QApplication::exec();
}

}  // namespace tarimetar
