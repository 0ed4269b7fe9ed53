/*
 * Builds the viewer's main window and keeps it a view of ViewerSession: the constructor makes the
 * widgets and actions, user commands go to the session, and Render sets every control from the
 * ViewerViewState that the session holds. Actions are created once with object names and found
 * again by name through Action, so menus, toolbar buttons and the bar pop-up share the same
 * QAction objects. Render and its helpers block signals or compare with the state, so pushing
 * state into controls does not come back as new commands; suppressEvents_ does the same while
 * FormCreate sets the period. The window also serves as the session's ViewerSurface for the period
 * panel and connection table, and it stores its placement when it is closed.
 */
#include "gui/viewer/viewer_window.h"

#include <algorithm>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/viewer/period/period_selector.h"
#include "gui/viewer/plans_table.h"
#include "gui/viewer/table/connection_table_panel.h"
#include "gui/viewer/thread_pool_work.h"
#include "gui/viewer/tool_icons.h"
#include "gui/viewer/viewer_texts.h"
#include "gui/widgets/chart/chart_widget.h"
#include "gui/widgets/tr_status_bar.h"

namespace tarimetar {

namespace {

// Starting window size, used until ApplyPlacement applies the stored one.
constexpr int kWindowWidth = 630;
constexpr int kWindowHeight = 452;
constexpr int kToolsWidth = 146;
constexpr int kStatTypesWidth = 145;
constexpr int kDataWidth = 154;
// How far below the top-left corner of the bar-chart tool button the arrangement pop-up opens.
constexpr int kPopupDrop = 21;
constexpr int kQuickRangeAll = 4;

// The four bar arrangements: menu item, pop-up item, style.
struct Arrangement {
  const char* menuName;
  const char* popupName;
  const char* caption;
  ChartStyle style;
};
// Each arrangement gets a checkable menu action and a separate pop-up action with the same
// caption; Render checks and enables both from the same style in the state.
constexpr Arrangement kArrangements[] = {
    {"menBCBehind", "popBCBehind", "  Jedan iza drugoga", ChartStyle::Behind},
    {"menBCSide", "popBCSide", "  Jedan do drugoga", ChartStyle::Side},
    {"menBCStacked", "popBCStacked", "  Jedan na drugom", ChartStyle::Stacked},
    {"menBCStacked100", "popBCStacked100", "  Jedan na drugom 100%", ChartStyle::Stacked100}};

// Position is the kind index: the i-th action selects kind i, like row i of the statistics combo.
constexpr const char* kKindActions[] = {"menTotalByCon", "menTotalByDayOfWeek", "menTotalByDays",
                                        "menTotalByHour"};
// Position is the quantity index, 0 to 7, like the rows of the data combo.
constexpr const char* kQuantityActions[] = {"menTime",     "menCost",   "menImpulse",
                                            "menNumConn",  "menDownload", "menUpload",
                                            "menDownloadKBs", "menUploadKBs"};

QMenu* NewMenu(const char* name, const char* caption, QWidget* parent) {
  auto* menu = new QMenu(QString::fromUtf8(caption), parent);
  menu->setObjectName(QString::fromLatin1(name));
  return menu;
}

}  // namespace

TVAVavodivavuApp::TVAVavodivavuApp(ViewerWindowServices services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("TVAVavodivavuApp"));
  setWindowTitle(titleText_);
  resize(kWindowWidth, kWindowHeight);
  CreateActions();
  CreateMenus();
  CreateToolBar();
  CreatePanels();
  // The session receives only a raw pointer to the worker, so the worker has to exist before the
  // session is made.
  plansWork_ = std::make_unique<ThreadPoolWork>();
  // The window hands itself to the session as the ViewerSurface it calls back for the period and
  // table.
  session_ = std::make_unique<ViewerSession>(services_.language, services_.store,
                                             static_cast<ViewerSurface&>(*this), plansWork_.get());
  session_->Rotation().SetChart(kMainChartIndex, chart_);
  session_->Rotation().SetChart(kPieChartIndex, chartPie_);
  // The charts point at the session's series views; the destructor clears these before the session
  // goes.
  chart_->SetView(&session_->Statistics().MainChart());
  chartPie_->SetView(&session_->Statistics().PieChart());
  // FillCombo looks its texts up through session_, so it can run only once the session exists.
  FillCombo(cbStatTypes_, kStatTypeItems, std::size(kStatTypeItems));
  FillCombo(cbData_, kDataItems, std::size(kDataItems));
  ConnectCommands();
  // The first Render puts every control in line with the session's starting state before the
  // window is shown.
  Render(session_->State());
}

