#pragma once

#include <QTimer>
#include <memory>
#include <string>

#include "app/counter_session.h"
#include "gui/counter/counter_dialogs.h"
#include "gui/info/qt_process_launcher.h"
#include "gui/counter/qt_ports.h"

namespace tarimetar {

class LanguageLibrary;
class StatisticsLibraryBinding;
class TfrmTarimetar;

// The services the counter uses but does not make itself; the program
// passes the real ones, tests pass fakes (a fake clock above all).
struct CounterServices {
  SessionServices session;
  Shell& shell;
  // Loaded before any text and bound once the session exists, released
  // when the program goes. The program passes its libraries; tests over
  // fakes may leave them out.
  LanguageLibrary* language = nullptr;
  StatisticsLibraryBinding* statisticsBinding = nullptr;
  // Starts the statistics viewer and the connect dialog's programs; the
  // program's own QProcess launcher when not given.
  ProcessLauncher* launcher = nullptr;
};

// The counter put together once: the Qt adapters, the session over the
// services and the main window showing it.
class CounterProgram {
 public:
  explicit CounterProgram(CounterServices services);
  ~CounterProgram();
  CounterProgram(const CounterProgram&) = delete;
  CounterProgram& operator=(const CounterProgram&) = delete;

  CounterSession& session() { return *session_; }
  TfrmTarimetar& window() { return *window_; }

 private:
  CounterServices services_;
  QtScheduler scheduler_;
  QtMessages messages_;
  QtProcessLauncher processLauncher_;
  NoDialupNetworking noDialup_;
  std::unique_ptr<CounterSession> session_;
  std::unique_ptr<TfrmTarimetar> window_;
};

}  // namespace tarimetar
