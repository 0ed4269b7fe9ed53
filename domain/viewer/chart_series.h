#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the statistics chart builder hands to the chart widget: series of
// points and the settings of the two chart controls (the main chart and the
// pie chart). Texts are UTF-8.
namespace tarimetar {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

// The colour of the k-th series (or point) is SeriesPalette[k].
inline constexpr std::array<Rgb, 30> SeriesPalette = {{
    {255, 0, 0},     {0, 0, 255},   {0, 128, 0},   {128, 128, 128}, {255, 255, 255},
    {128, 0, 0},     {128, 128, 0}, {0, 0, 128},   {128, 0, 128},   {0, 128, 128},
    {255, 255, 0},   {255, 0, 255}, {0, 255, 255}, {0, 255, 0},     {192, 192, 192},
    {192, 192, 192}, {255, 0, 0},   {0, 0, 255},   {0, 128, 0},     {128, 0, 0},
    {255, 0, 0},     {0, 0, 255},   {0, 128, 0},   {128, 128, 128}, {255, 255, 255},
    {128, 0, 0},     {128, 128, 0}, {0, 0, 128},   {128, 0, 128},   {0, 128, 128},
}};

// Beyond the palette the colours repeat from its start.
Rgb PaletteColour(std::size_t index);

// Weekday labels, Sunday first, with their language keys.
inline constexpr std::array<std::string_view, 7> kDefaultDayNames = {"Ned", "Pon", "Uto", "Sri",
                                                                     "Čet", "Pet", "Sub"};
inline constexpr std::array<std::string_view, 7> kDayNameKeys = {
    "IDS_STAT_DAY_SUN", "IDS_STAT_DAY_MON", "IDS_STAT_DAY_TUE", "IDS_STAT_DAY_WED",
    "IDS_STAT_DAY_THU", "IDS_STAT_DAY_FRI", "IDS_STAT_DAY_SAT"};
inline constexpr std::size_t kMaxDayNameCharacters = 7;

enum class SeriesClass { Bar, Pie, Area, Line };
enum class MarksStyle { Value, Percent };                    // smsValue, smsPercent
enum class BarGrouping { None, Side, Stacked, Stacked100 };  // mbNone, mbSide, ...
enum class AxisLabels { None, Text };  // talNone, talText: none, or the point labels

struct ChartPoint {
  double value = 0;
  std::string label;
  Rgb colour;
};

struct ChartSeries {
  SeriesClass seriesClass = SeriesClass::Bar;
  std::string title;
  std::optional<Rgb> colour;  // none: each point carries its own
  std::vector<ChartPoint> points;
  MarksStyle marksStyle = MarksStyle::Value;
  bool marksVisible = true;
  BarGrouping grouping = BarGrouping::None;  // bar series only
  bool autoMarkPosition = false;             // bar series only
};

// One chart control as the last build left it.
struct ChartView {
  std::vector<std::string> title;  // lines
  bool visible = true;
  bool enabled = true;
  bool walls3D = true;
  bool leftAxisVisible = true;
  bool frameVisible = true;
  AxisLabels bottomAxisLabels = AxisLabels::Text;
  std::vector<const ChartSeries*> series;  // attached, in order
};

}  // namespace tarimetar