TVAVavodivavuApp::~TVAVavodivavuApp() {
  // The charts show the session's series; they go first.
  chart_->SetView(nullptr);
  chartPie_->SetView(nullptr);
}

// Each action is a child of the window carrying its object name, which is how Action finds it
// again later.
QAction* TVAVavodivavuApp::NewAction(const char* name, const char* caption, bool checkable) {
  auto* action = new QAction(QString::fromUtf8(caption), this);
  action->setObjectName(QString::fromLatin1(name));
  action->setCheckable(checkable);
  return action;
}

// findChild gives null for an unknown name, and callers use the result at once, so every name
// passed here must have been created in CreateActions.
QAction* TVAVavodivavuApp::Action(const char* name) const {
  return findChild<QAction*>(QString::fromLatin1(name));
}

void TVAVavodivavuApp::CreateActions() {
  NewAction("menOpen", "  &Otvori")->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
  NewAction("menExit", "  Iz&laz");
  // The standard Copy shortcut copies the chart, not the table data.
  NewAction("menCopyEMF", "Kopiraj graf kao &EMF")->setShortcut(QKeySequence::Copy);
  NewAction("menCopyBMP", "Kopiraj graf kao &BMP");
  NewAction("menCopyData", "Kopiraj &podatke");
  NewAction("menOptions", "&Opcije...");
  NewAction("menTotalByCon", "Po vrstama veza");
  NewAction("menTotalByDayOfWeek", "Po danima tjedna");
  NewAction("menTotalByDays", "Po danima");
  NewAction("menTotalByHour", "Po satima");
  // Captions are paired with kQuantityActions by position, so both arrays must keep the same
  // length and order.
  const char* quantityCaptions[] = {"Vrijeme",  "Trošak", "Impulsi",       "Broj veza",
                                    "Download", "Upload", "Download KB/s", "Upload KB/s"};
  for (std::size_t i = 0; i < std::size(kQuantityActions); ++i) {
    NewAction(kQuantityActions[i], quantityCaptions[i]);
  }
  // Each group is exclusive on its own: checking an arrangement in the menu unchecks the other
  // menu arrangements, and the same holds within the pop-up, but the groups do not link the menu
  // to the pop-up.
  auto* menuGroup = new QActionGroup(this);
  auto* popupGroup = new QActionGroup(this);
  for (const Arrangement& a : kArrangements) {
    menuGroup->addAction(NewAction(a.menuName, a.caption, true));
    popupGroup->addAction(NewAction(a.popupName, a.caption, true));
  }
  NewAction("menPieChart", "  Pita", true);
  NewAction("menAreaChart", "  Područni", true);
  NewAction("menLineChart", "  Linijski", true);
  NewAction("menPlans", "Planovi", true);
  // 3D view and labels start switched on.
  NewAction("men3D", "  3D izgled", true)->setChecked(true);
  NewAction("menLabel", "   Prikaži labele", true)->setChecked(true);
  NewAction("menHelpIndex", "  &Sadržaj")->setShortcut(QKeySequence(Qt::Key_F1));
  NewAction("menAbout", "  &O programu");
}

