/*
 * Tests TStatistics, which turns the connections of an STRConnectionCont into chart series. It
 * works from a kind (0 by type, 1 by weekday, 2 by day of the period, 3 by hour), a quantity and a
 * list of selected names. The file also covers QuantityValue, the translated day names, the series
 * palette and the 3D drag rotation of TChartClass. The fixture loads a log of two connections and
 * one transfer record, and Refresh repeats the order of calls a rebuild makes before Build. The
 * chart style picks the series class and grouping: 5 is a pie, 6 an area and 7 a line.
 */
#include "domain/viewer/chart_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/domain/viewer/viewer_logs.h"
#include "domain/viewer/chart_rotation.h"

namespace tarimetar {
namespace {

using testing::At;
using testing::MakeLogRecord;

// The first three palette colours, which series or points 0, 1 and 2 receive in that order.
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 128, 0};

std::vector<double> Values(const ChartSeries& series) {
  std::vector<double> values;
  for (const ChartPoint& p : series.points) values.push_back(p.value);
  return values;
}

std::vector<std::string> Labels(const ChartSeries& series) {
  std::vector<std::string> labels;
  for (const ChartPoint& p : series.points) labels.push_back(p.label);
  return labels;
}

// Two types over March 2001: HiNet on Monday 5 March 09:00-12:00 with 1536
// bytes received, "Čakovec" on Sunday 11 March 18:00-19:30 (times that are
// exact binary fractions of a day).
class ChartBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Worked hours: 09:00 to 12:00 is 3 hours and 18:00 to 19:30 is 1.5. The third and fourth
    // arguments are what the cost and impulse quantities read back, 2.5 and 5 for HiNet.
    files.WriteLog({MakeLogRecord(At(2001, 3, 5, 9, 0), At(2001, 3, 5, 12, 0), 2.5, 5, "HiNet"),
                    MakeLogRecord(At(2001, 3, 11, 18, 0), At(2001, 3, 11, 19, 30), 1, 2,
                                  "Čakovec")});
    // The transfer record shares HiNet's start, so the container joins its 1536 received bytes to
    // that connection.
    files.WriteTransfers({{At(2001, 3, 5, 9, 0), 1536, 512, 0}});
    ASSERT_TRUE(cont.Load(files.Log(), files.Transfers(), 24));
    // This sets the container's own period; the chart's period is set separately in Refresh.
    cont.SetPeriod(At(2001, 3, 1, 0, 0), At(2001, 4, 9, 23, 59));
  }

  // The refresh the main window does.
  void Refresh(int kind, int quantity, const std::vector<std::string>& names,
               DateTime from = At(2001, 3, 1, 0, 0), DateTime to = At(2001, 4, 9, 0, 0)) {
    // Clearing first keeps names from an earlier refresh out of the selection. An ASSERT here only
    // leaves this helper, not the test.
    chart.ClearSelection();
    chart.SetPeriod(from, to);
    chart.SetQuantity(quantity);
    chart.SetKind(kind);
    for (const std::string& name : names) chart.AddSelectedName(name.c_str());
    ASSERT_TRUE(chart.Build());
  }

  // As stored, in Windows-1250.
  static std::string Cakovec() { return std::string(1, '\xC8') + "akovec"; }

  testing::LogDir files;
  STRConnectionCont cont;
  TStatistics chart{cont};
};

TEST_F(ChartBuilderTest, ByTypeOneBarPerTypeWithAccumulator) {
  // Nobody matches no connection and gets no bar, and the Windows-1250 name selected comes back as
  // a UTF-8 label.
  Refresh(0, 0, {"HiNet", "Nobody", Cakovec()});
  ASSERT_EQ(chart.BarSeries().size(), 1U);
  // By type gives a single series, and each of its points takes its own palette colour.
  const ChartSeries& bars = *chart.BarSeries()[0];
  EXPECT_EQ(Values(bars), (std::vector<double>{3, 1.5}));
  EXPECT_EQ(Labels(bars), (std::vector<std::string>{"HiNet", "Čakovec"}));
  EXPECT_EQ(bars.points[0].colour, kRed);
  EXPECT_EQ(bars.points[1].colour, kBlue);
  EXPECT_EQ(bars.grouping, BarGrouping::None);
  EXPECT_TRUE(bars.autoMarkPosition);
  EXPECT_EQ(bars.marksStyle, MarksStyle::Value);

  const ChartView& main = chart.MainChart();
  EXPECT_EQ(main.title, (std::vector<std::string>{"Vrijeme na vezi (sati)"}));
  EXPECT_EQ(main.series, (std::vector<const ChartSeries*>{&bars}));
  EXPECT_EQ(main.bottomAxisLabels, AxisLabels::None);
  EXPECT_TRUE(main.visible && main.enabled && main.walls3D && main.leftAxisVisible);
  // The pie chart stays hidden when the style is not a pie.
  EXPECT_FALSE(chart.PieChart().visible);
}

