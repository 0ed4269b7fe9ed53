#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/datetime.h"
#include "domain/viewer/chart_series.h"
#include "domain/viewer/connection_cont.h"

// Turns the container's statistics into chart series for the chosen kind,
// quantity, chart style and connection types, and sets up the two chart
// controls (main and pie) the way the chart widget is to show them.
namespace tarimetar {

// (language key, built-in text) -> text, UTF-8.
using TextLookup = std::function<std::string(std::string_view key, std::string_view builtin)>;
// A date in the system's short date format.
using DateFormat = std::function<std::string(DateTime date)>;

// Kinds: 0 by connection type, 1 by day of week, 2 by day of the period,
// 3 by hour. Quantities: 0 time (hours), 1 cost, 2 impulses, 3 connections,
// 4 download (KB), 5 upload (KB), 6 average download (KB/s), 7 average
// upload (KB/s). Chart styles: 1 bars one behind the other, 2 side by side,
// 3 stacked, 4 stacked to 100 %, 5 pie, 6 area, 7 line.
class TStatistics {
 public:
  using SeriesList = std::vector<std::unique_ptr<ChartSeries>>;

  // Without a lookup the built-in texts are used; without a date format,
  // "d.M.yyyy".
  explicit TStatistics(STRConnectionCont& container, TextLookup texts = {},
                       DateFormat shortDate = {});
  virtual ~TStatistics();
  TStatistics(const TStatistics&) = delete;
  TStatistics& operator=(const TStatistics&) = delete;

  // Period back to -60000..60000 and no names selected; the series stay.
  void ClearSelection();
  // Appends a copy of a type name (its Windows-1250 bytes, at most 31 kept);
  // nothing for nullptr.
  void AddSelectedName(const char* name);
  void SetPeriod(DateTime start, DateTime end);
  void SetQuantity(int quantity) { quantity_ = quantity; }
  int GetQuantity() const { return quantity_; }
  void SetChartStyle(int style) { style_ = style; }
  int GetChartStyle() const { return style_; }
  void SetKind(int kind) { kind_ = kind; }
  int GetKind() const { return kind_; }
  void SetShowLabels(bool show) { showLabels_ = show; }
  bool GetShowLabels() const { return showLabels_; }
  // Each weekday label becomes its language text, cut to 7 characters.
  void TranslateDayNames();

  // Drops the previous series and builds the chart of the current kind.
  // False when a series cannot be created or the kind is not 0..3.
  bool Build();

  const ChartView& MainChart() const { return mainChart_; }
  const ChartView& PieChart() const { return pieChart_; }
  const SeriesList& BarSeries() const { return barSeries_; }
  const SeriesList& PieSeries() const { return pieSeries_; }
  const SeriesList& AreaSeries() const { return areaSeries_; }
  const SeriesList& LineSeries() const { return lineSeries_; }
  const std::array<std::string, 7>& DayNames() const { return dayNames_; }
  const std::vector<std::string>& SelectedNames() const { return selectedNames_; }
  DateTime PeriodStart() const { return periodStart_; }
  DateTime PeriodEnd() const { return periodEnd_; }

  // The chart title of the current quantity.
  std::string Caption() const;

 private:
  struct Bucket {
    int index;
    std::string label;
  };
  using Lookup = PeriodTotals* (STRConnectionCont::*)(const char*, int);

  ChartSeries* NewSeries(SeriesClass seriesClass);
  void AddTypePoints(ChartSeries& series);
  bool BuildByType();
  bool BuildOverBuckets(const std::vector<Bucket>& buckets, Lookup lookup,
                        const std::string& titleLine);
  bool BuildByDaysPeriod();
  void ShowOnly(ChartView& shown, ChartView& hidden);

  STRConnectionCont& container_;
  TextLookup texts_;
  DateFormat shortDate_;
  std::vector<std::string> selectedNames_;
  SeriesList barSeries_;
  SeriesList pieSeries_;
  SeriesList areaSeries_;
  SeriesList lineSeries_;
  ChartView mainChart_;
  ChartView pieChart_;
  std::array<std::string, 7> dayNames_;
  DateTime periodStart_ = -60000;
  DateTime periodEnd_ = 60000;
  int quantity_ = 0;
  int style_ = 1;
  int kind_ = 0;
  bool showLabels_ = true;
};

// The value a quantity shows for an accumulator. Kilobytes are rounded half
// up when roundKilobytes (the chart by type), truncated otherwise. The
// averages are 0 for an accumulator without time.
double QuantityValue(const PeriodTotals& e, int quantity, bool roundKilobytes);

// The first `count` characters of a UTF-8 text.
std::string FirstCharacters(std::string_view utf8, std::size_t count);

}  // namespace tarimetar
