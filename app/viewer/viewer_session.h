#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/viewer/plans_view.h"
#include "app/viewer/viewer_language.h"
#include "common/datetime.h"
#include "domain/ports/settings_store.h"
#include "domain/viewer/chart_builder.h"
#include "domain/viewer/chart_rotation.h"
#include "domain/viewer/connection_cont.h"

// The statistics viewer's session: it owns the connection container, the
// chart builder and the chart rotation, carries out the window's commands
// (open a log, kind, quantity, chart style, 3D, labels, connection types)
// and publishes what the window shows as a ViewerViewState. No toolkit.
namespace tarimetar {

enum class ChartStyle { Behind = 1, Side = 2, Stacked = 3, Stacked100 = 4, Pie = 5, Area = 6, Line = 7 };

inline constexpr int kStatKindCount = 4;
inline constexpr int kStatQuantityCount = 8;

struct ConnectionTypeItem {
  std::string name;  // UTF-8
  bool checked = true;
};

// What the main window shows besides the period panel and the table.
struct ViewerViewState {
  bool loaded = false;  // controls enabled, Edit/Statistics/Charts menus shown
  int kind = 0;         // cbStatTypes
  int quantity = 0;     // cbData
  ChartStyle style = ChartStyle::Side;
  bool threeD = true;
  bool labels = true;
  std::vector<ConnectionTypeItem> connectionTypes;
  // Enabled commands: bars side by side are always available.
  bool behindEnabled = false;
  bool stackedEnabled = false;
  bool pieEnabled = true;
  bool areaEnabled = false;
  bool lineEnabled = false;
  bool mainChartShown = false;
  bool pieChartShown = false;
  int chartBuilds = 0;  // counts rebuilt series, so a window knows to repaint
  // The plans view replaces the chart and the table; choosing a kind, a
  // quantity or a chart style leaves it. plansBuilds counts its rebuilds like chartBuilds.
  bool plansShown = false;
  int plansBuilds = 0;
  // The period's plans are being priced; the plans view still shows the
  // rows it had.
  bool plansCalculating = false;

  bool barsChecked() const { return static_cast<int>(style) <= static_cast<int>(ChartStyle::Stacked100); }
  bool Checked(ChartStyle s) const { return style == s; }
};

// What the session asks of the window: the period panel and the table.
class ViewerSurface {
 public:
  virtual ~ViewerSurface() = default;
  // After a load: date pickers to the whole log and the month ranges.
  virtual void SetupPeriod(const STRConnectionCont& container) = 0;
  // The period the pickers give the container, start and end.
  virtual DateTime PeriodStart() const = 0;
  virtual DateTime PeriodEnd() const = 0;
  // The days the two pickers show; the chart's period is these whole days
  // (a quick range gives the container the day after the end picker's).
  virtual DateTime PickerStart() const = 0;
  virtual DateTime PickerEnd() const = 0;
  // The table of the container's current period; ResetTable first after a
  // load (back to the connection list).
  virtual void ResetTable() = 0;
  virtual void FillTable(const STRConnectionCont& container) = 0;
  virtual void Render(const ViewerViewState& state) = 0;
};

// The product title and whether the caption follows it.
struct ViewerTitle {
  std::string titleText;
  std::optional<std::string> caption;  // none: keep the caption shown
};
ViewerTitle ProgramTitle(const ViewerLanguage& language);
// The about box's name, "for" line and version line.
struct AboutLines {
  std::string name;
  std::string forLine;
  std::string version;
};
AboutLines ViewerAboutLines(const ViewerLanguage& language);

// The transfer file next to a log: its last three characters become "stt".
std::string TransferFileFor(std::string_view logFile);

class ViewerSession {
 public:
  // language, store and surface must outlive the session. Texts of the
  // charts come from the language. With plansWork (which must outlive the
  // session too) the plans are priced off the caller's thread.
  ViewerSession(ViewerLanguage& language, SettingsStore& store, ViewerSurface& surface,
                BackgroundWork* plansWork = nullptr);
  ~ViewerSession();
  ViewerSession(const ViewerSession&) = delete;
  ViewerSession& operator=(const ViewerSession&) = delete;

  // Reads a log and its transfer file; false (nothing changes) when the
  // log cannot be loaded. A success resets the chart controls.
  bool OpenLogFile(const std::string& path);
  // Rebuilds the chart from the controls; the table is not touched.
  void RefreshChart();
  // The pickers changed the period: container, chart and table follow.
  void PeriodChanged();

  void SelectKind(int kind);
  void SelectQuantity(int quantity);
  // Bars in one of the four arrangements, pie, area or line; a style whose
  // command is disabled for the kind is ignored.
  void ChooseStyle(ChartStyle style);
  void Set3D(bool on);
  void SetShowLabels(bool on);
  void SetConnectionTypeChecked(int index, bool checked);
  // Shows every plan's cost for the period instead of the statistics.
  void ShowPlans();
  // Back from the plans to the statistics chart and the connection table.
  void HidePlans();

  // Selects the start language: the stored one, else croatian.lng or
  // english.lng of programDirectory + "Lng/" as the system prefers; stores
  // it when the library knows it.
  void ApplyStartLanguage(const std::string& programDirectory, bool systemPrefersCroatian);
  // The day names after a language change.
  void TranslateDayNames() { statistics_.TranslateDayNames(); }
  std::string Text(std::string_view key, std::string_view builtin) const {
    return language_.GetLangString(key, builtin);
  }

  const ViewerViewState& State() const { return state_; }
  const STRConnectionCont& Container() const { return container_; }
  STRConnectionCont& Container() { return container_; }
  const TStatistics& Statistics() const { return statistics_; }
  TChartClass& Rotation() { return rotation_; }
  const PlansView& Plans() const { return plans_; }
  const PlansBuilder& PlansBuilds() const { return plansBuilder_; }
  ViewerLanguage& Language() { return language_; }
  SettingsStore& Store() { return store_; }

 private:
  void FillConnectionTypes();
  void ResetChartControls();
  void UpdateChartButtons();
  bool StyleAllowed(ChartStyle style) const;
  void Publish();
  void BuildPlans();
  void PlansReady(const PlansPricing& pricing);
  void LeavePlans();
  TextLookup Lookup() const;

  ViewerLanguage& language_;
  SettingsStore& store_;
  ViewerSurface& surface_;
  STRConnectionCont container_;
  TStatistics statistics_;
  TChartClass rotation_;
  std::vector<std::string> rawNames_;  // the container's names as stored
  PlansView plans_;
  PlansBuilder plansBuilder_;
  ViewerViewState state_;
  bool built_ = false;
};

}  // namespace tarimetar
