#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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

// What pricing a period's connections under every plan yields: plain values,
// so that a worker thread can compute them and the view take them over.
struct PlansPricing {
  std::vector<PlanRow> rows;  // cheapest first
  double paid = 0;
  std::size_t counted = 0;
  std::size_t skipped = 0;
};

// A connection as the pricing needs it: what a build copies of the period.
struct PricedConnection {
  DateTime start = 0;
  DateTime end = 0;
  double cost = 0;
};

// Every connection charged under every plan of the tariff. Touches nothing
// but its arguments: safe on any thread.
PlansPricing PricePlans(const Tariff& tariff, std::span<const ConnectionRecord> connections);
PlansPricing PricePlans(const Tariff& tariff, std::span<const PricedConnection> connections);

// The tariff the plans are priced with: the data directory's current tariff
// file (the log's directory), else the built-in presets when it cannot be
// read or holds no types.
Tariff LoadPlansTariff(const SettingsStore& store, const std::string& logFile);

class PlansView {
 public:
  PlansView();
  PlansView(const PlansView&) = delete;
  PlansView& operator=(const PlansView&) = delete;

  // A new tariff (a new log): the rows priced so far are dropped.
  void SetTariff(Tariff tariff);
  // Shared with the builds that run while the view changes tariff.
  const std::shared_ptr<const Tariff>& SharedTariff() const { return tariff_; }
  // Prices the connections under every plan and rebuilds rows, chart and
  // texts.
  void Build(std::span<const ConnectionRecord> connections, const TextLookup& texts);
  // Takes over a finished pricing and rebuilds chart and texts.
  void Apply(PlansPricing pricing, const TextLookup& texts);
  // While a build runs the view keeps the rows it has and its chart title
  // says so (after the next Translate).
  void SetCalculating(bool on) { calculating_ = on; }
  bool Calculating() const { return calculating_; }
  // False until the first pricing after SetTariff: no rows, no paid cost.
  bool Priced() const { return priced_; }
  const std::string& CalculatingLabel() const { return calculatingLabel_; }
  // Only the texts and the chart, for a language change: pricing a long log
  // again under dozens of plans takes a while.
  void Translate(const TextLookup& texts);

  const std::vector<PlanRow>& Rows() const { return pricing_.rows; }
  double Paid() const { return pricing_.paid; }
  std::size_t Counted() const { return pricing_.counted; }
  // Records whose end lies before their start or that cannot be charged.
  std::size_t Skipped() const { return pricing_.skipped; }
  const std::string& Header(int column) const { return headers_[static_cast<std::size_t>(column)]; }
  const std::string& PaidLabel() const { return paidLabel_; }
  // The bar chart: the paid cost first in its own colour, then the plans.
  const ChartView& Chart() const { return view_; }

 private:
  std::shared_ptr<const Tariff> tariff_;
  PlansPricing pricing_;
  bool calculating_ = false;
  bool priced_ = false;
  std::string calculatingLabel_;
  std::string headers_[kPlanColumns];
  std::string paidLabel_;
  ChartSeries series_;
  ChartView view_;
};

// Runs work off the user-interface thread. The viewer's session owns this
// port; the program gives it a thread pool, tests a queue they run by hand.
class BackgroundWork {
 public:
  virtual ~BackgroundWork() = default;
  // Runs work on another thread, then done on the thread that called Run
  // once work has returned. done does not run when the runner is destroyed
  // first; the runner's destructor waits for work that has started.
  virtual void Run(std::function<void()> work, std::function<void()> done) = 0;
};

// The pricing builds of the plans view: one at a time, off the caller's
// thread when it has a BackgroundWork. A period asked for while a build runs
// waits for it, and only the latest one asked for is built next. Results are
// remembered by log and connection range, so a period seen before is never
// priced again.
class PlansBuilder {
 public:
  // Called on the caller's thread with the pricing last asked for when a
  // build of it finishes.
  using Ready = std::function<void(const PlansPricing&)>;

  // work null: Request prices on the caller's thread.
  PlansBuilder(BackgroundWork* work, Ready ready);
  ~PlansBuilder();
  PlansBuilder(const PlansBuilder&) = delete;
  PlansBuilder& operator=(const PlansBuilder&) = delete;

  // Another log or tariff: results and requests of the old one are dropped.
  void Reset(std::shared_ptr<const Tariff> tariff);
  // The pricing of connections [first, last) of the log: at once when it is
  // known (valid until the next call), else null and Ready follows (unless
  // another Request or Cancel comes first). connections is copied; it need
  // not outlive the call.
  const PlansPricing* Request(std::size_t first, std::size_t last,
                              std::span<const ConnectionRecord> connections);
  // Nothing is wanted any more; a running build still finishes and is kept.
  void Cancel();

  bool Waiting() const { return wanted_.has_value(); }
  // Builds started since construction (for tests and the benchmark).
  std::size_t BuildsStarted() const { return buildsStarted_; }

 private:
  struct Key {
    std::uint64_t generation = 0;
    std::size_t first = 0;
    std::size_t last = 0;
    bool operator==(const Key&) const = default;
  };
  struct Job;

  const PlansPricing* Find(const Key& key) const;
  void Remember(const Key& key, PlansPricing pricing);
  void Start(std::shared_ptr<Job> job);
  void Finished(const std::shared_ptr<Job>& job);

  BackgroundWork* work_;
  Ready ready_;
  std::shared_ptr<const Tariff> tariff_;
  std::uint64_t generation_ = 0;
  std::optional<Key> wanted_;
  std::shared_ptr<Job> next_;  // the wanted build, waiting for the running one
  std::optional<Key> running_;
  bool requesting_ = false;
  std::size_t buildsStarted_ = 0;
  std::vector<std::pair<Key, PlansPricing>> known_;  // newest first
  // Expires with the builder: a build finishing later finds nobody to tell.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tarimetar
