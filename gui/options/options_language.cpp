// The options dialog's captions in the selected language. A key the
// language lacks keeps the caption already shown.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>

#include "domain/ports/text_source.h"
#include "gui/options/options_dialog.h"
#include "gui/widgets/font_family.h"
#include "platform/linux/language_library.h"

namespace tarimetar {
namespace {

// Pairs a text key with the object name of the control whose caption it sets. One key may serve
// several controls, as with the two length headings and the seven browse buttons.
struct CaptionKey {
  const char* key;
  const char* control;
};

// Each control is looked up by object name on every call, so one that was never created is
// skipped. The order only decides the order of the lookups.
constexpr CaptionKey kCaptions[] = {
    {"IDS_OPTIONS_BUTTON_OK", "btnPrihvati"},
    {"IDS_OPTIONS_BUTTON_CANCEL", "btnCancel"},
    {"IDS_OPTIONS_BUTTON_HELP", "btnOpcijeHelp"},
    {"IDS_OPTIONS_POSITION", "chkProzor"},
    {"IDS_OPTIONS_TAPI", "chkDetect"},
    {"IDS_OPTIONS_DIALUP", "chkDetectProzor"},
    {"IDS_OPTIONS_AUTODETECT", "chkDetectVrsta"},
    {"IDS_OPTIONS_AUTOSAVE", "chkDatoteka"},
    {"IDS_OPTIONS_NOTIFY1", "chkAlarm"},
    {"IDS_OPTIONS_NOTIFY2", "lblPotr"},
    {"IDS_OPTIONS_BUDGET", "lblMonthlyBudget"},
    {"IDS_OPTIONS_BUDGET_OFF", "lblMonthlyBudgetOff"},
    {"IDS_OPTIONS_LENGTH", "lblDuzina"},
    {"IDS_OPTIONS_SECONDS", "lblSec"},
    {"IDS_OPTIONS_IMPULSE_COST1", "lblCijena"},
    {"IDS_OPTIONS_IMPULSE_COST2", "lblCost2"},
    {"IDS_OPTIONS_SYSTRAY", "chkSystemTray"},
    {"IDS_OPTIONS_AUTOSTART", "chkRunStartup"},
    {"IDS_OPTIONS_SPLASH", "chkSplash"},
    {"IDS_OPTIONS_CAPTION_COST", "chkSetCaptions"},
    {"IDS_OPTIONS_ONTOP", "chkAlwaysOnTop"},
    {"IDS_OPTIONS_TRANSPARENCY", "lblTrans"},
    {"IDS_OPTIONS_ADD", "btnDodaj"},
    {"IDS_OPTIONS_DELETE", "btnBrisi"},
    {"IDS_OPTIONS_HEAD_LENGTH", "lblTrajanje1"},
    {"IDS_OPTIONS_HEAD_LENGTH", "lblTrajanje2"},
    {"IDS_OPTIONS_HEAD_PRICE", "lblCijenaHead1"},
    {"IDS_OPTIONS_HEAD_PRICE", "lblCijenaHead2"},
    {"IDS_OPTIONS_TYPES_BOX", "GroupBoxTypes"},
    {"IDS_OPTIONS_CONNECTION_TYPES", "lblTypes"},
    {"IDS_OPTIONS_BUSINESS_DAY", "lblWorkDay"},
    {"IDS_OPTIONS_SUNDAY", "lblWeekend"},
    {"IDS_OPTIONS_TYPE_DELETE", "btnBrisiDetect"},
    {"IDS_OPTIONS_ADD_SYSTEM", "btnDodajSistemske"},
    {"IDS_OPTIONS_LIST_PROGRAMS", "lblListOfPrograms"},
    {"IDS_OPTIONS_BROWSE", "btnOdaberi1"},
    {"IDS_OPTIONS_BROWSE", "btnOdaberi2"},
    {"IDS_OPTIONS_BROWSE", "btnOdaberi3"},
    {"IDS_OPTIONS_BROWSE", "btnOdaberi4"},
    {"IDS_OPTIONS_BROWSE", "btnOdaberi5"},
    {"IDS_OPTIONS_BROWSE", "btnOdaberi6"},
    {"IDS_OPTIONS_BROWSE", "btnOdaberi7"},
    {"IDS_OPTIONS_SOUND_AFTER_CONN", "chkConnectSound"},
    {"IDS_OPTIONS_SOUND_AFTER_DISCON", "chkDisconnectSound"},
    {"IDS_OPTIONS_SOUND_IMPULSE_START", "chkStartImpulse"},
    {"IDS_OPTIONS_SOUND_BEFORE_END1", "chkPartImpulse"},
    {"IDS_OPTIONS_SOUND_BEFORE_END2", "lblPartSeconds"},
    {"IDS_OPTIONS_SOUND_IF_ACTIVE", "lblIfActive"},
    {"IDS_OPTIONS_SOUND_ALARM", "chkAlarmSound"},
    {"IDS_OPTIONS_LANGUAGE_AVAILABLE", "lblAvailable"},
    {"IDS_OPTIONS_LANGUAGE_SET", "btnSetLanguage"},
};

// The tabs in their order, by the key of their caption.
constexpr const char* kTabKeys[] = {"IDS_OPTIONS_TAB_OPTIONS", "IDS_OPTIONS_TAB_IMPULSE",
                                    "IDS_OPTIONS_TAB_TYPES",   "IDS_OPTIONS_START",
                                    "IDS_OPTIONS_SOUND",       "IDS_OPTIONS_LANGUAGE"};

// Group boxes show their caption in the title property, while the labels and buttons here use
// text. Both are read and written through the Qt property system.
const char* CaptionProperty(const QObject* control) {
  return qobject_cast<const QGroupBox*>(control) != nullptr ? "title" : "text";
}

}  // namespace

void TfrmOpcije::ApplyLanguage() {
  ApplyCaptions();
  // Captions go first. Then the font family that LangFontName reads from the texts is applied with
  // SetFontFamily.
  SetFontFamily(*this, QString::fromStdString(LangFontName(services_.texts)));
}

void TfrmOpcije::ApplyCaptions() {
  // For example, once a language has set lblTrans, switching to one without
  // IDS_OPTIONS_TRANSPARENCY leaves that text in place rather than restoring the built-in one.
  const auto translate = [this](const char* key, const QString& current) {
    return QString::fromStdString(services_.texts.GetLangText(key, current.toStdString()));
  };
  for (const CaptionKey& caption : kCaptions) {
    QObject* control = findChild<QObject*>(QString::fromLatin1(caption.control));
    if (control == nullptr) continue;
    const char* property = CaptionProperty(control);
    control->setProperty(property, translate(caption.key, control->property(property).toString()));
  }
  // kTabKeys holds six keys, one per tab added in CreateControls, and is indexed by tab position.
  // A tab added there therefore needs a key here.
  for (int index = 0; index < tabs_->count(); ++index) {
    tabs_->setTabText(index, translate(kTabKeys[index], tabs_->tabText(index)));
  }
  // The window title uses the same key as the first tab's caption.
  setWindowTitle(translate("IDS_OPTIONS_TAB_OPTIONS", windowTitle()));
  // gridLanguages is created by CreateLanguageTab. The heading helper expects header items for
  // columns 0 and 1 to exist.
  auto* grid = findChild<QTableWidget*>(QStringLiteral("gridLanguages"));
  const auto heading = [&](int column, const char* key) {
    // Column 0 holds the language names and column 1 the authors.
    QTableWidgetItem* item = grid->horizontalHeaderItem(column);
    item->setText(translate(key, item->text()));
  };
  heading(0, "IDS_OPTIONS_LANG");
  heading(1, "IDS_OPTIONS_AUTHOR");
}

}  // namespace tarimetar