void TVAVavodivavuApp::CreateMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu"));
  // A null name in the list becomes a separator.
  const auto fill = [this](QMenu* menu, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      if (name == nullptr) {
        menu->addSeparator();
      } else {
        menu->addAction(Action(name));
      }
    }
  };
  QMenu* file = NewMenu("menFile", "&Datoteka", bar);
  fill(file, {"menOpen", nullptr, "menExit"});
  menEdit_ = NewMenu("menEdit", "&Uređivanje", bar);
  fill(menEdit_, {"menCopyEMF", "menCopyBMP", "menCopyData", nullptr, "menOptions"});
  menType_ = NewMenu("menType", "&Statistika", bar);
  fill(menType_, {"menTotalByCon", "menTotalByDayOfWeek", "menTotalByDays", "menTotalByHour",
                  nullptr, "menTime", "menCost", "menImpulse", "menNumConn", "menDownload",
                  "menUpload", "menDownloadKBs", "menUploadKBs", nullptr, "menPlans"});
  menChart_ = NewMenu("menChart", "&Grafovi", bar);
  menBarChart_ = NewMenu("menBarChart", "  Stupčasti", menChart_);
  // The bar submenu's own entry is checkable so that Render can mark it while a bar style is
  // active.
  menBarChart_->menuAction()->setCheckable(true);
  fill(menBarChart_, {"menBCBehind", "menBCSide", "menBCStacked", "menBCStacked100"});
  menChart_->addMenu(menBarChart_);
  fill(menChart_, {"menPieChart", "menAreaChart", "menLineChart", nullptr, "men3D", "menLabel"});
  QMenu* help = NewMenu("menHelp", "&Pomoć", bar);
  fill(help, {"menHelpIndex", nullptr, "menAbout"});
  for (QMenu* menu : {file, menEdit_, menType_, menChart_, help}) bar->addMenu(menu);

  // The pop-up is not put in the menu bar; ShowBarsPopup opens it under the bar-chart tool button.
  popupBars_ = NewMenu("PopupBars", "", this);
  for (const Arrangement& a : kArrangements) popupBars_->addAction(Action(a.popupName));
}

QToolButton* TVAVavodivavuApp::NewToolButton(QToolBar* bar, const char* name, QAction* action) {
  auto* button = new QToolButton(bar);
  button->setObjectName(QString::fromLatin1(name));
  if (action) button->setDefaultAction(action);
  button->setAutoRaise(true);
  bar->addWidget(button);
  return button;
}

void TVAVavodivavuApp::CreateToolBar() {
  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName(QStringLiteral("ToolBar"));
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  toolBar_->setIconSize(QSize(16, 16));
  addToolBar(Qt::TopToolBarArea, toolBar_);

  Action("menOpen")->setIcon(MakeToolIcon(ToolIcon::Open));
  Action("menPieChart")->setIcon(MakeToolIcon(ToolIcon::PieChart));
  Action("menAreaChart")->setIcon(MakeToolIcon(ToolIcon::AreaChart));
  Action("menLineChart")->setIcon(MakeToolIcon(ToolIcon::LineChart));
  Action("men3D")->setIcon(MakeToolIcon(ToolIcon::View3D));
  Action("menLabel")->setIcon(MakeToolIcon(ToolIcon::Labels));
  Action("menHelpIndex")->setIcon(MakeToolIcon(ToolIcon::Help));
  Action("menExit")->setIcon(MakeToolIcon(ToolIcon::Exit));

  NewToolButton(toolBar_, "toolOpen", Action("menOpen"));
  toolBar_->addSeparator();
  // This button has no action: its click opens the arrangement pop-up, and Render sets its checked
  // state.
  toolBarChart_ = NewToolButton(toolBar_, "toolBarChart", nullptr);
  toolBarChart_->setIcon(MakeToolIcon(ToolIcon::BarChart));
  toolBarChart_->setCheckable(true);
  NewToolButton(toolBar_, "toolPieChart", Action("menPieChart"));
  NewToolButton(toolBar_, "toolAreaChart", Action("menAreaChart"));
  NewToolButton(toolBar_, "toolLineChart", Action("menLineChart"));
  toolBar_->addSeparator();
  NewToolButton(toolBar_, "tool3D", Action("men3D"));
  NewToolButton(toolBar_, "toolLabel", Action("menLabel"));
  toolBar_->addSeparator();
  cbStatTypes_ = new QComboBox(toolBar_);
  cbStatTypes_->setObjectName(QStringLiteral("cbStatTypes"));
  cbStatTypes_->setMinimumWidth(kStatTypesWidth);
  toolBar_->addWidget(cbStatTypes_);
  cbData_ = new QComboBox(toolBar_);
  cbData_->setObjectName(QStringLiteral("cbData"));
  cbData_->setMinimumWidth(kDataWidth);
  toolBar_->addWidget(cbData_);
  // Plans has no icon, so its button shows text only.
  NewToolButton(toolBar_, "toolPlans", Action("menPlans"))
      ->setToolButtonStyle(Qt::ToolButtonTextOnly);
  toolBar_->addSeparator();
  NewToolButton(toolBar_, "toolHelp", Action("menHelpIndex"));
  NewToolButton(toolBar_, "toolExit", Action("menExit"));
}

