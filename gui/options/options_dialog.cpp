/*
 * Builds the options dialog's six tabs and button row and sends each user action to the
 * OptionsEditor in OptionsDialogServices. Each show by the program restarts the editor's working
 * copy, refills the languages, renders every tab and starts a 500 ms poll that enables or disables
 * the controls tied to counting. Closing the dialog stops the poll. Prihvati validates, commits
 * and saves, and the dialog stays open if any step fails.
 */
#include "gui/options/options_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/options/language_tab.h"
#include "app/options/options_editor.h"
#include "domain/ports/text_source.h"
#include "gui/options/dialog_hooks.h"

namespace tarimetar {
namespace {

constexpr int kCountingPollMs = 500;

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TfrmOpcije::TfrmOpcije(OptionsDialogServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("frmOpcije"));
  // Fixed size, a title and no window menu or close box: Prihvati, Odbaci or
  // Escape close it.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral("Opcije"));
  CreateControls();
  // Counting may end (or begin) while the dialog is open.
  countingWatch_ = new QTimer(this);
  countingWatch_->setInterval(kCountingPollMs);
  connect(countingWatch_, &QTimer::timeout, this, &TfrmOpcije::RenderCountingState);
  // finished fires on accept and reject alike, so the poll stops whichever way the dialog ends.
  connect(this, &QDialog::finished, countingWatch_, &QTimer::stop);
  // The language list is read when the dialog shows, not when the program
  // starts and builds it.
  ApplyLanguage();
}

void TfrmOpcije::CreateControls() {
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("PageControl1"));
  tabs_->addTab(CreateOptionsTab(), QStringLiteral("Opcije"));
  tabs_->addTab(CreateTariffTab(), QStringLiteral("Trajanja Impulsa"));
  tabs_->addTab(CreateTypesTab(), QStringLiteral("Vrste veza"));
  tabs_->addTab(CreateStartTab(), QStringLiteral("Pokreni"));
  tabs_->addTab(CreateSoundTab(), QStringLiteral("Zvuk"));
  tabs_->addTab(CreateLanguageTab(), QStringLiteral("Jezik"));
  // Tab indexes map to OptionsTab by position, so the addTab order above must follow that enum's
  // order.
  connect(tabs_, &QTabWidget::currentChanged, this,
          [this](int index) { services_.editor.SetTab(static_cast<OptionsTab>(index)); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(CreateButtons());
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* TfrmOpcije::CreateButtons() {
  auto* row = new QWidget(this);
  auto* accept = new QPushButton(QStringLiteral("Prihvati"), row);
  accept->setObjectName(QStringLiteral("btnPrihvati"));
  // No button is auto-default, so Enter in an edit box presses no button.
  accept->setAutoDefault(false);
  connect(accept, &QPushButton::clicked, this, &TfrmOpcije::btnPrihvatiClick);
  auto* cancel = new QPushButton(QStringLiteral("Odbaci"), row);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* help = new QPushButton(QStringLiteral("Pomoć"), row);
  help->setObjectName(QStringLiteral("btnOpcijeHelp"));
  help->setAutoDefault(false);
  connect(help, &QPushButton::clicked, this, [this] {
    if (services_.openHelp) services_.openHelp();
  });
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addStretch(1);
  layout->addWidget(accept);
  layout->addWidget(cancel);
  layout->addWidget(help);
  return row;
}

void TfrmOpcije::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, such as restoring the window from
  // minimized. Only a show by the program resets the working copies.
  if (!event->spontaneous()) FormShow();
}

// The working copies are made again at every showing; the language list is
// read again (which stores its directory).
void TfrmOpcije::FormShow() {
  services_.editor.Show();
  services_.languages.Fill();
  RenderLanguages();
  Render();
  // Set to the opposite of the real state, so the next call applies the enabling or disabling
  // exactly once.
  countingShown_ = !(services_.counting && services_.counting());
  RenderCountingState();
  countingWatch_->start();
  // Render has already selected the editor's remembered tab. This then moves to the first tab, and
  // if the index changes, currentChanged also passes tab 0 to the editor.
  tabs_->setCurrentIndex(0);
}

void TfrmOpcije::Render() {
  RenderOptionsTab();
  RenderTariff();
  RenderTypeLists();
  RenderStartTab();
  RenderSoundTab();
  tabs_->setCurrentIndex(static_cast<int>(services_.editor.Tab()));
}

// While a connection is counted, detection, the association list, the alarm
// amount and the set-up allowance cannot be changed.
void TfrmOpcije::RenderCountingState() {
  const bool counting = services_.counting && services_.counting();
  // While the state is unchanged nothing is touched, so enabling is rewritten only on a change.
  if (counting == countingShown_) return;
  countingShown_ = counting;
  for (const char* name : {"chkDetect", "chkDetectProzor", "tabAuto", "edtAlarm", "edtDuzina",
                           "lblPotr", "lblDuzina", "lblSec"}) {
    if (auto* widget = findChild<QWidget*>(QString::fromLatin1(name))) {
      widget->setEnabled(!counting);
    }
  }
}

void TfrmOpcije::btnPrihvatiClick() {
  // A box being edited hands its text over first.
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  if (!services_.editor.Validate()) {
    // A failed validation re-renders every tab, including the tab the editor selects, and keeps
    // the dialog open.
    Render();
    return;
  }
  services_.editor.Commit();
  // A missing save callback counts as success.
  if (services_.save && !services_.save()) return;
  accept();
}

void TfrmOpcije::cbVrstaChange(int index) {
  services_.editor.ShowType(index);
  RenderTariff();
}

void TfrmOpcije::btnDodajClick() {
  const QString name =
      AskText(this, Text("IDS_OPTIONS_ENTER_CONNECTION", QStringLiteral("Unos nove veze")),
              Text("IDS_OPTIONS_ENTER_CONNECTION_NAME", QStringLiteral("Upiši ime nove veze")));
  // AddType judges the typed name, including the empty one a cancelled prompt gives. False means
  // nothing changed, so nothing is redrawn.
  if (!services_.editor.AddType(name.toStdString())) return;
  RenderTariff();
  RenderTypeLists();
}

void TfrmOpcije::btnBrisiClick() {
  if (!services_.editor.DeleteShownType()) return;
  RenderTariff();
  RenderTypeLists();
}

QString TfrmOpcije::Text(const char* key, const QString& builtin) const {
  // The built-in text goes to GetLangText as UTF-8, and the answer comes back as UTF-8.
  return FromUtf8(services_.texts.GetLangText(key, builtin.toStdString()));
}

}  // namespace tarimetar
