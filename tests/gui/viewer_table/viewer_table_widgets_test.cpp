/*
 * Tests the period selector and the connection table panel as separate widgets, fed from a
 * three-connection log held in memory. The selector is set up from the log's container and then
 * driven through its combo box and date edits, while a signal spy counts periodChanged emissions.
 * The table panel fills its model from the container once a period is set on it. It switches
 * between list and empty-table modes through its tool buttons, and copies the model to the
 * clipboard as CR-separated text, tab-separated values and HTML.
 */
#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "gui/viewer/period/period_selector.h"
#include "gui/viewer/table/connection_table_panel.h"
#include "tests/app/viewer_table/loaded_log.h"
#include "tests/gui/support/qt_app.h"

namespace tarimetar {
namespace {

using testing::At;

template <typename T>
T* Child(QWidget& parent, const char* name) {
  // Searches all descendants by object name; a miss is a non-fatal failure naming the object, and
  // null is returned.
  T* child = parent.findChild<T*>(QLatin1String(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// Day gives the DateTime that PeriodStart and PeriodEnd return; Date gives the QDate that the date
// edits show.
DateTime Day(int year, int month, int day) { return EncodeDate(year, month, day); }
QDate Date(int year, int month, int day) { return QDate(year, month, day); }

// Translation callback for Retranslate: three keys get English text, and any other key keeps the
// built-in text it was passed.
std::string English(std::string_view key, std::string_view builtin) {
  if (key == "IDS_STAT_RANGE_LAST7") return "Last 7 days";
  if (key == "IDS_STAT_TO") return "to";
  if (key == "IDS_STAT_LIST_DATE") return "Date";
  return std::string(builtin);
}

class ViewerTableWidgets : public ::testing::Test {
 protected:
  void SetUp() override { tarimetar::testing::GuiApplication(); }

  // Connections on 30 March, 14 April and 20 May 2024, two under the same name; these dates set
  // the selector's date limits and its three month entries.
  tarimetar::testing::LoadedLog log_{{
      {At(2024, 3, 30, 10, 0), At(2024, 3, 30, 11, 0), 1.0, 2, "Iskon", 10240, 2048, 0},
      {At(2024, 4, 14, 10, 0), At(2024, 4, 14, 10, 30), 0.5, 1, "HT", 0, 0, 0},
      {At(2024, 5, 20, 17, 0), At(2024, 5, 20, 18, 0), 2.0, 3, "Iskon", 4096, 0, 0},
  }};
};

TEST_F(ViewerTableWidgets, PeriodControlsFollowTheLogAndTheUser) {
  PeriodSelector selector;
  auto* cbFast = Child<QComboBox>(selector, "cbFast");
  auto* start = Child<QDateEdit>(selector, "TimePickStart");
  auto* end = Child<QDateEdit>(selector, "TimePickEnd");
  ASSERT_TRUE(cbFast && start && end);
  EXPECT_EQ(Child<QLabel>(selector, "lblRange")->text(), "Brzi odabir:");
  EXPECT_EQ(Child<QLabel>(selector, "lblPeriod")->text(), "Za period:");
  EXPECT_TRUE(start->calendarPopup());
  EXPECT_FALSE(start->isEnabled());
  // Before Setup there is no log, yet selecting index 4 with false as the second argument still
  // shows that entry's text.
  selector.SelectQuickRange(4, false);
  EXPECT_EQ(cbFast->currentText(), "Sve u datoteci");

  QSignalSpy changed(&selector, &PeriodSelector::periodChanged);
  selector.Setup(log_.Container());
  selector.SetControlsEnabled(true);
  // Setup emits nothing and leaves index 4, the whole-file entry, selected.
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(cbFast->currentIndex(), 4);
  // Five fixed entries plus one per month of the log, listed newest first: May at 5, April at 6,
  // March at 7.
  ASSERT_EQ(cbFast->count(), 5 + 3);
  EXPECT_EQ(cbFast->itemText(5), "2024, May");
  EXPECT_EQ(cbFast->itemText(7), "2024, March");
  EXPECT_EQ(start->date(), Date(2024, 3, 30));
  // For the whole file, the start is the first connection's day and the end edit shows the day
  // after the last one; the edits' limits are the same two dates.
  EXPECT_EQ(end->date(), Date(2024, 5, 21));
  EXPECT_EQ(start->minimumDate(), Date(2024, 3, 30));
  EXPECT_EQ(end->maximumDate(), Date(2024, 5, 21));

  // For the last seven days, the edits show 14 to 20 May, while PeriodEnd is 21 May, one day past
  // the end edit.
  emit cbFast->activated(3);  // "Zadnjih 7 dana" as the user picks it
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(start->date(), Date(2024, 5, 14));
  EXPECT_EQ(end->date(), Date(2024, 5, 20));
  EXPECT_EQ(selector.PeriodStart(), Day(2024, 5, 14));
  EXPECT_EQ(selector.PeriodEnd(), Day(2024, 5, 21));

  cbFast->setCurrentIndex(6);
  emit cbFast->activated(6);  // April
  EXPECT_EQ(changed.count(), 2);
  // For a month, the edits show its first day and the first day of the next month: April gives 1
  // April to 1 May.
  EXPECT_EQ(start->date(), Date(2024, 4, 1));
  EXPECT_EQ(end->date(), Date(2024, 5, 1));

  start->setDate(Date(2024, 5, 1));  // onto the end date: moves to the day before
  EXPECT_EQ(changed.count(), 3);
  // A hand-edited date clears the quick-range choice, so no entry is current.
  EXPECT_EQ(cbFast->currentIndex(), -1);
  EXPECT_EQ(start->date(), Date(2024, 4, 30));
  EXPECT_EQ(selector.PeriodStart(), Day(2024, 4, 30));
  // The period becomes 30 April to 1 May, so start and end stay at least one day apart.
  EXPECT_EQ(selector.PeriodEnd(), Day(2024, 5, 1));

  end->setDate(Date(2024, 4, 2));  // before the start: moves to the day after
  EXPECT_EQ(changed.count(), 4);
  // The end stays at 1 May, the day after the start of 30 April.
  EXPECT_EQ(end->date(), Date(2024, 5, 1));
}

TEST_F(ViewerTableWidgets, RetranslateKeepsTheSelectionAndTheMonths) {
  PeriodSelector selector;
  selector.Setup(log_.Container());
  // Index 6 is April, the middle of the three month entries.
  selector.SelectQuickRange(6, false);
  selector.Retranslate(English);
  auto* cbFast = Child<QComboBox>(selector, "cbFast");
  // Retranslating replaces the fixed entries' texts but keeps index 6 selected and all eight
  // entries, the month entries included.
  EXPECT_EQ(cbFast->currentIndex(), 6);
  EXPECT_EQ(cbFast->itemText(3), "Last 7 days");
  EXPECT_EQ(cbFast->count(), 8);
  EXPECT_EQ(Child<QLabel>(selector, "lblTo")->text(), "to");

  // A shorter log loaded next: the selected month is gone, nothing else is
  // selected in its place.
  selector.SelectQuickRange(7, false);
  // One June connection, so the list has five fixed entries and one month entry.
  tarimetar::testing::LoadedLog oneMonth({{At(2024, 6, 3, 10, 0), At(2024, 6, 3, 11, 0)}});
  selector.Setup(oneMonth.Container());
  EXPECT_EQ(cbFast->count(), 6);
  // The earlier selection, index 7 (March), is out of range in the new list, and nothing is
  // selected in its place.
  EXPECT_EQ(cbFast->currentIndex(), -1);
}

TEST_F(ViewerTableWidgets, TableModesSortingAndCopy) {
  ConnectionTablePanel panel;
  panel.resize(900, 300);
  auto* table = Child<QTableView>(panel, "Table");
  auto* bar = Child<QToolBar>(panel, "ToolBar1");
  auto* list = Child<QToolButton>(panel, "toolTableDataList");
  auto* empty = Child<QToolButton>(panel, "toolData");
  auto* copy = Child<QToolButton>(panel, "toolCopyData");
  ASSERT_TRUE(table && bar && list && empty && copy);
  // The panel's tool bar stands upright, and list mode is checked from the start.
  EXPECT_EQ(bar->orientation(), Qt::Vertical);
  EXPECT_TRUE(list->isChecked());
  QAbstractItemModel* model = table->model();
  // The grid's widths, widened where a header would be cut off.
  QHeaderView* header = table->horizontalHeader();
  // Minimum widths for the columns whose titles are long; the loop then checks that each of the
  // twelve columns is wider than its title in the header font.
  EXPECT_GE(header->sectionSize(7), 90);
  EXPECT_GE(header->sectionSize(11), 130);
  EXPECT_GE(header->sectionSize(10), 64);
  for (int column = 0; column < 12; ++column) {
    const QString title = model->headerData(column, Qt::Horizontal).toString();
    EXPECT_GT(header->sectionSize(column), header->fontMetrics().horizontalAdvance(title)) << column;
  }
  const auto cell = [model](int row, int column) {
    return model->data(model->index(row, column)).toString();
  };

  // The period 1 April to 1 June keeps the 14 April and 20 May connections. The model then holds
  // those two rows plus seven further rows, and row 3 of them begins with the Total label.
  log_.Container().SetPeriod(Day(2024, 4, 1), Day(2024, 6, 1));
  panel.Fill(log_.Container());
  EXPECT_EQ(model->rowCount(), 2 + 7);
  EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "Kraj");
  // The 14 April connection, under HT, comes first; column 11 holds the connection name.
  EXPECT_EQ(cell(0, 11), "HT");
  EXPECT_EQ(cell(3, 0), "Total:");

  table->sortByColumn(5, Qt::DescendingOrder);  // by cost, as a header click does
  // Sorting by cost in descending order puts 2.00 above 0.50, while row 3 still holds the 2.50
  // total. So only the connection rows are reordered.
  EXPECT_EQ(cell(0, 5), "2.00");
  EXPECT_EQ(cell(1, 5), "0.50");
  EXPECT_EQ(cell(3, 5), "2.50");

  panel.Retranslate(English);
  // Retranslate changes the header titles in place through the callback.
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Date");

  QTest::mouseClick(empty, Qt::LeftButton);
  EXPECT_EQ(panel.TableMode(), ConnectionTablePanel::kEmptyTable);
  // Empty-table mode shows a single row, and the two mode buttons uncheck each other.
  EXPECT_EQ(model->rowCount(), 1);
  EXPECT_TRUE(empty->isChecked());
  EXPECT_FALSE(list->isChecked());

  QTest::mouseClick(copy, Qt::LeftButton);
  const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  // The copy starts with the header line, its first title already translated.
  EXPECT_TRUE(copied->text().startsWith("Date\tPočetak\t"));
  // The empty row copies as twelve empty cells, that is eleven tabs, and every line ends with a
  // bare CR.
  EXPECT_TRUE(copied->text().endsWith("\r" + QString(11, '\t') + "\r"));

  QTest::mouseClick(list, Qt::LeftButton);
  EXPECT_EQ(panel.TableMode(), ConnectionTablePanel::kConnectionList);
  EXPECT_EQ(model->rowCount(), 9);
  panel.CopyToClipboard();
  copied = QGuiApplication::clipboard()->mimeData();
  // The plain text is split on CR: header plus nine rows gives ten lines and an eleventh, empty
  // piece.
  const QStringList lines = copied->text().split('\r');
  EXPECT_EQ(lines.size(), 1 + 9 + 1);  // the last row's CR leaves an empty tail
  EXPECT_TRUE(lines[1].contains("\t2.00\t"));
  const QString tsv = QString::fromUtf8(copied->data("text/tab-separated-values"));
  // The tab-separated form ends each of its ten lines with LF instead of CR.
  EXPECT_EQ(tsv.count('\n'), 10);
  EXPECT_TRUE(copied->hasHtml());
  // The HTML form places each cell in its own td element, the Total label included.
  EXPECT_TRUE(copied->html().contains("<td>Total:</td>"));

  panel.Clear();
  // Clear leaves the single empty row; ResetMode then returns to list mode.
  EXPECT_EQ(model->rowCount(), 1);
  panel.ResetMode();
  EXPECT_TRUE(list->isChecked());
}

}  // namespace
}  // namespace tarimetar
