/*
 * Builds the counter's dialogs once, over a session, and shows them on request. The constructor
 * makes the consumption and connect view models from the session's ports and the given services,
 * and wraps them in the info and connect windows. It then builds the options dialog over its
 * editor, language tab and association editor. Each Show call goes through ShowModal. The options
 * dialog saves through SaveOptions and, after it finishes, settings are loaded again when the
 * session has a loader.
 */
#include "gui/counter/counter_dialogs.h"

#include <QScreen>

#include "app/counter_session.h"
#include "app/options/language_tab.h"
#include "app/options/options_editor.h"
#include "domain/dialup/association_editor.h"
#include "gui/connect/connect_window.h"
#include "gui/counter/web_page.h"
#include "gui/info/info_window.h"
#include "gui/info/report_locale.h"
#include "gui/info/statistics_form.h"
#include "gui/options/library_catalog.h"
#include "gui/options/options_dialog.h"

namespace tarimetar {

namespace {

// Shown without blocking the caller, but modal to the whole program, and
// centred on the screen rather than over the small main window (which may
// be hidden in the notification area).
void ShowModal(QDialog& dialog) {
  // A dialog that is already visible is left as it is, so a second request neither shows it again
  // nor moves it.
  if (dialog.isVisible()) return;
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  if (const QScreen* screen = dialog.screen()) {
    // The offset between the screen's centre and the frame's centre is added to pos(). For
    // example, screen centre (960,540), frame centre (300,200) and pos (150,100) give (810,440).
    dialog.move(screen->availableGeometry().center() - dialog.frameGeometry().center() +
                dialog.pos());
  }
  dialog.raise();
  dialog.activateWindow();
}

// A counter without the system's dial-up networking has no entries.
class NoDialupEntries final : public DialupEntries {
 public:
  std::vector<std::string> EnumerateEntries() override { return {}; }
  EntryPropertiesResult Properties(const std::string&) override { return {}; }
};

}  // namespace

// Members are initialised in declaration order, so services_ is filled before the web address and
// both view models read from it; the services parameter has already been moved from by then.
CounterDialogs::CounterDialogs(CounterSession& session, DialogServices services, QWidget* parent,
                               std::function<void()> showAbout, OptionsWindowHooks optionsHooks)
    : session_(session),
      services_(std::move(services)),
      parent_(parent),
      webAddress_(WebPageTarget(BuiltWebPageChoice(services_.programDir), services_.shell)),
      consumption_({session.texts(), session.messages(), session.store(), services_.launcher,
                    services_.shell, services_.clock},
                   {services_.dataDir, services_.programDir}, SystemReportFormat()),
      connect_({session.texts(), session.messages(), session.store(), services_.dialup,
                services_.launcher}) {
  consumption_.SetTariff(&session.tariff());
  info_ = std::make_unique<TfrmInfo>(
      InfoWindowServices{consumption_, session.texts(), services_.shell, webAddress_,
                         std::move(showAbout)},
      parent);
  // The entry names and the counting flag are passed as lambdas, so they are read each time the
  // window needs them rather than once at creation.
  internet_ = std::make_unique<TfrmInternet>(
      ConnectWindowServices{connect_, [this] { return session_.associations().EntryNames(); },
                            [this] { return session_.flags().counting; }},
      parent);
  CreateOptions(std::move(optionsHooks));
}

void CounterDialogs::CreateOptions(OptionsWindowHooks hooks) {
  // Always made, so the association editor has an entries object to refer to when no system
  // entries were given.
  noEntries_ = std::make_unique<NoDialupEntries>();
  // Without a language library catalog_ stays null, and the language tab gets a null catalog.
  if (services_.language) catalog_ = std::make_unique<LibraryCatalog>(*services_.language, session_.store());
  optionsEditor_ = std::make_unique<OptionsEditor>(
      session_.options(), session_.tariff(),
      OptionsEditorPorts{session_.texts(), session_.messages(), session_.sound()});
  languageTab_ = std::make_unique<LanguageTab>(catalog_.get(), services_.programDir + "Lng/");
  associationEditor_ = std::make_unique<AssociationEditor>(
      session_.associations(), services_.entries ? *services_.entries : *noEntries_,
      session_.view());
  options_ = std::make_unique<TfrmOpcije>(
      OptionsDialogServices{*optionsEditor_, *languageTab_, *associationEditor_,
                            session_.associations(), session_.texts(),
                            [this] { return session_.flags().counting; },
                            [this] { return SaveOptions(); }, std::move(hooks.applyLanguage),
                            std::move(hooks.openHelp)},
      parent_);
  // finished is emitted on accept and on reject alike, so cancelled edits are also replaced by the
  // stored settings.
  QObject::connect(options_.get(), &QDialog::finished, options_.get(), [this] {
    if (SettingsLoader* loader = session_.settingsLoader()) loader->LoadSettings();
  });
}

// A read-only tariff file saves nothing: the user is told and the dialog
// stays open, rather than closing as if the changes were kept. A tariff file
// that cannot be written was reported by the writer.
bool CounterDialogs::SaveOptions() {
  SettingsLoader* loader = session_.settingsLoader();
  // With no loader there is nothing to save, and true lets the dialog close.
  if (loader == nullptr) return true;
  switch (loader->SaveSettings()) {
    case SaveOutcome::Saved:
      return true;
    case SaveOutcome::ReadOnly:
      session_.messages().Information(
          session_.texts().GetLangText(
              "IDS_OPTIONS_READ_ONLY",
              "Postavke nisu spremljene: datoteka tarifa je samo za čitanje.") +
          "\n" + loader->TariffFile());
      return false;
    case SaveOutcome::TariffFailed:
      return false;
  }
  // Reached only for an outcome outside the three listed.
  return false;
}

// Defined here rather than in the header, where the forward-declared window and editor types are
// complete, as the unique_ptr members need them to delete their objects.
CounterDialogs::~CounterDialogs() = default;

void CounterDialogs::ShowConsumption() { ShowModal(*info_); }
void CounterDialogs::ShowConnect() { ShowModal(*internet_); }
void CounterDialogs::ShowOptions() { ShowModal(*options_); }
QDialog* CounterDialogs::OptionsDialog() const { return options_.get(); }

void CounterDialogs::StartStatistics() {
  // The QPointer turns null once the form deletes itself, so a later request can make a new form;
  // while one exists, requests do nothing.
  if (statistika_) return;
  // Only NotInstalled leads to the form; every other outcome returns without it.
  if (consumption_.StartStatistics() != StatisticsStart::NotInstalled) return;
  // The form deletes itself when closed.
  statistika_ = new TfrmStatistika(session_.texts(), services_.shell, webAddress_, parent_);
  ShowModal(*statistika_);
}

void CounterDialogs::ApplyLanguage() {
  info_->ApplyLanguage();
  internet_->ApplyLanguage();
  options_->ApplyLanguage();
}

}  // namespace tarimetar
