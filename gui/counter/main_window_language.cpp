// The main window's texts in the selected language: menu captions, the
// product name, the idle texts and the font of the status line and the
// display lines.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <array>

#include "app/counter_session.h"
#include "gui/counter/counter_dialogs.h"
#include "gui/counter/main_window.h"
#include "gui/counter/qt_ports.h"
#include "gui/counter/view_lines.h"
#include "gui/widgets/font_family.h"
#include "platform/linux/language_library.h"

namespace tarimetar {

namespace {

// A language key and the menu items whose caption it sets; the tray shows
// the menu bar's actions, except for its own entries.
struct CaptionKey {
  const char* key;
  std::array<const char*, 2> items;
};

constexpr CaptionKey kCaptionKeys[] = {
    {"IDS_MENU_OPTIONS", {"menOpcije", "popOpcije"}},
    {"IDS_MENU_OPTIONS_OPTIONS", {"menPokreniOpcije", nullptr}},
    {"IDS_MENU_OPTIONS_CONNECT", {"menSpojiSe", nullptr}},
    {"IDS_MENU_OPTIONS_DISCONNECT", {"menDisconnect", nullptr}},
    {"IDS_MENU_OPTIONS_DISCONNECT_END", {"menDisconnectImpulse", nullptr}},
    {"IDS_MENU_OPTIONS_EXIT", {"menIzlaz", nullptr}},
    {"IDS_MENU_CONNECTION", {"menVeza", nullptr}},
    {"IDS_MENU_INFO", {"menInfo", nullptr}},
    {"IDS_MENU_INFO_COST", {"menInfoCost", nullptr}},
    {"IDS_MENU_INFO_STAT", {"menStatistika", nullptr}},
    {"IDS_MENU_INFO_STAT_COST", {"menStatusCost", nullptr}},
    {"IDS_MENU_INFO_STAT_CONN", {"menStatusConnection", nullptr}},
    {"IDS_MENU_INFO_STAT_AVERAGE", {"menStatusAverage", nullptr}},
    {"IDS_MENU_INFO_STAT_TOTAL", {"menStatusTotal", nullptr}},
    {"IDS_MENU_INFO_STAT_IP", {"menIP", nullptr}},
    {"IDS_MENU_INFO_GRAPH_AVERAGE", {"menGrafTransfer", nullptr}},
    {"IDS_MENU_START", {"menStart", nullptr}},
    {"IDS_MENU_HELP", {"menUpitnik", nullptr}},
    {"IDS_MENU_HELP_HELP", {"menHelp", nullptr}},
    {"IDS_MENU_HELP_HOMEPAGE", {"menWebPage", nullptr}},
    {"IDS_MENU_HELP_ABOUT", {"menAbout", nullptr}},
    {"IDS_SYSTEMTRAY_OPEN", {"popOtvori", nullptr}},
};

QString CaptionOf(QObject* item) {
  if (auto* menu = qobject_cast<QMenu*>(item)) return menu->title();
  if (auto* action = qobject_cast<QAction*>(item)) return action->text();
  return {};
}

void SetCaptionOf(QObject* item, const QString& caption) {
  if (auto* menu = qobject_cast<QMenu*>(item)) {
    menu->setTitle(caption);
  } else if (auto* action = qobject_cast<QAction*>(item)) {
    action->setText(caption);
  }
}

}  // namespace

void TfrmTarimetar::applyLanguage() {
  applyMainWindowLanguage();
  helpFileName_ = ToQString(LangHelpFile(session_.texts()));
  if (dialogs_) dialogs_->ApplyLanguage();
}

// A key the language lacks keeps the caption already shown.
void TfrmTarimetar::applyMainWindowLanguage() {
  const TextSource& texts = session_.texts();
  for (const CaptionKey& entry : kCaptionKeys) {
    for (const char* name : entry.items) {
      if (name == nullptr) continue;
      QObject* item = findChild<QObject*>(QString::fromLatin1(name));
      if (item == nullptr) continue;
      const std::string current = CaptionOf(item).toStdString();
      SetCaptionOf(item, ToQString(texts.GetLangText(entry.key, current)));
    }
  }
  // A manual count in progress keeps offering Stop; the type's name comes
  // back with the next choice of type.
  const CounterFlags& running = flags();
  const bool manualCount = running.counting && running.manualMode;
  session_.view().SetCaption(
      Command::Start, manualCount ? texts.GetLangText("IDS_MENU_START_STOP", "Stop")
                                  : CaptionOf(findChild<QAction*>("menStart")).toStdString());
  session_.view().SetCaption(Command::ConnectionType,
                             texts.GetLangText("IDS_POP_CONN_TYPE", "Vrsta veze"));
  // The loop above rewrote the items' captions; a command whose state did not
  // change is not published again, so its caption is put back here.
  renderCommands(session_.view().State());

  session_.ShowProductName();
  session_.ShowIdleTexts();
  applyFontName(ToQString(LangFontName(texts)));
}

void TfrmTarimetar::applyFontName(const QString& family) {
  std::vector<QWidget*> widgets{findChild<QLineEdit*>(QStringLiteral("edtStatus"))};
  for (const ViewLine& line : ViewLines()) {
    widgets.push_back(findChild<QWidget*>(QString::fromLatin1(line.line)));
  }
  for (QWidget* widget : widgets) SetFontFamily(*widget, family);
}

}  // namespace tarimetar
