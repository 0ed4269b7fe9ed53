/*
 * Builds chart series from the connection container for one of four kinds and sets up the main and
 * pie chart views to show them. Build clears the charts and the owned series lists, then takes one
 * path. By type makes a single series with a point per selected name. The weekday, period-day and
 * hour kinds share BuildOverBuckets, which makes one series per name with a point per bucket,
 * fetched through a member-pointer lookup on the container. The four per-class lists own the
 * series; the chart views hold only raw pointers into them. Selection, period, quantity, style and
 * labels are set before Build.
 */
#include "domain/viewer/chart_builder.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

#include "common/codepage.h"

namespace tarimetar {
namespace {

// Pairs a language key with the built-in text handed to the lookup; the table is indexed by
// quantity number.
struct QuantityCaption {
  std::string_view key;
  std::string_view builtin;
};

constexpr std::array<QuantityCaption, 8> kQuantityCaptions = {{
    {"IDS_STAT_CHARTSTR_TIME", "Vrijeme na vezi (sati)"},
    {"IDS_STAT_CHARTSTR_COST", "Trošak (Kuna)"},
    {"IDS_STAT_CHARTSTR_UNITS", "Utrošeno impulsa"},
    {"IDS_STAT_CHARTSTR_NUMCONN", "Broj veza"},
    {"IDS_STAT_CHARTSTR_DOWNLOAD", "Download (KB)"},
    {"IDS_STAT_CHARTSTR_UPLOAD", "Upload (KB)"},
    {"IDS_STAT_CHARTSTR_AVERAGEDL", "Prosječan download (KB/s)"},
    {"IDS_STAT_CHARTSTR_AVERAGEUL", "Prosječan upload (KB/s)"},
}};

// Names are cut by bytes rather than characters, since they are kept as Windows-1250 text.
constexpr std::size_t kMaxSelectedNameBytes = 31;
// The by-day-of-period chart shows no more than this many days.
constexpr int kMaxPeriodDays = 31;

// Example: 1536 bytes is 1.5 KB, which gives 2 when rounding half up and 1 when truncating.
double Kilobytes(double bytes, bool roundHalfUp) {
  return Trunc(bytes / 1024 + (roundHalfUp ? 0.5 : 0.0));
}

// Kilobytes per second over the accumulated time; 0 without time.
double KilobytesPerSecond(double bytes, double days) {
  // days is the accumulator's time in days; for example, 0.5 days is 43200 seconds, so 44236800
  // bytes (43200 KB) received averages 1 KB/s.
  const double seconds = days * 24 * 3600;
  return seconds > 0 ? bytes / 1024 / seconds : 0.0;
}

std::string DefaultShortDate(DateTime date) {
  const DateTimeParts parts = DecodeDateTime(date);
  return std::to_string(parts.day) + "." + std::to_string(parts.month) + "." +
         std::to_string(parts.year);
}

// Only bar styles 2 to 4 group; style 1 and any other value give no grouping, with the bars one
// behind the other.
BarGrouping GroupingOfStyle(int style) {
  switch (style) {
    case 2: return BarGrouping::Side;
    case 3: return BarGrouping::Stacked;
    case 4: return BarGrouping::Stacked100;
    default: return BarGrouping::None;
  }
}

bool IsBarStyle(int style) { return style >= 1 && style <= 4; }

// The series class of a chart over buckets; none for the pie style.
std::optional<SeriesClass> BucketSeriesClass(int style) {
  if (IsBarStyle(style)) return SeriesClass::Bar;
  if (style == 6) return SeriesClass::Area;
  if (style == 7) return SeriesClass::Line;
  return std::nullopt;
}

}  // namespace

// Wraps around the palette, so colours repeat once there are more points or series than palette
// entries.
Rgb PaletteColour(std::size_t index) { return SeriesPalette[index % SeriesPalette.size()]; }

// Counts a character at each byte that is not a continuation byte (10xxxxxx) and cuts just before
// the lead byte of the character that follows the first count characters. Example: "Četvrtak" with
// count 3 gives "Čet", which is four bytes because Č takes two. Shorter texts come back whole.
std::string FirstCharacters(std::string_view utf8, std::size_t count) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const bool startsCharacter = (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
    if (startsCharacter && characters++ == count) return std::string(utf8.substr(0, i));
  }
  return std::string(utf8);
}

double QuantityValue(const PeriodTotals& e, int quantity, bool roundKilobytes) {
  switch (quantity) {
    // Time is held in days, so it is multiplied by 24 to give hours.
    case 0: return e.Time * 24;
    case 1: return e.Cost;
    case 2: return static_cast<double>(static_cast<std::uint32_t>(e.Impulses));
    case 3: return static_cast<double>(e.Count);
    case 4: return Kilobytes(e.Received, roundKilobytes);
    case 5: return Kilobytes(e.Sent, roundKilobytes);
    case 6: return KilobytesPerSecond(e.Received, e.Time);
    case 7: return KilobytesPerSecond(e.Sent, e.Time);
    default: return 0;
  }
}