TEST_F(ChartBuilderTest, ByTypeAsPie) {
  // Style 5 moves the series to the pie chart and hides the main one. Turning labels off hides the
  // marks, which show percentages.
  chart.SetChartStyle(5);
  chart.SetShowLabels(false);
  Refresh(0, 1, {"HiNet", Cakovec()});
  ASSERT_EQ(chart.PieSeries().size(), 1U);
  const ChartSeries& pie = *chart.PieSeries()[0];
  EXPECT_EQ(Values(pie), (std::vector<double>{2.5, 1}));
  EXPECT_EQ(pie.marksStyle, MarksStyle::Percent);
  EXPECT_FALSE(pie.marksVisible);
  EXPECT_EQ(chart.PieChart().title, (std::vector<std::string>{"Trošak (Kuna)"}));
  EXPECT_EQ(chart.PieChart().series.size(), 1U);
  EXPECT_TRUE(chart.PieChart().visible);
  EXPECT_FALSE(chart.MainChart().visible);
  EXPECT_TRUE(chart.MainChart().series.empty());
}

TEST_F(ChartBuilderTest, ByTypeAreaAndLineStylesGiveNoSeries) {
  // A bar chart is built first, so the title checked below comes from this build and not from the
  // quantity 3 ones.
  Refresh(0, 0, {"HiNet"});
  for (const int style : {6, 7}) {
    chart.SetChartStyle(style);
    Refresh(0, 3, {"HiNet"});
    EXPECT_TRUE(chart.BarSeries().empty() && chart.AreaSeries().empty() &&
                chart.LineSeries().empty());
    EXPECT_TRUE(chart.MainChart().series.empty());
    // The rest of the chart stays as the previous build left it.
    EXPECT_EQ(chart.MainChart().title, (std::vector<std::string>{"Vrijeme na vezi (sati)"}));
  }
}

