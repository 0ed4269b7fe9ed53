// The main window's commands that open the options, the consumption window,
// the connect dialog and the statistics viewer.
#include <QDialog>

#include "gui/counter/counter_dialogs.h"
#include "gui/counter/main_window.h"

namespace tarimetar {

void TfrmTarimetar::attachDialogs(DialogServices services) {
  dialogs_ = std::make_unique<CounterDialogs>(
      session_, std::move(services), this, [this] { showAbout(); },
      OptionsWindowHooks{[this] { applyLanguage(); }, [this] { openHelp(); }});
}

// Detection cancels the dialog while it is open.
void TfrmTarimetar::showOptions() {
  if (!dialogs_) return;
  dialogs_->ShowOptions();
  optionsDialog_ = dialogs_->OptionsDialog();
}

void TfrmTarimetar::showConnectDialog() {
  if (dialogs_) dialogs_->ShowConnect();
}

void TfrmTarimetar::showConsumptionInfo() {
  if (dialogs_) dialogs_->ShowConsumption();
}

void TfrmTarimetar::startStatistics() {
  if (dialogs_) dialogs_->StartStatistics();
}

}  // namespace tarimetar