TStatistics::TStatistics(STRConnectionCont& container, TextLookup texts, DateFormat shortDate)
    : container_(container), texts_(std::move(texts)), shortDate_(std::move(shortDate)) {
  // Filling empty std::function members here means later calls never have to check them: texts
  // fall back to the built-in text, and dates fall back to DefaultShortDate.
  if (!texts_) {
    texts_ = [](std::string_view, std::string_view builtin) { return std::string(builtin); };
  }
  if (!shortDate_) shortDate_ = DefaultShortDate;
  // Built-in day names stay in place until TranslateDayNames replaces them.
  std::copy(kDefaultDayNames.begin(), kDefaultDayNames.end(), dayNames_.begin());
  // The pie chart starts hidden; only BuildByType with style 5 makes it visible.
  pieChart_.visible = false;
}

// The charts only show the series; they belong to the lists.
TStatistics::~TStatistics() = default;

void TStatistics::ClearSelection() {
  periodStart_ = -60000;
  periodEnd_ = 60000;
  selectedNames_.clear();
}

void TStatistics::AddSelectedName(const char* name) {
  if (name == nullptr) return;
  selectedNames_.emplace_back(std::string_view(name).substr(0, kMaxSelectedNameBytes));
}

void TStatistics::SetPeriod(DateTime start, DateTime end) {
  periodStart_ = start;
  periodEnd_ = end;
}

void TStatistics::TranslateDayNames() {
  for (std::size_t day = 0; day < dayNames_.size(); ++day) {
    // Looks up each day by its key, with the built-in name as fallback, then trims it with
    // FirstCharacters because a translation may be longer.
    dayNames_[day] =
        FirstCharacters(texts_(kDayNameKeys[day], kDefaultDayNames[day]), kMaxDayNameCharacters);
  }
}

std::string TStatistics::Caption() const {
  // A quantity outside the caption table gives an empty title instead of indexing past the end.
  if (quantity_ < 0 || quantity_ >= static_cast<int>(kQuantityCaptions.size())) return {};
  const QuantityCaption& caption = kQuantityCaptions[static_cast<std::size_t>(quantity_)];
  return texts_(caption.key, caption.builtin);
}

bool TStatistics::Build() {
  // The charts' raw pointers are dropped before the owning lists free the series, so no chart is
  // left pointing at a freed series.
  mainChart_.series.clear();
  pieChart_.series.clear();
  barSeries_.clear();
  pieSeries_.clear();
  areaSeries_.clear();
  lineSeries_.clear();
  switch (kind_) {
    case 0: return BuildByType();
    case 1: {
      std::vector<Bucket> weekdays;
      // Bucket indexes 1 to 7 are passed to GetByDays, with labels taken from dayNames_[0] to
      // dayNames_[6].
      for (int day = 1; day <= 7; ++day) weekdays.push_back({day, dayNames_[day - 1]});
      return BuildOverBuckets(weekdays, &STRConnectionCont::GetByDays, Caption());
    }
    case 2: return BuildByDaysPeriod();
    case 3: {
      std::vector<Bucket> hours;
      // Hour buckets run from 0 to 23, each labelled with its own number.
      for (int hour = 0; hour < 24; ++hour) hours.push_back({hour, std::to_string(hour)});
      return BuildOverBuckets(hours, &STRConnectionCont::GetByHours, Caption());
    }
    default: return false;
  }
}

