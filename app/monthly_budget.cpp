/*
 * Works out how far the month's spending has got through the monthly budget and tells each
 * threshold once. The threshold is the logged cost of the month's connections plus the cost of the
 * connection being counted. Check keeps the logged cost and the highest threshold already told,
 * reading them again only when the month or the count changes. The told threshold is saved as a
 * "month:percent" mark through the settings store, so the same month is not told twice and a new
 * month starts from zero.
 */
#include "app/monthly_budget.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "common/decimal.h"
#include "domain/settings.h"
#include "storage/connection_log.h"

namespace tarimetar {
namespace {

// Highest first because ReachedBudgetThreshold returns the first one reached. For spent 85 of
// budget 100, 100 % fails (8500 < 10000) and 80 % matches (8500 >= 8000).
constexpr std::array<int, 3> kThresholds{100, 80, 50};  // highest first
constexpr const char* kMarkSetting = "MonthlyBudgetWarned";

struct MonthSpan {
  DateTime first = 0;
  DateTime next = 0;
};

// A half-open span [first, next). December rolls over to January 1 of the next year.
MonthSpan MonthOf(DateTime when) {
  const DateTimeParts parts = DecodeDateTime(when);
  const bool december = parts.month == 12;
  return {EncodeDate(parts.year, parts.month, 1),
          EncodeDate(december ? parts.year + 1 : parts.year, december ? 1 : parts.month + 1, 1)};
}

// An empty text is refused, so a mark like "2024-:80" is not accepted.
bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

// Zero-padded to the seven-character "YYYY-MM" form that ParseBudgetMark requires.
std::string MonthKey(DateTime when) {
  const DateTimeParts parts = DecodeDateTime(when);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d", parts.year, parts.month);
  return text;
}

std::string FormatBudgetMark(const BudgetMark& mark) {
  return mark.month + ":" + std::to_string(mark.percent);
}

// A second colon ends up in the percent part and fails the digit check. Limiting the percent to
// three digits keeps std::stoi within int range.
std::optional<BudgetMark> ParseBudgetMark(std::string_view text) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view month = text.substr(0, colon);
  const std::string_view percent = text.substr(colon + 1);
  if (month.size() != 7 || month[4] != '-' || !IsDigits(month.substr(0, 4)) ||
      !IsDigits(month.substr(5)) || !IsDigits(percent) || percent.size() > 3) {
    return std::nullopt;
  }
  return BudgetMark{std::string(month), std::stoi(std::string(percent))};
}

// Multiplies instead of dividing. The negated comparison also rejects a NaN budget.
int ReachedBudgetThreshold(double spent, double budget) {
  if (!(budget > 0) || !std::isfinite(budget) || !std::isfinite(spent)) return 0;
  for (const int percent : kThresholds) {
    if (spent * 100 >= budget * percent) return percent;
  }
  return 0;
}

// A record counts in the month its connection started, even if it ran into the next month.
double LoggedCostOfMonth(const std::string& logFile, DateTime when) {
  const MonthSpan month = MonthOf(when);
  double total = 0;
  const auto scan = ScanLogFile(logFile, RecordFileReading(), [&](std::span<const LogRecord> block) {
    for (const LogRecord& record : block) {
      if (record.start >= month.first && record.start < month.next && std::isfinite(record.cost)) {
        total += record.cost;
      }
    }
  });
  // A failed scan discards any partial total.
  return scan ? total : 0;
}

MonthlyBudgetWatch::MonthlyBudgetWatch(SettingsStore& store, CounterView& view,
                                       const TextSource& texts, std::string logFile)
    : store_(store), view_(view), texts_(texts), logFile_(std::move(logFile)) {}

// A budget of 0, negative or NaN returns before the cache is touched.
void MonthlyBudgetWatch::Check(double budget, DateTime now, DateTime countStart,
                               double runningCost) {
  if (!(budget > 0)) return;
  const std::string month = MonthKey(now);
  // A new countStart means a new connection, whose predecessor has been logged since the last
  // read.
  if (month != loggedMonth_ || countStart != loggedCount_) {
    loggedCost_ = logFile_.empty() ? 0 : LoggedCostOfMonth(logFile_, now);
    loggedMonth_ = month;
    loggedCount_ = countStart;
    const auto mark = ParseBudgetMark(ReadTextSetting(store_, kMarkSetting, ""));
    // A mark from another month (or an unreadable one) resets told_ to 0.
    told_ = mark && mark->month == month ? mark->percent : 0;
  }
  const int reached = ReachedBudgetThreshold(loggedCost_ + runningCost, budget);
  // Each threshold is told only once per month, and lower ones are never told after a higher one.
  if (reached <= told_) return;
  told_ = reached;
  WriteTextSetting(store_, kMarkSetting, FormatBudgetMark({month, reached}));
  Announce(reached, budget);
}

// Only the highest threshold reached is told: a jump past two of them at
// once (a long connection logged while the counter was closed) is one notice.
void MonthlyBudgetWatch::Announce(int percent, double budget) {
  const std::string text = texts_.GetLangText("IDS_BUDGET_REACHED", "Potrošeno od mjesečnog budžeta:") +
                           " " + std::to_string(percent) + " %";
  view_.SetStatusLine(text);
  view_.ShowTrayMessage(texts_.GetLangText("IDS_BUDGET_TITLE", "Mjesečni budžet"),
                        text + " (" + FormatFixed(budget, 2) + ")");
}

}  // namespace tarimetar