void TVAVavodivavuApp::CreatePanels() {
  auto* central = new QWidget(this);
  auto* tools = new QWidget(central);
  tools->setObjectName(QStringLiteral("Tools"));
  tools->setFixedWidth(kToolsWidth);
  auto* toolsLayout = new QVBoxLayout(tools);
  toolsLayout->setContentsMargins(4, 4, 4, 4);
  period_ = new PeriodSelector(tools);
  toolsLayout->addWidget(period_);
  lblTypes_ = new QLabel(QStringLiteral("Vrste veza:"), tools);
  lblTypes_->setObjectName(QStringLiteral("lblTypes"));
  toolsLayout->addWidget(lblTypes_);
  CLBConnections_ = new QListWidget(tools);
  CLBConnections_->setObjectName(QStringLiteral("CLBConnections"));
  toolsLayout->addWidget(CLBConnections_, 1);

  splitter_ = new QSplitter(Qt::Vertical, central);
  splitter_->setObjectName(QStringLiteral("Splitter1"));
  splitter_->setChildrenCollapsible(false);
  auto* charts = new QWidget(splitter_);
  auto* chartsLayout = new QGridLayout(charts);
  chartsLayout->setContentsMargins(0, 0, 0, 0);
  chart_ = new ChartWidget(charts);
  chart_->setObjectName(QStringLiteral("Chart"));
  chartPie_ = new ChartWidget(charts);
  chartPie_->setObjectName(QStringLiteral("ChartPie"));
  // Both charts share one grid cell, one on top of the other; RenderCharts shows only those the
  // state asks for.
  chartsLayout->addWidget(chart_, 0, 0);
  chartsLayout->addWidget(chartPie_, 0, 0);
  table_ = new ConnectionTablePanel(splitter_);
  plansTable_ = new PlansTable(splitter_);
  // The plans table starts hidden; RenderPlansTable swaps it with the connection table.
  plansTable_->hide();
  splitter_->addWidget(charts);
  splitter_->addWidget(table_);
  splitter_->addWidget(plansTable_);
  // Stretch factors 3:2 give extra height to the charts over whichever table is showing.
  splitter_->setStretchFactor(0, 3);
  splitter_->setStretchFactor(1, 2);
  splitter_->setStretchFactor(2, 2);
  // The chart takes the larger part at first, whatever the table would like.
  splitter_->setSizes({300, 200});

  statusBar_ = new TRStatusBar(central);
  statusBar_->setObjectName(QStringLiteral("TRStatusBar1"));

  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  row->addWidget(tools);
  row->addWidget(splitter_, 1);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addLayout(row, 1);
  column->addWidget(statusBar_);
  setCentralWidget(central);
}

// Refills a combo in the current language without firing currentIndexChanged and keeps the
// selected row: row 2 stays row 2 after a retranslation, and an empty box (index -1) gets row 0.
void TVAVavodivavuApp::FillCombo(QComboBox* box, const ComboItem* items, int count) {
  const QSignalBlocker blocker(box);
  const int selected = box->currentIndex();
  box->clear();
  for (int i = 0; i < count; ++i) {
    box->addItem(QString::fromStdString(session_->Text(items[i].key, items[i].builtin)));
  }
  box->setCurrentIndex(selected < 0 ? 0 : selected);
}

