// The main window's menus: the main menu, the tray menu and the pop-up menu
// of the IP address line, with their object names, captions and shortcuts.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "gui/counter/main_window.h"
#include "gui/counter/two_panel_bar.h"
#include "gui/counter/view_lines.h"

namespace tarimetar {

namespace {

// One entry of a menu: an item, or a separator when name is null.
struct ItemSpec {
  const char* name;
  const char* caption;
  const char* shortcut = nullptr;
  bool checkable = false;
};

constexpr ItemSpec kSeparator{nullptr, nullptr};

QMenu* NewMenu(const char* name, const char* caption, QWidget* parent) {
  auto* menu = new QMenu(QString::fromUtf8(caption), parent);
  menu->setObjectName(QString::fromLatin1(name));
  return menu;
}

}  // namespace

QAction* TfrmTarimetar::newAction(const char* name, const QString& caption, QObject* parent) {
  auto* action = new QAction(caption, parent);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

void TfrmTarimetar::createMainMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  const auto fill = [this](QMenu* menu, std::initializer_list<ItemSpec> items) {
    for (const ItemSpec& item : items) {
      if (!item.name) {
        menu->addSeparator();
        continue;
      }
      QAction* action = newAction(item.name, QString::fromUtf8(item.caption), menu);
      if (item.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
      action->setCheckable(item.checkable);
      menu->addAction(action);
    }
  };

  QMenu* options = NewMenu("menOpcije", "&Opcije", bar);
  fill(options, {{"menPokreniOpcije", "&Opcije..."},
                 {"menSpojiSe", "&Spoji se na Internet..."},
                 {"menDisconnect", "Prekini vezu"},
                 {"menDisconnectImpulse", "Prekini vezu na kraju impulsa", nullptr, true},
                 kSeparator,
                 {"menIzlaz", "&Izlaz iz programa"}});
  bar->addMenu(options);
  bar->addAction(newAction("menVeza", QStringLiteral("&Veza"), bar));

  QMenu* info = NewMenu("menInfo", "&Info", bar);
  fill(info, {{"menInfoCost", "&Informacije o potrošnji..."},
              {"menStatistika", "&Statistika..."},
              kSeparator,
              {"menStatusCost", "Potrošnja", "Ctrl+F1", true},
              {"menStatusConnection", "Vrsta veze", "Ctrl+F2", true},
              {"menStatusAverage", "Brzina prijenosa", "Ctrl+F3", true},
              {"menStatusTotal", "Ukupan prijenos", "Ctrl+F4", true},
              {"menIP", "IP i brzina veze", "Ctrl+F5", true},
              kSeparator,
              {"menGrafTransfer", "Grafički prikaz prijenosa", nullptr, true}});
  bar->addMenu(info);

  QAction* start = newAction("menStart", QStringLiteral("Start"), bar);
  start->setEnabled(false);
  bar->addAction(start);

  QMenu* help = NewMenu("menUpitnik", "&Pomoć", bar);
  fill(help, {{"menHelp", "Pomoć", "F1"},
              {"menWebPage", "Web stranica Tarimetar"},
              kSeparator,
              {"menAbout", "&O programu..."}});
  bar->addMenu(help);
}

void TfrmTarimetar::createTrayMenu() {
  trayMenu_ = NewMenu("popSystemTray", "", this);
  const std::initializer_list<ItemSpec> items{
      {"popOtvori", "Otvori glavni prozor"},
      kSeparator,
      {"popInternet", "Spoji se na internet..."},
      {"popDisconnect", "Prekini vezu"},
      {"popDisconnectImpulse", "Prekini vezu na kraju impulsa", nullptr, true},
      kSeparator,
      {"popOpcije", "Opcije"},
      {"popVrstaVeze", "Vrsta veze"},
      {"popInfo", "Informacije o potrošnji"},
      {"popStatistika", "Statistika"},
      {"popStart", "Start"},
      {"popPomoc", "Pomoć"},
      kSeparator,
      {"popAbout", "O programu"},
      kSeparator,
      {"popZatvori", "Izlaz iz programa"}};
  for (const ItemSpec& item : items) {
    if (!item.name) {
      trayMenu_->addSeparator();
      continue;
    }
    QAction* action = newAction(item.name, QString::fromUtf8(item.caption), trayMenu_);
    action->setCheckable(item.checkable);
    trayMenu_->addAction(action);
  }
  tray_->setContextMenu(trayMenu_);
}

void TfrmTarimetar::createCopyIpMenu() {
  QMenu* menu = NewMenu("PopupMenuCopyIP", "", this);
  menu->addAction(newAction("popIPCopyIP", QStringLiteral("Copy"), menu));
  auto* info = findChild<TwoPanelBar*>(QStringLiteral("StatusBarInfo"));
  info->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(info, &QWidget::customContextMenuRequested, menu,
          [menu, info](const QPoint& at) { menu->popup(info->mapToGlobal(at)); });
}

void TfrmTarimetar::connectTwin(const char* menuItem, const char* trayItem,
                                void (TfrmTarimetar::*slot)()) {
  for (const char* name : {menuItem, trayItem}) {
    if (!name) continue;
    auto* action = findChild<QAction*>(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, slot);
  }
}

void TfrmTarimetar::connectCommands() {
  connectTwin(nullptr, "popOtvori", &TfrmTarimetar::openMainWindow);
  connectTwin("menPokreniOpcije", "popOpcije", &TfrmTarimetar::showOptions);
  connectTwin("menSpojiSe", "popInternet", &TfrmTarimetar::showConnectDialog);
  connectTwin("menDisconnect", "popDisconnect", &TfrmTarimetar::hangUp);
  connectTwin("menDisconnectImpulse", "popDisconnectImpulse",
              &TfrmTarimetar::toggleDisconnectAtImpulseEnd);
  connectTwin("menIzlaz", "popZatvori", &TfrmTarimetar::exitProgram);
  connectTwin("menVeza", "popVrstaVeze", &TfrmTarimetar::nextConnectionType);
  connectTwin("menInfoCost", "popInfo", &TfrmTarimetar::showConsumptionInfo);
  connectTwin("menStatistika", "popStatistika", &TfrmTarimetar::startStatistics);
  connectTwin("menStart", "popStart", &TfrmTarimetar::startStop);
  connectTwin("menHelp", "popPomoc", &TfrmTarimetar::openHelp);
  connectTwin("menWebPage", nullptr, &TfrmTarimetar::openWebPage);
  connectTwin("menAbout", "popAbout", &TfrmTarimetar::showAbout);
  connectTwin("popIPCopyIP", nullptr, &TfrmTarimetar::copyIpAddress);
  for (const ViewLine& line : ViewLines()) {
    auto* item = findChild<QAction*>(QString::fromLatin1(line.menuItem));
    connect(item, &QAction::toggled, this, &TfrmTarimetar::layoutDisplayLines);
  }
  connect(findChild<QAction*>(QStringLiteral("menGrafTransfer")), &QAction::toggled, this,
          &TfrmTarimetar::showGauges);
}

}  // namespace tarimetar
