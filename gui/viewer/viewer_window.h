#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>

#include "app/viewer/viewer_session.h"
#include "app/viewer/viewer_settings.h"

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QSplitter;
class QToolBar;
class QToolButton;

namespace tarimetar {

class ChartWidget;
class ConnectionTablePanel;
class PeriodSelector;
class PlansTable;
class ThreadPoolWork;
class TRStatusBar;

// What the viewer's main window is given by the program.
struct ViewerWindowServices {
  ViewerLanguage& language;
  SettingsStore& store;
  std::string programDirectory;  // with a trailing '/'
  bool systemPrefersCroatian = false;
  // The maker's web page and mail address the about box links to.
  std::string webAddress;
  std::string mailAddress;
  // Asks for a log to open; empty when the user cancels. Tests replace the
  // file dialog with it.
  std::function<QString(QWidget* parent, const QString& title, const QString& filter)> chooseLog;
};

// The statistics viewer's main window: toolbar, menus, the side panel with
// the period and the connection types, the chart (`Chart` or `ChartPie`)
// above the table, the status bar. It renders the session's view state and
// forwards every command to it; one QAction per command is shared by the
// menu and the toolbar.
class TVAVavodivavuApp : public QMainWindow, private ViewerSurface {
  Q_OBJECT

 public:
  explicit TVAVavodivavuApp(ViewerWindowServices services, QWidget* parent = nullptr);
  ~TVAVavodivavuApp() override;

  // Placement, start language, the log, the language's texts.
  void FormCreate(const std::string& logFile);
  bool OpenLogFile(const std::string& path);
  // Applies the current language to every text of the window.
  void TranslateDialog();
  // Another program changed the stored language: select it and translate.
  void Retranslate();
  // A later start asked for the window: restore and raise it.
  void Activate();

  ViewerSession& Session() { return *session_; }
  const QString& TitleText() const { return titleText_; }
  ChartWidget* VisibleChart() const;

  // Menu and toolbar commands.
  void menOpenClick();
  void menExitClick();
  void menCopyEMFClick();
  void menCopyBMPClick();
  void menOptionsClick();
  void toolHelpClick();
  void menAboutClick();

 signals:
  void exitRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // ViewerSurface
  void SetupPeriod(const STRConnectionCont& container) override;
  DateTime PeriodStart() const override;
  DateTime PeriodEnd() const override;
  DateTime PickerStart() const override;
  DateTime PickerEnd() const override;
  DateTime PickerDate(const char* name, DateTime fallback) const;
  void ResetTable() override;
  void FillTable(const STRConnectionCont& container) override;
  void Render(const ViewerViewState& state) override;

  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  void CreatePanels();
  void ConnectCommands();
  QAction* NewAction(const char* name, const char* caption, bool checkable = false);
  QAction* Action(const char* name) const;
  QToolButton* NewToolButton(QToolBar* bar, const char* name, QAction* action);
  void FillCombo(QComboBox* box, const struct ComboItem* items, int count);
  void RenderConnectionTypes(const ViewerViewState& state);
  void RenderCharts(const ViewerViewState& state);
  void RenderPlansTable(const ViewerViewState& state);
  void ShowBarsPopup();
  void ApplyPlacement();
  ViewerPlacement CurrentPlacement() const;
  TextLookup Lookup() const;
  void OnTypeChanged(QListWidgetItem* item);

  ViewerWindowServices services_;
  // Prices the plans off the window's thread; it outlives the session.
  std::unique_ptr<ThreadPoolWork> plansWork_;
  std::unique_ptr<ViewerSession> session_;
  QString titleText_ = QStringLiteral("Tarimetar - Statistika");
  QString openTitle_;
  QString openFilter_;
  QString helpFile_;
  bool suppressEvents_ = false;
  bool exiting_ = false;
  int renderedBuilds_ = -1;

  QToolBar* toolBar_ = nullptr;
  QComboBox* cbStatTypes_ = nullptr;
  QComboBox* cbData_ = nullptr;
  QToolButton* toolBarChart_ = nullptr;
  QMenu* popupBars_ = nullptr;
  QMenu* menEdit_ = nullptr;
  QMenu* menType_ = nullptr;
  QMenu* menChart_ = nullptr;
  QMenu* menBarChart_ = nullptr;
  PeriodSelector* period_ = nullptr;
  QLabel* lblTypes_ = nullptr;
  QListWidget* CLBConnections_ = nullptr;
  QSplitter* splitter_ = nullptr;
  ChartWidget* chart_ = nullptr;
  ChartWidget* chartPie_ = nullptr;
  ConnectionTablePanel* table_ = nullptr;
  PlansTable* plansTable_ = nullptr;
  int renderedPlans_ = -1;
  TRStatusBar* statusBar_ = nullptr;
};

}  // namespace tarimetar