// Created unattached and kept in the list of its class; nullptr when it
// cannot be created.
ChartSeries* TStatistics::NewSeries(SeriesClass seriesClass) {
  // Any class other than bar, pie or area goes into the line list.
  SeriesList& list = seriesClass == SeriesClass::Bar    ? barSeries_
                     : seriesClass == SeriesClass::Pie  ? pieSeries_
                     : seriesClass == SeriesClass::Area ? areaSeries_
                                                        : lineSeries_;
  try {
    list.push_back(std::make_unique<ChartSeries>());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  list.back()->seriesClass = seriesClass;
  return list.back().get();
}

// One point per selected name that has an accumulator, coloured by the
// number of points before it.
void TStatistics::AddTypePoints(ChartSeries& series) {
  // Names without an accumulator are skipped, and colouring by points.size() keeps the colours
  // consecutive across the skipped names.
  for (const std::string& name : selectedNames_) {
    const PeriodTotals* e = container_.GetByConnections(name.c_str());
    if (e == nullptr) continue;
    series.points.push_back({QuantityValue(*e, quantity_, true), Cp1250ToUtf8(name),
                             PaletteColour(series.points.size())});
  }
}

void TStatistics::ShowOnly(ChartView& shown, ChartView& hidden) {
  shown.visible = true;
  // Only the shown view is enabled here; the hidden view's enabled flag is left as it was.
  hidden.visible = false;
  shown.enabled = true;
}

bool TStatistics::BuildByType() {
  // Styles 6 and 7 and any unknown style match neither branch: nothing is added, both views keep
  // their visibility, and true is returned.
  if (IsBarStyle(style_)) {
    ChartSeries* series = NewSeries(SeriesClass::Bar);
    if (series == nullptr) return false;
    AddTypePoints(*series);
    mainChart_.title = {Caption()};
    series->marksStyle = MarksStyle::Value;
    series->marksVisible = showLabels_;
    series->grouping = BarGrouping::None;
    series->autoMarkPosition = true;
    mainChart_.series.push_back(series);
    mainChart_.walls3D = true;
    mainChart_.leftAxisVisible = true;
    mainChart_.frameVisible = true;
    mainChart_.bottomAxisLabels = AxisLabels::None;
    ShowOnly(mainChart_, pieChart_);
  } else if (style_ == 5) {
    ChartSeries* series = NewSeries(SeriesClass::Pie);
    if (series == nullptr) return false;
    AddTypePoints(*series);
    pieChart_.title = {Caption()};
    series->marksStyle = MarksStyle::Percent;
    series->marksVisible = showLabels_;
    pieChart_.series.push_back(series);
    pieChart_.bottomAxisLabels = AxisLabels::None;
    ShowOnly(pieChart_, mainChart_);
  }
  return true;
}

// One series per selected name with a point for every bucket (0 where the
// name has no accumulator); no series for the pie style.
bool TStatistics::BuildOverBuckets(const std::vector<Bucket>& buckets, Lookup lookup,
                                   const std::string& titleLine) {
  const std::optional<SeriesClass> seriesClass = BucketSeriesClass(style_);
  // Because seriesClass is tested in the loop condition, the pie style adds no series but still
  // sets the title and shows the main chart.
  for (std::size_t k = 0; seriesClass && k < selectedNames_.size(); ++k) {
    ChartSeries* series = NewSeries(*seriesClass);
    if (series == nullptr) return false;
    const std::string& name = selectedNames_[k];
    series->title = Cp1250ToUtf8(name);
    for (const Bucket& bucket : buckets) {
      // Calls the chosen container method through the member pointer; a nullptr result for a
      // bucket gives a 0 point, so every series has exactly one point per bucket.
      const PeriodTotals* e = (container_.*lookup)(name.c_str(), bucket.index);
      series->points.push_back({e != nullptr ? QuantityValue(*e, quantity_, false) : 0.0,
                                bucket.label, PaletteColour(k)});
    }
    // Colours follow the name's position k in the selection, so a name keeps the same colour in
    // every bucket.
    series->colour = PaletteColour(k);
    series->marksStyle = MarksStyle::Value;
    series->marksVisible = showLabels_;
    // Grouping and automatic mark positions apply only to bars; area and line series keep their
    // defaults.
    if (*seriesClass == SeriesClass::Bar) {
      series->grouping = GroupingOfStyle(style_);
      series->autoMarkPosition = true;
    }
    mainChart_.series.push_back(series);
  }
  mainChart_.title = {titleLine};
  mainChart_.walls3D = true;
  mainChart_.leftAxisVisible = true;
  mainChart_.frameVisible = true;
  mainChart_.bottomAxisLabels = AxisLabels::Text;
  ShowOnly(mainChart_, pieChart_);
  return true;
}

// Days of the period from its first day, at most 31; the title names the
// first and the last day shown.
bool TStatistics::BuildByDaysPeriod() {
  // Counts whole days from the first to the last inclusive, capped at kMaxPeriodDays. Example: a
  // start of 10.2 and an end of 12.7 give 12 - 10 + 1 = 3 days, at offsets 0 to 2.
  const double n = std::min<double>(Trunc(periodEnd_) - Trunc(periodStart_) + 1, kMaxPeriodDays);
  const int shown = n >= 1 ? static_cast<int>(n) : 0;
  std::vector<Bucket> days;
  // The bucket index is the day's offset from the period start, which GetByDaysPeriod receives;
  // labels step one day at a time from periodStart_.
  for (int day = 0; day < shown; ++day) days.push_back({day, shortDate_(periodStart_ + day)});
  const std::string title =
      Caption() + " " + shortDate_(periodStart_) + " - " + shortDate_(periodStart_ + n - 1);
  return BuildOverBuckets(days, &STRConnectionCont::GetByDaysPeriod, title);
}

}  // namespace tarimetar
