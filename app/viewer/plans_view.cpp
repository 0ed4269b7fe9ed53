/*
 * Prices a period's connections under each plan of a tariff and turns the result into table rows
 * and a bar chart. PriceAll feeds each connection to a Repricer and copies its totals into a
 * PlansPricing of plain values. PlansView stores one pricing and rebuilds headers, chart series
 * and title from it in Translate. PlansBuilder runs pricing jobs one at a time, keyed by log
 * generation and connection range: a Request is answered from the cache of up to 64 results, joins
 * the running job, or becomes the single queued job, and Finished caches results and hands the
 * wanted one to Ready.
 */
#include "app/viewer/plans_view.h"

#include <algorithm>
#include <utility>

#include "app/settings_loader.h"
#include "domain/plans/repricing.h"
#include "domain/tariff_file_tables.h"
#include "storage/file_io.h"
#include "storage/tariff_file.h"

namespace tarimetar {

namespace {

constexpr Rgb kPaidColour{255, 0, 0};
constexpr Rgb kPlanColour{0, 0, 255};
// The chart shows the cheapest plans only: with dozens of bars and a legend
// that cannot hold their names it would tell nothing. The table lists all.
constexpr std::size_t kChartPlans = 7;

// "%1 najjeftinijih od %2" with the two numbers put in.
std::string ShownOfTotal(std::string text, std::size_t shown, std::size_t total) {
  // Each marker is replaced once, in order: "%1 najjeftinijih od %2" with 7 and 40 gives "7
  // najjeftinijih od 40"; a missing marker leaves the text unchanged.
  for (const auto& [mark, number] : {std::pair{"%1", shown}, std::pair{"%2", total}}) {
    if (const std::size_t at = text.find(mark); at != std::string::npos) {
      text.replace(at, 2, std::to_string(number));
    }
  }
  return text;
}
// Results kept per log: a few dozen rows each, enough for paging back and
// forth through the months of a long log.
constexpr std::size_t kKnownPricings = 64;

std::string DirectoryOf(const std::string& file) {
  const auto slash = file.find_last_of('/');
  // Keeps the trailing slash: "logs/a.log" gives "logs/", a bare name gives "./".
  return slash == std::string::npos ? std::string("./") : file.substr(0, slash + 1);
}

// start, end and cost are member pointers, so one body serves both record types read through
// c.*start and the like.
template <typename Connection>
PlansPricing PriceAll(const Tariff& tariff, std::span<const Connection> connections,
                      auto start, auto end, auto cost) {
  Repricer repricer(tariff);
  for (const Connection& c : connections) repricer.Add(c.*start, c.*end, c.*cost);
  PlansPricing pricing;
  pricing.paid = repricer.Paid();
  pricing.counted = repricer.Counted();
  pricing.skipped = repricer.Skipped();
  for (const PlanTotals& totals : repricer.Totals()) {
    // The difference is against the period's paid total: a plan costing 80 where 100 was paid gets
    // -20.
    pricing.rows.push_back({PlanName(tariff, totals.plan), totals.plan.workday, totals.plan.weekend,
                            totals.impulses, totals.cost, totals.cost - pricing.paid});
  }
  return pricing;
}

}  // namespace

PlansPricing PricePlans(const Tariff& tariff, std::span<const ConnectionRecord> connections) {
  return PriceAll(tariff, connections, &ConnectionRecord::Start, &ConnectionRecord::End,
                  &ConnectionRecord::Cost);
}

PlansPricing PricePlans(const Tariff& tariff, std::span<const PricedConnection> connections) {
  return PriceAll(tariff, connections, &PricedConnection::start, &PricedConnection::end,
                  &PricedConnection::cost);
}

Tariff LoadPlansTariff(const SettingsStore& store, const std::string& logFile) {
  Tariff tariff;
  if (const auto bytes = ReadFileBytes(TariffFilePath(store, DirectoryOf(logFile)))) {
    ApplyTariffTypes(ParseTariffFile(*bytes), tariff);
  }
  // Also covers a file that reads but parses to no connection types.
  if (tariff.ConnectionTypes.empty()) LoadDefaultTariff(tariff);
  return tariff;
}

// Dozens of plans share the chart: their names stand in the legend (in bar
// order) and the table, not under the bars, and the bars carry no marks.
PlansView::PlansView() : tariff_(std::make_shared<const Tariff>()) {
  view_.bottomAxisLabels = AxisLabels::None;
}

void PlansView::SetTariff(Tariff tariff) {
  // Held through a shared pointer to const so a running build keeps the old tariff alive; the
  // pricing is cleared and priced_ reset so Translate leaves out the paid bar.
  tariff_ = std::make_shared<const Tariff>(std::move(tariff));
  pricing_ = {};
  priced_ = false;
}

void PlansView::Build(std::span<const ConnectionRecord> connections, const TextLookup& texts) {
  Apply(PricePlans(*tariff_, connections), texts);
}

void PlansView::Apply(PlansPricing pricing, const TextLookup& texts) {
  pricing_ = std::move(pricing);
  // Cleared before Translate so the new title carries no calculating line.
  calculating_ = false;
  priced_ = true;
  Translate(texts);
}

void PlansView::Translate(const TextLookup& texts) {
  const auto text = [&texts](std::string_view key, std::string_view builtin) {
    // An empty lookup falls back to the built-in Croatian text.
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
  // The paid bar appears only after a pricing; before it the chart holds no more than the plan
  // bars of an empty row list.
  if (priced_) series_.points.push_back({pricing_.paid, paidLabel_, kPaidColour});
  const std::size_t charted = std::min(pricing_.rows.size(), kChartPlans);
  for (std::size_t i = 0; i < charted; ++i) {
    series_.points.push_back({pricing_.rows[i].cost, pricing_.rows[i].name, kPlanColour});
  }
  calculatingLabel_ = text("IDS_PLANS_CALCULATING", "Računam…");
  view_.title = {text("IDS_PLANS_TITLE", "Trošak po planovima")};
  // A second title line appears only when rows were left off the chart.
  if (charted < pricing_.rows.size()) {
    view_.title.push_back(
        ShownOfTotal(text("IDS_PLANS_CHEAPEST", "%1 najjeftinijih od %2"), charted, pricing_.rows.size()));
  }
  if (calculating_) view_.title.push_back(calculatingLabel_);
  // The view keeps a pointer to its own series_; PlansView cannot be copied, so that pointer
  // cannot end up pointing into another object.
  view_.series = {&series_};
}

// --- PlansBuilder -----------------------------------------------------------

struct PlansBuilder::Job {
  Key key;
  std::shared_ptr<const Tariff> tariff;
  std::vector<PricedConnection> connections;
  PlansPricing pricing;

  void Price() {
    pricing = PricePlans(*tariff, connections);
    // The copied connections are freed as soon as the pricing exists, while the job waits for its
    // done step.
    connections = {};
  }
};

PlansBuilder::PlansBuilder(BackgroundWork* work, Ready ready)
    : work_(work), ready_(std::move(ready)), tariff_(std::make_shared<const Tariff>()) {}

PlansBuilder::~PlansBuilder() = default;

void PlansBuilder::Reset(std::shared_ptr<const Tariff> tariff) {
  tariff_ = std::move(tariff);
  // A job still running for the old tariff finishes under the old generation, so Finished neither
  // caches it nor reports it.
  ++generation_;
  known_.clear();
  Cancel();
}

void PlansBuilder::Cancel() {
  wanted_.reset();
  next_.reset();
}

const PlansPricing* PlansBuilder::Request(std::size_t first, std::size_t last,
                                          std::span<const ConnectionRecord> connections) {
  const Key key{generation_, first, last};
  if (const PlansPricing* known = Find(key)) {
    // A cached answer drops any wanted or queued build, so no later Ready replaces what is shown.
    Cancel();
    return known;
  }
  wanted_ = key;
  // Only the latest request is worth building; an older queued job is dropped.
  next_.reset();
  // The same range already running: wait for it rather than start a duplicate.
  if (running_ == key) return nullptr;
  auto job = std::make_shared<Job>();
  job->key = key;
  job->tariff = tariff_;
  job->connections.reserve(connections.size());
  for (const ConnectionRecord& c : connections) job->connections.push_back({c.Start, c.End, c.Cost});
  // One build at a time: this job waits in next_ and starts when the running one finishes.
  if (running_) {
    next_ = std::move(job);
    return nullptr;
  }
  // Without a worker, or with one that finishes at once, the result is
  // known on return.
  requesting_ = true;
  Start(std::move(job));
  requesting_ = false;
  return Find(key);
}

void PlansBuilder::Start(std::shared_ptr<Job> job) {
  running_ = job->key;
  ++buildsStarted_;
  if (work_ == nullptr) {
    job->Price();
    Finished(job);
    return;
  }
  // The builder may be destroyed before done runs; the weak pointer to alive_ then fails to lock
  // and Finished is skipped.
  std::weak_ptr<int> alive = alive_;
  work_->Run([job] { job->Price(); },
             [this, alive, job] {
               if (alive.lock()) Finished(job);
             });
}

void PlansBuilder::Finished(const std::shared_ptr<Job>& job) {
  running_.reset();
  // Results of an older generation are dropped; the queued job, if any, still starts below.
  if (job->key.generation == generation_) {
    Remember(job->key, std::move(job->pricing));
    if (wanted_ == job->key) {
      wanted_.reset();
      next_.reset();
      // Find cannot fail here: Remember has just put the key first.
      if (!requesting_ && ready_) ready_(*Find(job->key));
      return;
    }
  }
  // exchange empties next_ before Start, because Start can call Finished again at once when there
  // is no worker.
  if (next_) Start(std::exchange(next_, nullptr));
}

const PlansPricing* PlansBuilder::Find(const Key& key) const {
  for (const auto& [known, pricing] : known_) {
    // The pointer is into known_ and stays valid only until Remember next inserts.
    if (known == key) return &pricing;
  }
  return nullptr;
}

void PlansBuilder::Remember(const Key& key, PlansPricing pricing) {
  known_.insert(known_.begin(), {key, std::move(pricing)});
  // The oldest result goes when more than 64 are kept.
  if (known_.size() > kKnownPricings) known_.pop_back();
}

}  // namespace tarimetar