void TVAVavodivavuApp::ConnectCommands() {
  // Connects the action found by name to a handler on this window.
  const auto on = [this](const char* name, auto handler) {
    connect(Action(name), &QAction::triggered, this, handler);
  };
  on("menOpen", [this] { menOpenClick(); });
  on("menExit", [this] { menExitClick(); });
  on("menCopyEMF", [this] { menCopyEMFClick(); });
  on("menCopyBMP", [this] { menCopyBMPClick(); });
  // Copy data copies whichever table is showing at the time.
  on("menCopyData", [this] {
    if (session_->State().plansShown) {
      plansTable_->CopyToClipboard();
    } else {
      table_->CopyToClipboard();
    }
  });
  on("menOptions", [this] { menOptionsClick(); });
  on("menHelpIndex", [this] { toolHelpClick(); });
  on("menAbout", [this] { menAboutClick(); });
  on("menPlans", [this] {
    if (session_->State().plansShown) {
      session_->HidePlans();
    } else {
      session_->ShowPlans();
    }
  });
  for (int i = 0; i < kStatKindCount; ++i) {
    on(kKindActions[i], [this, i] {
      {
        const QSignalBlocker blocker(cbStatTypes_);
        cbStatTypes_->setCurrentIndex(i);
      }
      if (!suppressEvents_) session_->SelectKind(i);
    });
  }
  for (int i = 0; i < kStatQuantityCount; ++i) {
    on(kQuantityActions[i], [this, i] {
      {
        const QSignalBlocker blocker(cbData_);
        cbData_->setCurrentIndex(i);
      }
      if (!suppressEvents_) session_->SelectQuantity(i);
    });
  }
  // Render sets the combo index under a blocker, so only the user's choice reaches the session
  // here.
  connect(cbStatTypes_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!suppressEvents_) session_->SelectKind(index);
  });
  connect(cbData_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!suppressEvents_) session_->SelectQuantity(index);
  });
  for (const Arrangement& a : kArrangements) {
    const ChartStyle style = a.style;
    on(a.menuName, [this, style] { session_->ChooseStyle(style); });
    on(a.popupName, [this, style] { session_->ChooseStyle(style); });
  }
  on("menPieChart", [this] { session_->ChooseStyle(ChartStyle::Pie); });
  on("menAreaChart", [this] { session_->ChooseStyle(ChartStyle::Area); });
  on("menLineChart", [this] { session_->ChooseStyle(ChartStyle::Line); });
  // toggled fires both for the user and for Render's setChecked; comparing with the state lets
  // only real changes through.
  connect(Action("men3D"), &QAction::toggled, this, [this](bool checked) {
    if (checked != session_->State().threeD) session_->Set3D(checked);
  });
  connect(Action("menLabel"), &QAction::toggled, this, [this](bool checked) {
    if (checked != session_->State().labels) session_->SetShowLabels(checked);
  });
  // clicked rather than toggled: the button's checked state is reset by Render after the pop-up
  // closes.
  connect(toolBarChart_, &QToolButton::clicked, this, [this] { ShowBarsPopup(); });
  // itemChanged also fires when check states are set, but RenderConnectionTypes does that under a
  // blocker.
  connect(CLBConnections_, &QListWidget::itemChanged, this, &TVAVavodivavuApp::OnTypeChanged);
  connect(period_, &PeriodSelector::periodChanged, this, [this] { session_->PeriodChanged(); });
  for (ChartWidget* chart : {chart_, chartPie_}) {
    // Each chart's rotate signals carry its own index, so the session rotates that chart only.
    const int index = chart == chart_ ? kMainChartIndex : kPieChartIndex;
    connect(chart, &ChartWidget::rotateBegun, this, [this, index](QPoint at) {
      session_->Rotation().BeginRotate(index, at.x(), at.y());
    });
    connect(chart, &ChartWidget::rotateMoved, this, [this, index](QPoint at) {
      session_->Rotation().Rotate(index, at.x(), at.y());
    });
    connect(chart, &ChartWidget::rotateEnded, this, [this] { session_->Rotation().EndRotate(); });
  }
}

