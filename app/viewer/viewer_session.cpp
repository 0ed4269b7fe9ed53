/*
 * Drives the statistics viewer window. OpenLogFile loads a log into the container, sets up the
 * surface's period, the plans tariff and builder and the connection types, then draws chart and
 * table. Each user choice updates state_, reconfigures statistics_ and calls RefreshChart, which
 * builds the chart and ends in Publish, the one place the state goes to the surface. Choosing a
 * chart kind, quantity or style leaves the plans view; period changes reprice the plans through
 * plansBuilder_, whose results arrive in PlansReady.
 */
#include "app/viewer/viewer_session.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

#include "app/viewer/viewer_settings.h"
#include "common/codepage.h"
#include "storage/file_io.h"

namespace tarimetar {

namespace {

constexpr double kMaxConnectionHours = 24;
constexpr char kProgramNameKey[] = "IDS_PROGRAM_NAME";

DateTime WholeDay(DateTime t) { return std::trunc(t); }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && ::strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

}  // namespace

ViewerTitle ProgramTitle(const ViewerLanguage& language) {
  static const std::string kTarimetar = "Tarimetar - Statistika";
  // A missing key reads as "1"; "1" and "2" fill both parts of the title, any other value leaves
  // the second empty.
  if (language.GetLangString(kProgramNameKey, "1") == "1") return {kTarimetar, kTarimetar};
  if (language.GetLangString(kProgramNameKey, "1") == "2") {
    return {"Dialwise - Statistics", "Dialwise - Statistics"};
  }
  return {kTarimetar, std::nullopt};
}

AboutLines ViewerAboutLines(const ViewerLanguage& language) {
  if (language.GetLangString(kProgramNameKey, "1") == "2") {
    return {"Statistics", "for Dialwise", "ver. 1.0.4.0 - February - 2000"};
  }
  return {"Statistika", "za Tarimetar", "ver. 1.0.4.0 - veljača - 2000"};
}

std::string TransferFileFor(std::string_view logFile) {
  // Replaces the last three characters: "log.dat" gives "log.stt"; a name under three characters
  // gives just "stt".
  const std::size_t keep = logFile.size() >= 3 ? logFile.size() - 3 : 0;
  return std::string(logFile.substr(0, keep)) + "stt";
}

ViewerSession::ViewerSession(ViewerLanguage& language, SettingsStore& store,
                             ViewerSurface& surface, BackgroundWork* plansWork)
    : language_(language),
      store_(store),
      surface_(surface),
      statistics_(container_, [this](std::string_view key, std::string_view builtin) {
        return language_.GetLangString(key, builtin);
      }),
      plansBuilder_(plansWork, [this](const PlansPricing& pricing) { PlansReady(pricing); }) {
  ResetChartControls();
}

ViewerSession::~ViewerSession() = default;

bool ViewerSession::OpenLogFile(const std::string& path) {
  // The container skips a log it cannot read and keeps what it held; for
  // the window that is a failed open, not an empty or an old log.
  if (!IsReadableFile(path)) return false;
  // Opening a new log: the old plans are left and the builder reset, so no result for the old log
  // is shown.
  if (!container_.Load(path, TransferFileFor(path), kMaxConnectionHours)) return false;
  state_.loaded = true;
  LeavePlans();
  plans_.SetTariff(LoadPlansTariff(store_, path));
  plansBuilder_.Reset(plans_.SharedTariff());
  // The surface sets its pickers from the container first, so the period read back here belongs to
  // the new log.
  surface_.SetupPeriod(container_);
  container_.SetPeriod(surface_.PeriodStart(), surface_.PeriodEnd());
  // Filled before RefreshChart, which reads rawNames_ and connectionTypes at the same indexes.
  FillConnectionTypes();
  ResetChartControls();
  surface_.ResetTable();
  RefreshChart();
  surface_.FillTable(container_);
  return true;
}

void ViewerSession::FillConnectionTypes() {
  rawNames_.clear();
  state_.connectionTypes.clear();
  for (int i = 0; i < container_.GetNameCount(); ++i) {
    rawNames_.push_back(container_.GetName(i));
    // rawNames_ keeps the container's CP1250 bytes for AddSelectedName; the state holds UTF-8
    // copies for display, each checked.
    state_.connectionTypes.push_back({Cp1250ToUtf8(rawNames_.back()), true});
  }
}

void ViewerSession::ResetChartControls() {
  state_.style = ChartStyle::Side;
  statistics_.SetChartStyle(static_cast<int>(state_.style));
  state_.threeD = true;
  state_.kind = 0;
  state_.quantity = 0;
  statistics_.SetKind(0);
  statistics_.SetQuantity(0);
  UpdateChartButtons();
}

void ViewerSession::UpdateChartButtons() {
  // Kind 0 has no time axis, so only the pie and side styles are open for it.
  const bool overTime = state_.kind != 0;
  state_.behindEnabled = overTime;
  state_.stackedEnabled = overTime;
  state_.areaEnabled = overTime;
  state_.lineEnabled = overTime;
  state_.pieEnabled = !overTime;
}

bool ViewerSession::StyleAllowed(ChartStyle style) const {
  switch (style) {
    case ChartStyle::Side:
      return true;
    case ChartStyle::Behind:
    case ChartStyle::Stacked:
    case ChartStyle::Stacked100:
      // Behind and Stacked100 follow the stacked flag.
      return state_.stackedEnabled;
    case ChartStyle::Pie:
      return state_.pieEnabled;
    case ChartStyle::Area:
      return state_.areaEnabled;
    case ChartStyle::Line:
      return state_.lineEnabled;
  }
  // Reached only by a value outside the listed styles.
  return false;
}

void ViewerSession::RefreshChart() {
  if (!state_.loaded) {
    Publish();
    return;
  }
  statistics_.ClearSelection();
  statistics_.SetPeriod(WholeDay(surface_.PickerStart()), WholeDay(surface_.PickerEnd()));
  statistics_.SetQuantity(state_.quantity);
  statistics_.SetKind(state_.kind);
  for (std::size_t i = 0; i < rawNames_.size(); ++i) {
    // Only checked connection types enter the chart.
    if (state_.connectionTypes[i].checked) statistics_.AddSelectedName(rawNames_[i].c_str());
  }
  statistics_.Build();
  built_ = true;
  // The plans' texts follow the language; their costs change only with
  // the period.
  if (state_.plansShown) {
    plans_.Translate(Lookup());
    // Only the texts are rebuilt here; the plan costs come from BuildPlans or PlansReady.
    ++state_.plansBuilds;
  }
  ++state_.chartBuilds;
  Publish();
}

void ViewerSession::PeriodChanged() {
  if (!state_.loaded) return;
  // The container's period is set first, because BuildPlans reads its connection range.
  container_.SetPeriod(surface_.PeriodStart(), surface_.PeriodEnd());
  if (state_.plansShown) BuildPlans();
  RefreshChart();
  surface_.FillTable(container_);
}

void ViewerSession::ShowPlans() {
  if (!state_.loaded) return;
  state_.plansShown = true;
  BuildPlans();
  RefreshChart();
}

void ViewerSession::HidePlans() {
  if (!state_.plansShown) return;
  LeavePlans();
  RefreshChart();
}

void ViewerSession::BuildPlans() {
  const std::span<const ConnectionRecord> all = container_.Connections();
  const ConnectionRange range = container_.GetPeriodRange();
  // Keeps first no greater than last and both within the records, so the subspan stays valid: a
  // range of 5 to 900 over 800 records prices 5 to 800.
  const std::size_t last = std::min(range.last, all.size());
  const std::size_t first = std::min(range.first, last);
  // A period priced before shows at once; otherwise the rows shown so far
  // stay, marked as being recalculated, until PlansReady.
  const PlansPricing* known = plansBuilder_.Request(first, last, all.subspan(first, last - first));
  if (known != nullptr) {
    plans_.Apply(*known, Lookup());
  } else {
    plans_.SetCalculating(true);
    plans_.Translate(Lookup());
  }
  state_.plansCalculating = known == nullptr;
  ++state_.plansBuilds;
}

void ViewerSession::PlansReady(const PlansPricing& pricing) {
  // A result that arrives after the plans view was left is dropped.
  if (!state_.plansShown) return;
  plans_.Apply(pricing, Lookup());
  state_.plansCalculating = false;
  ++state_.plansBuilds;
  ++state_.chartBuilds;
  Publish();
}

void ViewerSession::LeavePlans() {
  state_.plansShown = false;
  state_.plansCalculating = false;
  plansBuilder_.Cancel();
}

TextLookup ViewerSession::Lookup() const {
  return [this](std::string_view key, std::string_view builtin) {
    return language_.GetLangString(key, builtin);
  };
}

void ViewerSession::SelectKind(int kind) {
  if (kind < 0 || kind >= kStatKindCount) return;
  LeavePlans();
  state_.kind = kind;
  statistics_.SetKind(kind);
  // The chart by connection type has no time axis: it starts as bars one
  // behind the other, and the pie exists only for it.
  if (kind == 0 || state_.style == ChartStyle::Pie) {
    state_.style = ChartStyle::Behind;
    statistics_.SetChartStyle(static_cast<int>(state_.style));
  }
  UpdateChartButtons();
  RefreshChart();
}

void ViewerSession::SelectQuantity(int quantity) {
  if (quantity < 0 || quantity >= kStatQuantityCount) return;
  LeavePlans();
  state_.quantity = quantity;
  RefreshChart();
}

void ViewerSession::ChooseStyle(ChartStyle style) {
  if (!StyleAllowed(style)) return;
  LeavePlans();
  state_.style = style;
  statistics_.SetChartStyle(static_cast<int>(style));
  RefreshChart();
}

void ViewerSession::Set3D(bool on) {
  state_.threeD = on;
  Publish();  // the view turns; the series stay
}

void ViewerSession::SetShowLabels(bool on) {
  state_.labels = on;
  statistics_.SetShowLabels(on);
  RefreshChart();
}

void ViewerSession::SetConnectionTypeChecked(int index, bool checked) {
  if (index < 0 || static_cast<std::size_t>(index) >= state_.connectionTypes.size()) return;
  state_.connectionTypes[static_cast<std::size_t>(index)].checked = checked;
  RefreshChart();
}

void ViewerSession::ApplyStartLanguage(const std::string& programDirectory,
                                       bool systemPrefersCroatian) {
  std::string dir = ReadRegString(store_, kStatLanguageDir, "");
  std::string file = ReadRegString(store_, kStatLanguageFile, "");
  // No stored file: use the Lng directory under the program directory, Croatian or English by the
  // system's preference.
  if (file.empty()) {
    dir = programDirectory + "Lng/";
    file = dir + (systemPrefersCroatian ? "croatian.lng" : "english.lng");
  }
  // A stored file without a stored directory changes nothing.
  if (dir.empty()) return;
  language_.SetDirectory(dir);
  for (int i = 0; i < language_.GetNumOfLanguages(); ++i) {
    // The language is chosen, and the choice stored, only when its file name matches ignoring
    // case.
    if (!SameIgnoringCase(language_.GetLanguageFile(i), file)) continue;
    language_.SetLanguage(i);
    WriteRegString(store_, kStatLanguageDir, dir);
    WriteRegString(store_, kStatLanguageFile, file);
  }
}

void ViewerSession::Publish() {
  state_.mainChartShown = state_.loaded && built_ && statistics_.MainChart().visible;
  state_.pieChartShown = state_.loaded && built_ && statistics_.PieChart().visible;
  // The plans view uses the main chart area, so the pie is hidden while it shows.
  if (state_.plansShown) {
    state_.mainChartShown = true;
    state_.pieChartShown = false;
  }
  surface_.Render(state_);
}

}  // namespace tarimetar
