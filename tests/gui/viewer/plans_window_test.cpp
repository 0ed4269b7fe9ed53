#include "gui/viewer/viewer_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

#include "gui/widgets/chart/chart_widget.h"
#include "platform/fakes/fakes.h"
#include "tests/app/viewer/viewer_fakes.h"
#include "tests/gui/counter/qt_test_app.h"
#include "tests/support/consumption_log.h"

namespace tarimetar {
namespace {

class PlansWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TestApplication();
    testing::WriteLog(dir_.Path(), testing::GenerateLog(2015, 1, 8));
    window_ = std::make_unique<TVAVavodivavuApp>(
        ViewerWindowServices{language_, store_, dir_.Path(), true, "", "", {}});
    window_->show();
    ASSERT_TRUE(window_->OpenLogFile(LogFilePath(dir_.Path())));
  }
  template <typename T = QObject>
  T* Find(const char* name) const {
    T* found = window_->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QString Cell(int row, int column) const {
    const QTableWidgetItem* item = Find<QTableWidget>("PlansTable")->item(row, column);
    return item ? item->text() : QString();
  }
  const ChartView& ShownChart() const { return *Find<ChartWidget>("Chart")->View(); }

  testing::TempDir dir_;
  testing::FakeViewerLanguage language_;
  MemorySettingsStore store_;
  std::unique_ptr<TVAVavodivavuApp> window_;
};

TEST_F(PlansWindowTest, ThePlansButtonShowsTheTableAndTheChartOfThePlans) {
  auto* plans = Find<QTableWidget>("PlansTable");
  auto* connections = Find<QTableView>("Table");
  EXPECT_FALSE(plans->isVisible());
  Find<QToolButton>("toolPlans")->click();
  EXPECT_TRUE(plans->isVisible());
  EXPECT_FALSE(connections->isVisible());
  EXPECT_TRUE(Find<QAction>("menPlans")->isChecked());

  // The presets' plans, cheapest first, then the paid row.
  const PlansView& view = window_->Session().Plans();
  const int planCount = static_cast<int>(view.Rows().size());
  ASSERT_GT(planCount, 35);
  ASSERT_EQ(plans->rowCount(), planCount + 1);
  EXPECT_EQ(plans->horizontalHeaderItem(0)->text(), "Plan");
  for (int row = 0; row < planCount; ++row) {
    EXPECT_EQ(Cell(row, 0).toStdString(), view.Rows()[static_cast<std::size_t>(row)].name);
  }
  EXPECT_EQ(Cell(planCount, 0), "Plaćeno");
  EXPECT_FALSE(Cell(planCount, 2).isEmpty());

  const ChartView& chart = ShownChart();
  ASSERT_EQ(chart.series.size(), 1u);
  const auto& points = chart.series[0]->points;
  ASSERT_EQ(static_cast<int>(points.size()), planCount + 1);
  EXPECT_EQ(points[0].label, "Plaćeno");
  EXPECT_DOUBLE_EQ(points[0].value, view.Paid());
  EXPECT_GT(view.Paid(), 0);
  for (int i = 1; i < planCount; ++i) EXPECT_LE(points[i].value, points[i + 1].value) << i;
}

TEST_F(PlansWindowTest, ChoosingAQuantityReturnsToTheStatistics) {
  Find<QAction>("menPlans")->trigger();
  Find<QAction>("menTime")->trigger();
  EXPECT_FALSE(Find<QTableWidget>("PlansTable")->isVisible());
  EXPECT_TRUE(Find<QTableView>("Table")->isVisible());
  EXPECT_FALSE(Find<QAction>("menPlans")->isChecked());
  EXPECT_EQ(&ShownChart(), &window_->Session().Statistics().MainChart());
}

}  // namespace
}  // namespace tarimetar