void TVAVavodivavuApp::OnTypeChanged(QListWidgetItem* item) {
  // Also dropped while FormCreate sets the starting period.
  if (suppressEvents_) return;
  // The list row is the connection type's index in the state's list, which RenderConnectionTypes
  // keeps in the same order.
  session_->SetConnectionTypeChecked(CLBConnections_->row(item),
                                     item->checkState() == Qt::Checked);
}

// The button only opens the arrangements; the chart changes when one is
// chosen, and the button shows the chart's style again either way.
void TVAVavodivavuApp::ShowBarsPopup() {
  const QPoint at = toolBarChart_->mapToGlobal(QPoint(0, 0)) + QPoint(0, kPopupDrop);
  // exec blocks until an arrangement is chosen or the menu is dismissed; a chosen arrangement runs
  // ChooseStyle before exec returns.
  popupBars_->exec(at);
  Render(session_->State());
}

// Sets every enable, check and combo selection from the state, so calling it again with the same
// state changes nothing further.
void TVAVavodivavuApp::Render(const ViewerViewState& state) {
  const bool on = state.loaded;
  Action("menPieChart")->setEnabled(on && state.pieEnabled);
  Action("menAreaChart")->setEnabled(on && state.areaEnabled);
  Action("menLineChart")->setEnabled(on && state.lineEnabled);
  Action("men3D")->setEnabled(on);
  for (const char* name : {"menCopyEMF", "menCopyBMP", "menCopyData"}) Action(name)->setEnabled(on);
  Action("menLabel")->setEnabled(on);
  Action("menPlans")->setEnabled(on);
  Action("menPlans")->setChecked(state.plansShown);
  toolBarChart_->setEnabled(on);
  cbStatTypes_->setEnabled(on);
  cbData_->setEnabled(on);
  period_->SetControlsEnabled(on);
  // Without a loaded log the Edit, Statistics and Charts menus disappear from the menu bar rather
  // than only being greyed.
  for (QMenu* menu : {menEdit_, menType_, menChart_}) menu->menuAction()->setVisible(on);

  Action("menPieChart")->setChecked(state.Checked(ChartStyle::Pie));
  Action("menAreaChart")->setChecked(state.Checked(ChartStyle::Area));
  Action("menLineChart")->setChecked(state.Checked(ChartStyle::Line));
  toolBarChart_->setChecked(state.barsChecked());
  menBarChart_->menuAction()->setChecked(state.barsChecked());
  for (const Arrangement& a : kArrangements) {
    // Side-by-side bars are always available; the other three arrangements need
    // state.stackedEnabled.
    const bool enabled = a.style == ChartStyle::Side || state.stackedEnabled;
    for (const char* name : {a.menuName, a.popupName}) {
      Action(name)->setEnabled(enabled);
      Action(name)->setChecked(state.Checked(a.style));
    }
  }
  Action("men3D")->setChecked(state.threeD);
  Action("menLabel")->setChecked(state.labels);
  {
    // Blocked so that setting the index does not send SelectKind or SelectQuantity back to the
    // session.
    const QSignalBlocker kinds(cbStatTypes_);
    const QSignalBlocker quantities(cbData_);
    cbStatTypes_->setCurrentIndex(state.kind);
    cbData_->setCurrentIndex(state.quantity);
  }
  RenderConnectionTypes(state);
  RenderCharts(state);
}

