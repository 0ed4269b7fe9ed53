#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "app/connect/connect_view_model.h"
#include "app/consumption/consumption_view_model.h"

class QDialog;
class QWidget;

namespace tarimetar {

class AssociationEditor;
class CounterSession;
class LanguageLibrary;
class LanguageTab;
class LibraryCatalog;
class OptionsEditor;
class TfrmInfo;
class TfrmInternet;
class TfrmOpcije;

// A counter without the system's dial-up networking (tests over fakes):
// nothing is active and nothing can be dialed.
class NoDialupNetworking final : public DialupConnections {
 public:
  std::optional<std::vector<DialupConnection>> Enumerate() override { return std::nullopt; }
  std::optional<int> State(DialupHandle) override { return std::nullopt; }
  std::optional<std::vector<DialupLink>> Links(DialupHandle) override { return std::nullopt; }
  bool HangUp(DialupHandle) override { return false; }
  std::string IpAddress(DialupHandle) override { return {}; }
  bool Dial(const std::string&) override { return false; }
};

// What the consumption and connect windows use beyond the session.
struct DialogServices {
  ProcessLauncher& launcher;
  DialupConnections& dialup;  // dials the connect dialog's entry
  const Clock& clock;
  Shell& shell;
  std::string dataDir;     // the connection log's directory
  std::string programDir;  // with a trailing '/'
  // The options dialog's language list and system entries; none in tests
  // over fakes.
  LanguageLibrary* language = nullptr;
  DialupEntries* entries = nullptr;
};

// What the options dialog asks of the main window.
struct OptionsWindowHooks {
  std::function<void()> applyLanguage;
  std::function<void()> openHelp;
};

// The counter's consumption window and connect dialog, created once and
// reused (the connect dialog keeps its ticked programs between showings),
// and the start of the statistics viewer.
class CounterDialogs {
 public:
  CounterDialogs(CounterSession& session, DialogServices services, QWidget* parent,
                 std::function<void()> showAbout, OptionsWindowHooks optionsHooks = {});
  ~CounterDialogs();
  CounterDialogs(const CounterDialogs&) = delete;
  CounterDialogs& operator=(const CounterDialogs&) = delete;

  // Each window is modal; a request while it is open is ignored.
  void ShowConsumption();
  void ShowConnect();
  // The options dialog; whenever it closes the settings are loaded again,
  // so the running state is what is stored.
  void ShowOptions();
  QDialog* OptionsDialog() const;
  // The viewer when installed, else the form telling where to get it.
  void StartStatistics();
  void ApplyLanguage();

 private:
  void CreateOptions(OptionsWindowHooks hooks);
  bool SaveOptions();

  CounterSession& session_;
  DialogServices services_;
  QWidget* parent_;
  std::string webAddress_;
  ConsumptionViewModel consumption_;
  ConnectViewModel connect_;
  std::unique_ptr<TfrmInfo> info_;
  std::unique_ptr<TfrmInternet> internet_;
  std::unique_ptr<DialupEntries> noEntries_;
  std::unique_ptr<LibraryCatalog> catalog_;
  std::unique_ptr<OptionsEditor> optionsEditor_;
  std::unique_ptr<LanguageTab> languageTab_;
  std::unique_ptr<AssociationEditor> associationEditor_;
  std::unique_ptr<TfrmOpcije> options_;
  QPointer<QDialog> statistika_;
};

}  // namespace tarimetar
