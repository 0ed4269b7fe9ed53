#include "app/viewer/plans_view.h"

#include "app/settings_loader.h"
#include "domain/plans/repricing.h"
#include "domain/tariff_file_tables.h"
#include "storage/file_io.h"
#include "storage/tariff_file.h"

namespace tarimetar {

namespace {

constexpr Rgb kPaidColour{255, 0, 0};
constexpr Rgb kPlanColour{0, 0, 255};

std::string DirectoryOf(const std::string& file) {
  const auto slash = file.find_last_of('/');
  return slash == std::string::npos ? std::string("./") : file.substr(0, slash + 1);
}

}  // namespace

Tariff LoadPlansTariff(const SettingsStore& store, const std::string& logFile) {
  Tariff tariff;
  if (const auto bytes = ReadFileBytes(TariffFilePath(store, DirectoryOf(logFile)))) {
    ApplyTariffTypes(ParseTariffFile(*bytes), tariff);
  }
  if (tariff.ConnectionTypes.empty()) LoadDefaultTariff(tariff);
  return tariff;
}

// Dozens of plans share the chart: their names stand in the legend (in bar
// order) and the table, not under the bars, and the bars carry no marks.
PlansView::PlansView() { view_.bottomAxisLabels = AxisLabels::None; }

void PlansView::SetTariff(Tariff tariff) { tariff_ = std::move(tariff); }

void PlansView::Build(std::span<const ConnectionRecord> connections, const TextLookup& texts) {
  Repricer repricer(tariff_);
  for (const ConnectionRecord& record : connections) repricer.Add(record.Start, record.End, record.Cost);
  paid_ = repricer.Paid();
  counted_ = repricer.Counted();
  skipped_ = repricer.Skipped();
  rows_.clear();
  for (const PlanTotals& totals : repricer.Totals()) {
    rows_.push_back({PlanName(tariff_, totals.plan), totals.plan.workday, totals.plan.weekend,
                     totals.impulses, totals.cost, totals.cost - paid_});
  }
  Translate(texts);
}

void PlansView::Translate(const TextLookup& texts) {
  const auto text = [&texts](std::string_view key, std::string_view builtin) {
    return texts ? texts(key, builtin) : std::string(builtin);
  };
  headers_[0] = text("IDS_PLANS_PLAN", "Plan");
  headers_[1] = text("IDS_PLANS_IMPULSES", "Impulsi");
  headers_[2] = text("IDS_PLANS_COST", "Trošak");
  headers_[3] = text("IDS_PLANS_DIFFERENCE", "Razlika prema plaćenom");
  paidLabel_ = text("IDS_PLANS_PAID", "Plaćeno");
  series_ = ChartSeries{};
  series_.seriesClass = SeriesClass::Bar;
  series_.title = headers_[2];
  series_.marksVisible = false;
  series_.points.push_back({paid_, paidLabel_, kPaidColour});
  for (const PlanRow& plan : rows_) series_.points.push_back({plan.cost, plan.name, kPlanColour});
  view_.title = {text("IDS_PLANS_TITLE", "Trošak po planovima")};
  view_.series = {&series_};
}

}  // namespace tarimetar