void TVAVavodivavuApp::RenderConnectionTypes(const ViewerViewState& state) {
  const QSignalBlocker blocker(CLBConnections_);
  const auto& types = state.connectionTypes;
  // The list is rebuilt only when the names differ in count or text; otherwise the items, and with
  // them the scroll position, stay, and only the check states change, e.g. when one type is
  // unchecked.
  bool same = CLBConnections_->count() == static_cast<int>(types.size());
  for (int i = 0; same && i < CLBConnections_->count(); ++i) {
    same = CLBConnections_->item(i)->text() == QString::fromStdString(types[static_cast<std::size_t>(i)].name);
  }
  if (!same) {
    CLBConnections_->clear();
    for (const ConnectionTypeItem& type : types) {
      auto* item = new QListWidgetItem(QString::fromStdString(type.name), CLBConnections_);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    }
  }
  // Here the item count equals types.size(), either because the names matched or because the list
  // was just rebuilt from them.
  for (int i = 0; i < CLBConnections_->count(); ++i) {
    CLBConnections_->item(i)->setCheckState(types[static_cast<std::size_t>(i)].checked ? Qt::Checked
                                                                                     : Qt::Unchecked);
  }
  CLBConnections_->setEnabled(state.loaded);
}

void TVAVavodivavuApp::RenderCharts(const ViewerViewState& state) {
  // While the plans are shown the main chart draws the plans' view instead of the statistics
  // chart.
  const ChartView* mainView = state.plansShown ? &session_->Plans().Chart()
                                               : &session_->Statistics().MainChart();
  if (chart_->View() != mainView) {
    chart_->SetView(mainView);
    // A new view forces the refresh below whatever the build count is.
    renderedBuilds_ = -1;
  }
  RenderPlansTable(state);
  chart_->Set3D(state.threeD);
  chartPie_->Set3D(state.threeD);
  chart_->setVisible(state.mainChartShown);
  chart_->setEnabled(state.mainChartShown);
  chartPie_->setVisible(state.pieChartShown);
  chartPie_->setEnabled(state.pieChartShown);
  // chartBuilds counts the session's chart builds; refreshing only on a new count keeps Render
  // from refreshing both charts on every call.
  if (state.chartBuilds != renderedBuilds_) {
    renderedBuilds_ = state.chartBuilds;
    chart_->Refresh();
    chartPie_->Refresh();
  }
}

// The plans table stands in for the connection table while the plans show.
void TVAVavodivavuApp::RenderPlansTable(const ViewerViewState& state) {
  // The plans are handed to the table again only when plansBuilds has changed.
  if (state.plansShown && state.plansBuilds != renderedPlans_) {
    renderedPlans_ = state.plansBuilds;
    plansTable_->Show(session_->Plans());
  }
  // The rows of the period before stay readable but greyed until the new
  // ones arrive.
  plansTable_->setEnabled(!state.plansCalculating);
  // Nothing more to do when the visible table already matches the state.
  if (plansTable_->isVisibleTo(splitter_) == state.plansShown) return;
  // The shown table takes the height the other one had.
  const QList<int> sizes = splitter_->sizes();
  // Only one of the two table slots has height; showing the plans turns sizes {300, 200, 0} into
  // {300, 0, 200}.
  const int tableHeight = std::max(sizes.value(1), sizes.value(2));
  table_->setVisible(!state.plansShown);
  plansTable_->setVisible(state.plansShown);
  // A zero height, as before the splitter has been laid out, leaves the splitter's sizes alone.
  if (tableHeight > 0) {
    splitter_->setSizes({sizes.value(0), state.plansShown ? 0 : tableHeight,
                         state.plansShown ? tableHeight : 0});
  }
}

ChartWidget* TVAVavodivavuApp::VisibleChart() const {
  // The main chart if it is shown, otherwise the pie chart; the copy commands use this.
  return chart_->isVisibleTo(this) ? chart_ : chartPie_;
}