TEST_F(ChartBuilderTest, ByWeekdaySundayFirst) {
  // By weekday gives one series per selected name, each with seven points and Sunday at index 0.
  // HiNet's 5 impulses fall on Monday, and the Sunday call's 2 fall on index 0.
  Refresh(1, 2, {"HiNet", Cakovec()});
  ASSERT_EQ(chart.BarSeries().size(), 2U);
  const ChartSeries& hinet = *chart.BarSeries()[0];
  EXPECT_EQ(Labels(hinet),
            (std::vector<std::string>{"Ned", "Pon", "Uto", "Sri", "Čet", "Pet", "Sub"}));
  EXPECT_EQ(Values(hinet), (std::vector<double>{0, 5, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Values(*chart.BarSeries()[1]), (std::vector<double>{2, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(hinet.title, "HiNet");
  EXPECT_EQ(chart.BarSeries()[1]->title, "Čakovec");
  EXPECT_EQ(hinet.colour, kRed);
  EXPECT_EQ(chart.BarSeries()[1]->colour, kBlue);
  // Every point of a weekday series shares the series colour.
  EXPECT_EQ(chart.BarSeries()[1]->points[0].colour, kBlue);
  EXPECT_EQ(chart.MainChart().title, (std::vector<std::string>{"Utrošeno impulsa"}));
  EXPECT_EQ(chart.MainChart().bottomAxisLabels, AxisLabels::Text);
}

TEST_F(ChartBuilderTest, ByDayOfThePeriodShowsAtMost31Days) {
  // The period runs to 9 April, but only the 31 days from its start are shown; index 4 is 5 March,
  // with 3 hours.
  Refresh(2, 0, {"HiNet"});
  ASSERT_EQ(chart.BarSeries().size(), 1U);
  const ChartSeries& days = *chart.BarSeries()[0];
  ASSERT_EQ(days.points.size(), 31U);
  EXPECT_EQ(days.points.front().label, "1.3.2001");
  EXPECT_EQ(days.points.back().label, "31.3.2001");
  EXPECT_EQ(days.points[4].value, 3);  // 5 March
  EXPECT_EQ(chart.MainChart().title,
            (std::vector<std::string>{"Vrijeme na vezi (sati) 1.3.2001 - 31.3.2001"}));

  // A period that ends before it starts still gives the one series, but with no points.
  Refresh(2, 0, {"HiNet"}, At(2001, 3, 9, 0, 0), At(2001, 3, 5, 0, 0));
  ASSERT_EQ(chart.BarSeries().size(), 1U);
  EXPECT_TRUE(chart.BarSeries()[0]->points.empty());
}

TEST_F(ChartBuilderTest, ByHourWithEveryBarGroupingAreaAndLine) {
  struct Case {
    int style;
    SeriesClass seriesClass;
    BarGrouping grouping;
  };
  // Styles 1 to 4 are bars with no grouping, side, stacked and 100 percent grouping; 6 is area and
  // 7 is line.
  for (const Case& c : {Case{1, SeriesClass::Bar, BarGrouping::None},
                        Case{2, SeriesClass::Bar, BarGrouping::Side},
                        Case{3, SeriesClass::Bar, BarGrouping::Stacked},
                        Case{4, SeriesClass::Bar, BarGrouping::Stacked100},
                        Case{6, SeriesClass::Area, BarGrouping::None},
                        Case{7, SeriesClass::Line, BarGrouping::None}}) {
    SCOPED_TRACE(c.style);
    chart.SetChartStyle(c.style);
    // HiNet is chosen twice and gets a second series of its own, the third one, coloured green.
    Refresh(3, 3, {"HiNet", Cakovec(), "HiNet"});
    ASSERT_EQ(chart.MainChart().series.size(), 3U);
    const ChartSeries& third = *chart.MainChart().series[2];
    EXPECT_EQ(third.seriesClass, c.seriesClass);
    EXPECT_EQ(third.grouping, c.grouping);
    EXPECT_EQ(third.colour, kGreen);
    EXPECT_EQ(third.points.size(), 24U);
    EXPECT_EQ(third.points[23].label, "23");
    // Hour 9 holds the call's 1, while hour 13, after its 12:00 end, holds 0.
    EXPECT_EQ(third.points[9].value, 1);
    EXPECT_EQ(third.points[12].value, 1);  // the zero-length piece at 12:00 counts
    EXPECT_EQ(third.points[13].value, 0);
  }
}

TEST_F(ChartBuilderTest, PieStyleGivesBucketChartsNoSeries) {
  // A pie style makes no series for the by-hour kind, yet the rest of the chart is still built,
  // title included, and the main chart stays visible.
  chart.SetChartStyle(5);
  Refresh(3, 0, {"HiNet"});
  EXPECT_TRUE(chart.MainChart().series.empty());
  EXPECT_TRUE(chart.PieSeries().empty());
  EXPECT_TRUE(chart.MainChart().visible);
  EXPECT_EQ(chart.MainChart().title, (std::vector<std::string>{"Vrijeme na vezi (sati)"}));
}

TEST_F(ChartBuilderTest, KilobytesRoundOnlyInTheChartByType) {
  // 1536 bytes are 1.5 KB: the by-type bar rounds it to 2, while the Monday point of the
  // by-weekday chart is 1.
  Refresh(0, 4, {"HiNet"});
  EXPECT_EQ(Values(*chart.BarSeries()[0]), (std::vector<double>{2}));  // 1.5 KB
  Refresh(1, 4, {"HiNet"});
  EXPECT_EQ(chart.BarSeries()[0]->points[1].value, 1);  // Monday
}

TEST_F(ChartBuilderTest, UnknownKindFails) {
  // Kinds run from 0 to 3, so kind 4 makes Build fail.
  chart.SetKind(4);
  EXPECT_FALSE(chart.Build());
}

// Quantity 0 is hours, 1 cost, 3 count and 4 kilobytes received; 8 lies outside and gives 0.
// Quantity 7 is sent kilobytes per second of connection time: half an hour is 1800 seconds, which
// gives 1535 / 1024 / 1800.
TEST(QuantityValue, EveryQuantity) {
  PeriodTotals e;
  e.Time = 0.5 / 24;  // half an hour
  e.Cost = 3.75;
  // An impulse count of -1 reads back through quantity 2 as 4294967295, the largest 32-bit
  // unsigned value.
  e.Impulses = -1;
  e.Count = 4;
  e.Received = 1843200;  // 1800 KB
  e.Sent = 1535;
  struct Case {
    int quantity;
    double byType;
    double other;
  };
  for (const Case& c : {Case{0, 0.5, 0.5}, Case{1, 3.75, 3.75}, Case{2, 4294967295.0, 4294967295.0},
                        Case{3, 4, 4}, Case{4, 1800, 1800}, Case{5, 1, 1},
                        Case{6, 1, 1}, Case{7, 1535.0 / 1024 / 1800, 1535.0 / 1024 / 1800},
                        Case{8, 0, 0}}) {
    EXPECT_DOUBLE_EQ(QuantityValue(e, c.quantity, true), c.byType) << c.quantity;
    EXPECT_DOUBLE_EQ(QuantityValue(e, c.quantity, false), c.other) << c.quantity;
  }
  // With no connection time, the averaging quantities 6 and 7 give 0 instead of dividing by zero.
  e.Time = 0;  // a zero-length piece: no average
  EXPECT_EQ(QuantityValue(e, 6, false), 0);
  EXPECT_EQ(QuantityValue(e, 7, true), 0);
}

TEST(DayNames, TranslatedNamesAreCutToSevenCharacters) {
  STRConnectionCont cont;
  // The callback gets each key with its built-in name and returns the text to show; returning the
  // built-in name keeps it.
  TStatistics chart(cont, [](std::string_view key, std::string_view builtin) {
    if (key == "IDS_STAT_DAY_SUN") return std::string("Nedjelja!");
    if (key == "IDS_STAT_DAY_THU") return std::string("Četvrtak");
    return std::string(builtin);
  });
  chart.TranslateDayNames();
  // Names are cut by characters, not bytes: Četvrtak keeps Č, which takes two bytes in UTF-8,
  // among its seven characters.
  EXPECT_EQ(chart.DayNames()[0], "Nedjelj");
  EXPECT_EQ(chart.DayNames()[4], "Četvrta");
  EXPECT_EQ(chart.DayNames()[6], "Sub");
}

TEST(SeriesPalette, RepeatsBeyondThirtySeries) {
  // The palette has 30 colours, so index 30 starts again at red.
  EXPECT_EQ(PaletteColour(0), kRed);
  EXPECT_EQ(PaletteColour(14), (Rgb{192, 192, 192}));
  EXPECT_EQ(PaletteColour(29), (Rgb{0, 128, 128}));
  EXPECT_EQ(PaletteColour(30), kRed);
}

class FakeChart : public Chart3DView {
 public:
  bool Is3D() const override { return view3D; }
  int Rotation() const override { return rotation; }
  int Elevation() const override { return elevation; }
  void SetRotation(int degrees) override { rotation = degrees; }
  void SetElevation(int degrees) override { elevation = degrees; }

  bool view3D = true;
  // The starting angles that the drags are measured from.
  int rotation = 350;
  int elevation = 345;
};

TEST(ChartRotation, DragTurnsWithinLimits) {
  struct Case {
    const char* what;
    int dx;
    int dy;
    int rotation;
    int elevation;
  };
  // A drag turns by half its pixel distance, truncated toward zero, and both angles are held
  // between 270 and 360. So 100 pixels ask for 350 + 50 = 400 and get 360, -9 pixels give -4, and
  // 11 pixels up raise the elevation by 5.
  const std::vector<Case> cases = {
      {"100 pixels right asks for 400 and gets 360", 100, 0, 360, 345},
      {"9 pixels left turns back 4 degrees", -9, 0, 346, 345},
      {"far left stops at 270", -1000, 0, 270, 345},
      {"up raises the view", 0, -11, 350, 350},
      {"far down stops at 270", 0, 1000, 350, 270},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeChart view;
    TChartClass rotation;
    rotation.SetChart(kMainChartIndex, &view);
    rotation.BeginRotate(kMainChartIndex, 200, 100);
    rotation.Rotate(kMainChartIndex, 200 + c.dx / 2, 100 + c.dy / 2);  // on the way
    rotation.Rotate(kMainChartIndex, 200 + c.dx, 100 + c.dy);
    EXPECT_EQ(view.rotation, c.rotation);
    EXPECT_EQ(view.elevation, c.elevation);
  }
}

TEST(ChartRotation, TurnsOnlyWhileDraggingA3DChart) {
  FakeChart view;
  TChartClass rotation;
  rotation.SetChart(kMainChartIndex, &view);
  // SetChart ignores an index that is no chart, and the pie slot stays empty because it was never
  // set.
  rotation.SetChart(3, &view);  // not an index of a chart
  EXPECT_EQ(rotation.GetChart(3), nullptr);
  EXPECT_EQ(rotation.GetChart(kPieChartIndex), nullptr);

  // Rotate does nothing before BeginRotate, after EndRotate, or while the chart is not 3D.
  rotation.Rotate(kMainChartIndex, 500, 0);  // not rotating
  EXPECT_EQ(view.rotation, 350);
  rotation.BeginRotate(kMainChartIndex, 0, 0);
  rotation.EndRotate();
  rotation.Rotate(kMainChartIndex, -20, 0);
  EXPECT_EQ(view.rotation, 350);
  view.view3D = false;
  rotation.BeginRotate(kMainChartIndex, 0, 0);
  rotation.Rotate(kMainChartIndex, -20, 0);
  EXPECT_EQ(view.rotation, 350);
}

}  // namespace
}  // namespace tarimetar
