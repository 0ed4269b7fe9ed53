/*
 * Drives the viewer's main window inside the test process to check the plans view. The plans
 * button or menu action swaps the connections table for a table of tariff plans, priced on a
 * worker thread, together with a chart of the cheapest plans. The fixture writes a generated log
 * to a temporary directory, opens it in a shown window and finds widgets by object name;
 * PlansArrive keeps processing events until the session no longer reports a calculation. A derived
 * fixture loads a much longer log, so that pricing is still running while a test changes the
 * period, loads another log or closes the window. It also prices the shown period on the test's
 * thread, to compare with what the window shows.
 */
#include "gui/viewer/viewer_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLocale>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "app/viewer/period_selection.h"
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
    // The open is asserted, so no test runs against a window without a log.
    ASSERT_TRUE(window_->OpenLogFile(LogFilePath(dir_.Path())));
  }
  template <typename T = QObject>
  T* Find(const char* name) const {
    T* found = window_->findChild<T*>(QString::fromLatin1(name));
    // A missing child is recorded as a failure that names the object, but the function still
    // returns.
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QString Cell(int row, int column) const {
    const QTableWidgetItem* item = Find<QTableWidget>("PlansTable")->item(row, column);
    // A cell that holds no item reads as an empty string.
    return item ? item->text() : QString();
  }
  const ChartView& ShownChart() const { return *Find<ChartWidget>("Chart")->View(); }
  // The plans are priced on a worker; the window's thread gets the result.
  bool PlansArrive() const {
    // qWaitFor processes events while it polls, so the result the worker sends to the window's
    // thread can be applied; it gives up after 60 s.
    return QTest::qWaitFor([this] { return !window_->Session().State().plansCalculating; }, 60000);
  }

  testing::TempDir dir_;
  testing::FakeViewerLanguage language_;
  MemorySettingsStore store_;
  std::unique_ptr<TVAVavodivavuApp> window_;
};

TEST_F(PlansWindowTest, ThePlansButtonShowsTheTableAndTheChartOfThePlans) {
  auto* plans = Find<QTableWidget>("PlansTable");
  auto* connections = Find<QTableView>("Table");
  // The plans table stays hidden until the button is pressed.
  EXPECT_FALSE(plans->isVisible());
  Find<QToolButton>("toolPlans")->click();
  ASSERT_TRUE(PlansArrive());
  EXPECT_TRUE(plans->isVisible());
  EXPECT_FALSE(connections->isVisible());
  EXPECT_TRUE(Find<QAction>("menPlans")->isChecked());

  // The presets' plans, cheapest first, then the paid row.
  const PlansView& view = window_->Session().Plans();
  const int planCount = static_cast<int>(view.Rows().size());
  ASSERT_GT(planCount, 35);
  // The table has one row more than there are plans: the paid row at the end.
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
  // Only the cheapest seven plans get a bar: dozens would be unreadable.
  constexpr int kCharted = 7;
  // The chart has one point more than the charted plans: the paid bar first, then the seven
  // cheapest plans in order.
  ASSERT_EQ(static_cast<int>(points.size()), kCharted + 1);
  EXPECT_EQ(points[0].label, "Plaćeno");
  EXPECT_DOUBLE_EQ(points[0].value, view.Paid());
  EXPECT_GT(view.Paid(), 0);
  for (int i = 1; i <= kCharted; ++i) {
    EXPECT_EQ(points[i].label, view.Rows()[static_cast<std::size_t>(i - 1)].name);
    if (i < kCharted) {
      // Neighbouring bars must not fall in value, because the rows are sorted cheapest first.
      EXPECT_LE(points[i].value, points[i + 1].value) << i;
    }
  }
  // The last title line gives the count, so with 40 plans it reads "7 najjeftinijih od 40".
  EXPECT_EQ(chart.title.back(), "7 najjeftinijih od " + std::to_string(planCount));
}

// "Kopiraj podatke" copies the table that is shown: the plans while they show.
TEST_F(PlansWindowTest, CopyDataCopiesThePlansTableWhileThePlansShow) {
  Find<QToolButton>("toolPlans")->click();
  ASSERT_TRUE(PlansArrive());
  Find<QAction>("menCopyData")->trigger();
  const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  const PlansView& view = window_->Session().Plans();
  // SkipEmptyParts drops the empty piece after a final newline, so 40 plans give 42 lines: the
  // headings, the plans and the paid row.
  ASSERT_EQ(lines.size(), static_cast<int>(view.Rows().size()) + 2);  // headings, plans, paid
  EXPECT_EQ(lines[0], "Plan\tImpulsi\tTrošak\tRazlika prema plaćenom");
  EXPECT_TRUE(lines[1].startsWith(QString::fromStdString(view.Rows()[0].name) + "\t"));
  EXPECT_TRUE(lines.back().startsWith("Plaćeno\t"));

  Find<QToolButton>("toolPlans")->click();  // a second press goes back to the connections
  EXPECT_FALSE(Find<QAction>("menPlans")->isChecked());
  EXPECT_TRUE(Find<QTableView>("Table")->isVisible());
  Find<QAction>("menCopyData")->trigger();
  // After the plans are left, the copied text no longer begins with the plans heading.
  EXPECT_FALSE(QGuiApplication::clipboard()->text().startsWith("Plan\t"));
}