// ViewerSurface: the period panel and the table.
void TVAVavodivavuApp::SetupPeriod(const STRConnectionCont& container) { period_->Setup(container); }
DateTime TVAVavodivavuApp::PeriodStart() const { return period_->PeriodStart(); }
DateTime TVAVavodivavuApp::PeriodEnd() const { return period_->PeriodEnd(); }
// Reads a date picker inside the period selector by its object name; a missing picker or an
// invalid date gives the fallback.
DateTime TVAVavodivavuApp::PickerDate(const char* name, DateTime fallback) const {
  const auto* picker = period_->findChild<QDateEdit*>(QString::fromLatin1(name));
  if (picker == nullptr || !picker->date().isValid()) return fallback;
  const QDate date = picker->date();
  return EncodeDate(date.year(), date.month(), date.day());
}
// The fallbacks are the period's own start and end.
DateTime TVAVavodivavuApp::PickerStart() const { return PickerDate("TimePickStart", PeriodStart()); }
DateTime TVAVavodivavuApp::PickerEnd() const { return PickerDate("TimePickEnd", PeriodEnd()); }
void TVAVavodivavuApp::ResetTable() { table_->ResetMode(); }
void TVAVavodivavuApp::FillTable(const STRConnectionCont& container) { table_->Fill(container); }

void TVAVavodivavuApp::FormCreate(const std::string& logFile) {
  // With suppressEvents_ set, the kind, quantity and connection-type handlers do not reach the
  // session while the quick range is set.
  suppressEvents_ = true;
  period_->SelectQuickRange(kQuickRangeAll, false);
  suppressEvents_ = false;
  ApplyPlacement();
  session_->ApplyStartLanguage(services_.programDirectory, services_.systemPrefersCroatian);
  // Texts first: translating fills the chart and table of a loaded log, so
  // after the load it would build both a second time.
  TranslateDialog();
  OpenLogFile(logFile);  // a log missing at start leaves the window empty, unreported
}

bool TVAVavodivavuApp::OpenLogFile(const std::string& path) {
  // The wait cursor covers the load and is restored before the result is returned.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool opened = session_->OpenLogFile(path);
  QApplication::restoreOverrideCursor();
  return opened;
}

void TVAVavodivavuApp::ApplyPlacement() {
  const ViewerPlacement current = CurrentPlacement();
  const QScreen* shown = screen();
  // With no screen, a 1024×768 area is assumed when reading the stored placement.
  const QRect area = shown ? shown->geometry() : QRect(0, 0, 1024, 768);
  const ViewerPlacement placement =
      ReadStartPlacement(services_.store, current, {area.width(), area.height()});
  // Without stored values the window keeps the window manager's placement.
  if (placement.left != current.left || placement.top != current.top) {
    move(placement.left, placement.top);
  }
  resize(placement.width, placement.height);
  // The window is maximized after the resize, so the stored normal size is the one it returns to.
  if (placement.state == WindowState::Maximized) setWindowState(Qt::WindowMaximized);
}

ViewerPlacement TVAVavodivavuApp::CurrentPlacement() const {
  WindowState state = WindowState::Normal;
  // Maximized is checked last, so it wins if both tests report true.
  if (isMinimized()) state = WindowState::Minimized;
  if (isMaximized()) state = WindowState::Maximized;
  return {x(), y(), width(), height(), state};
}

void TVAVavodivavuApp::closeEvent(QCloseEvent* event) {
  // After the Exit command exiting_ is set, and the placement is not stored.
  if (!exiting_) StoreClosePlacement(services_.store, CurrentPlacement());
  event->accept();
}

void TVAVavodivavuApp::menExitClick() {
  // Exit ends the program at once, without the close that stores the
  // placement.
  exiting_ = true;
  emit exitRequested();
}

void TVAVavodivavuApp::Activate() {
  // A minimized window is restored first; raise and activateWindow then bring it to the front when
  // a second start asks.
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

// Reapplies the start language and translates the window again; this runs when another instance
// sends the retranslate request.
void TVAVavodivavuApp::Retranslate() {
  session_->ApplyStartLanguage(services_.programDirectory, services_.systemPrefersCroatian);
  TranslateDialog();
}

void TVAVavodivavuApp::menCopyEMFClick() { VisibleChart()->CopyToClipboard(); }

void TVAVavodivavuApp::menCopyBMPClick() {
  ChartWidget* chart = VisibleChart();
  // The image is rendered at the chart's present size and device pixel ratio.
  QApplication::clipboard()->setImage(chart->ToImage(chart->size(), chart->devicePixelRatioF()));
}

}  // namespace tarimetar
