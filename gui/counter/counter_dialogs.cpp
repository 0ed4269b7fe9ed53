#include "gui/counter/counter_dialogs.h"

#include <QScreen>

#include "app/counter_session.h"
#include "gui/connect/connect_window.h"
#include "gui/counter/web_page.h"
#include "gui/info/info_window.h"
#include "gui/info/report_locale.h"
#include "gui/info/statistics_form.h"

namespace tarimetar {

namespace {

// Shown without blocking the caller, but modal to the whole program, and
// centred on the screen rather than over the small main window (which may
// be hidden in the notification area).
void ShowModal(QDialog& dialog) {
  if (dialog.isVisible()) return;
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  if (const QScreen* screen = dialog.screen()) {
    dialog.move(screen->availableGeometry().center() - dialog.frameGeometry().center() +
                dialog.pos());
  }
  dialog.raise();
  dialog.activateWindow();
}

}  // namespace

CounterDialogs::CounterDialogs(CounterSession& session, DialogServices services, QWidget* parent,
                               std::function<void()> showAbout)
    : session_(session),
      services_(std::move(services)),
      parent_(parent),
      webAddress_(WebPageTarget(BuiltWebPageChoice(services_.programDir), services_.shell)),
      consumption_({session.texts(), session.messages(), session.store(), services_.launcher,
                    services_.shell, services_.clock},
                   {services_.dataDir, services_.programDir}, SystemReportFormat()),
      connect_({session.texts(), session.messages(), session.store(), services_.dialup,
                services_.launcher}) {
  info_ = std::make_unique<TfrmInfo>(
      InfoWindowServices{consumption_, session.texts(), services_.shell, webAddress_,
                         std::move(showAbout)},
      parent);
  internet_ = std::make_unique<TfrmInternet>(
      ConnectWindowServices{connect_, [this] { return session_.associations().EntryNames(); },
                            [this] { return session_.flags().counting; }},
      parent);
}

CounterDialogs::~CounterDialogs() = default;

void CounterDialogs::ShowConsumption() { ShowModal(*info_); }
void CounterDialogs::ShowConnect() { ShowModal(*internet_); }

void CounterDialogs::StartStatistics() {
  if (statistika_) return;
  if (consumption_.StartStatistics() != StatisticsStart::NotInstalled) return;
  // The form deletes itself when closed.
  statistika_ = new TfrmStatistika(session_.texts(), services_.shell, webAddress_, parent_);
  ShowModal(*statistika_);
}

void CounterDialogs::ApplyLanguage() {
  info_->ApplyLanguage();
  internet_->ApplyLanguage();
}

}  // namespace tarimetar