// A log long enough that pricing the whole of it outlasts a few key presses.
class PlansWindowLongLogTest : public PlansWindowTest {
 protected:
  void SetUp() override {
    PlansWindowTest::SetUp();
    // The long log sits in its own directory, and opening it replaces the short log that the base
    // SetUp opened.
    testing::WriteLog(long_.Path(), testing::GenerateLog(2010, 6, 300));
    ASSERT_TRUE(window_->OpenLogFile(LogFilePath(long_.Path())));
  }
  // The period's plans priced here, on the test's thread.
  PlansPricing PriceShownPeriod() const {
    const STRConnectionCont& container = window_->Session().Container();
    const ConnectionRange range = container.GetPeriodRange();
    // The range's last index is exclusive, so the span takes last minus first connections,
    // starting at first.
    return PricePlans(*window_->Session().Plans().SharedTariff(),
                      container.Connections().subspan(range.first, range.last - range.first));
  }

  testing::TempDir long_;
};

TEST_F(PlansWindowLongLogTest, QuickPeriodChangesEndWithTheLastPeriodsPlans) {
  auto* quick = Find<QComboBox>("cbFast");
  // The last quick range is the whole log, so choosing it matches what was loaded and starts no
  // new period.
  quick->setCurrentIndex(kQuickRangeCount - 1);  // the whole log, as loaded
  ASSERT_EQ(quick->currentText(), "Sve u datoteci");
  Find<QToolButton>("toolPlans")->click();
  // The six Down presses come right after the button, while the whole long log is still being
  // priced.
  for (int month = 0; month < 6; ++month) QTest::keyClick(quick, Qt::Key_Down);
  EXPECT_TRUE(window_->Session().State().plansCalculating);
  EXPECT_FALSE(Find<QTableWidget>("PlansTable")->isEnabled());
  // Until a result comes in, the table and the chart title show the placeholder text.
  EXPECT_EQ(Cell(0, 0), "Računam…");  // nothing of this log priced yet
  EXPECT_EQ(ShownChart().title.back(), "Računam…");

  ASSERT_TRUE(PlansArrive());
  // Starting from kQuickRangeCount - 1, the first Down moves to kQuickRangeCount and the sixth to
  // kQuickRangeCount + 5.
  EXPECT_EQ(quick->currentIndex(), kQuickRangeCount + 5);
  const PlansPricing expected = PriceShownPeriod();
  ASSERT_GT(expected.counted, 0u);
  auto* table = Find<QTableWidget>("PlansTable");
  EXPECT_TRUE(table->isEnabled());
  ASSERT_EQ(table->rowCount(), static_cast<int>(expected.rows.size()) + 1);
  for (int row = 0; row < static_cast<int>(expected.rows.size()); ++row) {
    const PlanRow& plan = expected.rows[static_cast<std::size_t>(row)];
    EXPECT_EQ(Cell(row, 0).toStdString(), plan.name) << row;
    // Costs are compared as the current locale formats them, with two decimals.
    EXPECT_EQ(Cell(row, 2), QLocale().toString(plan.cost, 'f', 2)) << row;
  }
  EXPECT_EQ(Cell(table->rowCount() - 1, 2), QLocale().toString(expected.paid, 'f', 2));
  EXPECT_EQ(std::count(ShownChart().title.begin(), ShownChart().title.end(), "Računam…"), 0);
  // Six months and the whole log: at most one build each, fewer when the
  // months waited behind the whole log.
  EXPECT_LE(window_->Session().PlansBuilds().BuildsStarted(), 7u);
}

TEST_F(PlansWindowLongLogTest, LoadingAnotherLogWhilePricingShowsOnlyTheNewLogsPlans) {
  Find<QToolButton>("toolPlans")->click();
  // Opening the short log while the long one is being priced hides the plans table again.
  ASSERT_TRUE(window_->OpenLogFile(LogFilePath(dir_.Path())));
  EXPECT_FALSE(Find<QTableWidget>("PlansTable")->isVisible());
  Find<QToolButton>("toolPlans")->click();
  ASSERT_TRUE(PlansArrive());
  const PlansPricing expected = PriceShownPeriod();
  // Matching counts and paid amount show that no late result from the long log replaced the plans
  // of the short one.
  EXPECT_EQ(window_->Session().Plans().Counted(), expected.counted);
  EXPECT_DOUBLE_EQ(window_->Session().Plans().Paid(), expected.paid);
}

TEST_F(PlansWindowLongLogTest, ClosingTheWindowWhilePricingIsSafe) {
  Find<QToolButton>("toolPlans")->click();
  ASSERT_TRUE(window_->Session().State().plansCalculating);
  window_->close();
  // After the window is destroyed, processEvents delivers anything still pending; the test passes
  // if nothing crashes.
  window_.reset();
  QCoreApplication::processEvents();  // a late result would find nobody
  SUCCEED();
}

TEST_F(PlansWindowTest, ChoosingAQuantityReturnsToTheStatistics) {
  Find<QAction>("menPlans")->trigger();
  Find<QAction>("menTime")->trigger();
  EXPECT_FALSE(Find<QTableWidget>("PlansTable")->isVisible());
  EXPECT_TRUE(Find<QTableView>("Table")->isVisible());
  EXPECT_FALSE(Find<QAction>("menPlans")->isChecked());
  // The chart shown afterwards must be the very object of the statistics' main chart, not a copy.
  EXPECT_EQ(&ShownChart(), &window_->Session().Statistics().MainChart());
}

}  // namespace
}  // namespace tarimetar
