// The main window's menus: the main menu, the tray menu and the pop-up menu
// of the IP address line, with their object names, captions and shortcuts.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "gui/counter/main_window.h"
#include "gui/counter/view_lines.h"

namespace tarimetar {

namespace {

// One entry of a menu: an item, or a separator when name is null.
struct ItemSpec {
  // Object name: findChild, action() and the language table look items up by it, so renaming an
  // item means changing it in every one of those places.
  const char* name;
  // The caption is UTF-8 and is shown until applyMainWindowLanguage finds a text for the item.
  const char* caption;
  const char* shortcut = nullptr;
  bool checkable = false;
};

// fill checks only name, so a null name alone makes a separator.
constexpr ItemSpec kSeparator{nullptr, nullptr};

QMenu* NewMenu(const char* name, const char* caption, QWidget* parent) {
  auto* menu = new QMenu(QString::fromUtf8(caption), parent);
  // The name lets findChild reach the menu, as renderCommands does for "menOpcije" and the
  // language code for its title.
  menu->setObjectName(QString::fromLatin1(name));
  return menu;
}

}  // namespace

// The parent owns the action; with the menus under the window, findChild from the window reaches
// it.
QAction* TfrmTarimetar::newAction(const char* name, const QString& caption, QObject* parent) {
  auto* action = new QAction(caption, parent);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

void TfrmTarimetar::createMainMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  // Shortcuts are given as portable text, such as "Ctrl+F1".
  const auto fill = [this](QMenu* menu, std::initializer_list<ItemSpec> items) {
    for (const ItemSpec& item : items) {
      if (!item.name) {
        menu->addSeparator();
        continue;
      }
      QAction* action = newAction(item.name, QString::fromUtf8(item.caption), menu);
      if (item.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
      // renderCommands sets the checked state only on checkable items, and only checkable items
      // emit the toggled signal that connectCommands uses for the display lines and the graph.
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
  // menVeza is a bare action on the bar, not a menu: clicking it moves to the next connection
  // type, and renderCommands leaves its caption alone.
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
  // Start stays disabled until renderCommands applies the command's state.
  start->setEnabled(false);
  bar->addAction(start);

  QMenu* help = NewMenu("menUpitnik", "&Pomoć", bar);
  fill(help, {{"menHelp", "Pomoć", "F1"},
              {"menWebPage", "Web stranica Tarimetar"},
              kSeparator,
              {"menAbout", "&O programu..."}});
  bar->addMenu(help);
}

// The tray menu shows the menu bar's actions where both offer the same
// command; only opening the window, the options and the connection type
// (whose caption names the type) have entries of their own.
void TfrmTarimetar::createTrayMenu() {
  // Requires createMainMenu and the tray icon to exist first, because shared entries reuse the
  // menu bar's QAction objects and the menu is set on tray_.
  trayMenu_ = NewMenu("popSystemTray", "", this);
  const auto own = [this](const char* name, const char* caption) {
    trayMenu_->addAction(newAction(name, QString::fromUtf8(caption), trayMenu_));
  };
  // Because the same QAction sits in both menus, one connection, one enabled state and one caption
  // serve both.
  const auto shared = [this](const char* name) { trayMenu_->addAction(action(name)); };
  own("popOtvori", "Otvori glavni prozor");
  trayMenu_->addSeparator();
  for (const char* name : {"menSpojiSe", "menDisconnect", "menDisconnectImpulse"}) shared(name);
  trayMenu_->addSeparator();
  own("popOpcije", "Opcije");
  // An entry of its own, because renderCommands writes the connection type's caption into it but
  // not into menVeza.
  own("popVrstaVeze", "Vrsta veze");
  for (const char* name : {"menInfoCost", "menStatistika", "menStart", "menHelp"}) shared(name);
  trayMenu_->addSeparator();
  shared("menAbout");
  trayMenu_->addSeparator();
  shared("menIzlaz");
  tray_->setContextMenu(trayMenu_);
}

void TfrmTarimetar::createCopyIpMenu() {
  QMenu* menu = NewMenu("PopupMenuCopyIP", "", this);
  menu->addAction(newAction("popIPCopyIP", QStringLiteral("Copy"), menu));
  // StatusBarInfo must already exist, so the display lines have to be created before this runs.
  auto* info = findChild<QWidget*>(QStringLiteral("StatusBarInfo"));
  info->setContextMenuPolicy(Qt::CustomContextMenu);
  // The request gives widget coordinates, which are mapped to global ones for popup.
  connect(info, &QWidget::customContextMenuRequested, menu,
          [menu, info](const QPoint& at) { menu->popup(info->mapToGlobal(at)); });
}

void TfrmTarimetar::connectCommand(const char* item, void (TfrmTarimetar::*slot)()) {
  // The item is looked up at connect time, so it must already exist.
  connect(action(item), &QAction::triggered, this, slot);
}

// Runs after all menus are built; shared tray entries need no connection of their own, but
// popOpcije and popVrstaVeze do, and each reaches the same slot as its menu bar counterpart.
void TfrmTarimetar::connectCommands() {
  connectCommand("popOtvori", &TfrmTarimetar::openMainWindow);
  connectCommand("menPokreniOpcije", &TfrmTarimetar::showOptions);
  connectCommand("popOpcije", &TfrmTarimetar::showOptions);
  connectCommand("menSpojiSe", &TfrmTarimetar::showConnectDialog);
  connectCommand("menDisconnect", &TfrmTarimetar::hangUp);
  connectCommand("menDisconnectImpulse", &TfrmTarimetar::toggleDisconnectAtImpulseEnd);
  connectCommand("menIzlaz", &TfrmTarimetar::exitProgram);
  connectCommand("menVeza", &TfrmTarimetar::nextConnectionType);
  connectCommand("popVrstaVeze", &TfrmTarimetar::nextConnectionType);
  connectCommand("menInfoCost", &TfrmTarimetar::showConsumptionInfo);
  connectCommand("menStatistika", &TfrmTarimetar::startStatistics);
  connectCommand("menStart", &TfrmTarimetar::startStop);
  connectCommand("menHelp", &TfrmTarimetar::openHelp);
  connectCommand("menWebPage", &TfrmTarimetar::openWebPage);
  connectCommand("menAbout", &TfrmTarimetar::showAbout);
  connectCommand("popIPCopyIP", &TfrmTarimetar::copyIpAddress);
  // Toggling any display line's menu item lays the lines out again.
  for (const ViewLine& line : ViewLines()) {
    auto* item = findChild<QAction*>(QString::fromLatin1(line.menuItem));
    connect(item, &QAction::toggled, this, &TfrmTarimetar::layoutDisplayLines);
  }
  connect(findChild<QAction*>(QStringLiteral("menGrafTransfer")), &QAction::toggled, this,
          &TfrmTarimetar::showGauges);
}

}  // namespace tarimetar
