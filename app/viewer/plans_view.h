#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "domain/ports/settings_store.h"
#include "domain/tariff.h"
#include "domain/viewer/chart_builder.h"
#include "domain/viewer/chart_series.h"
#include "domain/viewer/connection.h"

// The viewer's plans view: every connection of the period charged again
// under every plan of the tariff (see Repricer), cheapest first, beside what
// the log says was paid, as table rows and a bar chart.
namespace tarimetar {

struct PlanRow {
  std::string name;  // "W" or "W + V", UTF-8
  int workday = 0;   // 1-based types
  int weekend = 0;
  double impulses = 0;
  double cost = 0;
  double difference = 0;  // cost - paid: what this plan would have saved (< 0) or cost more
};

inline constexpr int kPlanColumns = 4;

// The tariff the plans are priced with: the data directory's current tariff
// file (the log's directory), else the built-in presets when it cannot be
// read or holds no types.
Tariff LoadPlansTariff(const SettingsStore& store, const std::string& logFile);

class PlansView {
 public:
  PlansView();
  PlansView(const PlansView&) = delete;
  PlansView& operator=(const PlansView&) = delete;

  void SetTariff(Tariff tariff);
  // Prices the connections under every plan and rebuilds rows, chart and
  // texts.
  void Build(std::span<const ConnectionRecord> connections, const TextLookup& texts);
  // Only the texts and the chart, for a language change: pricing a long log
  // again under dozens of plans takes a while.
  void Translate(const TextLookup& texts);

  const std::vector<PlanRow>& Rows() const { return rows_; }
  double Paid() const { return paid_; }
  std::size_t Counted() const { return counted_; }
  // Records whose end lies before their start or that cannot be charged.
  std::size_t Skipped() const { return skipped_; }
  const std::string& Header(int column) const { return headers_[static_cast<std::size_t>(column)]; }
  const std::string& PaidLabel() const { return paidLabel_; }
  // The bar chart: the paid cost first in its own colour, then the plans.
  const ChartView& Chart() const { return view_; }

 private:

  Tariff tariff_;
  std::vector<PlanRow> rows_;
  double paid_ = 0;
  std::size_t counted_ = 0;
  std::size_t skipped_ = 0;
  std::string headers_[kPlanColumns];
  std::string paidLabel_;
  ChartSeries series_;
  ChartView view_;
};

}  // namespace tarimetar
