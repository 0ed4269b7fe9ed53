/*
 * Fills a read-only table from a PlansView: one row per plan and a bold closing row with the paid
 * cost, or a single placeholder row while nothing is priced. FitColumns splits the viewport
 * between the name column and the figure columns and runs again on every resize, and
 * CopyToClipboard reads the cells back as plain text, tab-separated values and an HTML table.
 */
#include "gui/viewer/plans_table.h"

#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QMimeData>

#include "app/viewer/plans_view.h"

namespace tarimetar {

namespace {

// Cells are selectable but not editable; number cells are right-aligned.
QTableWidgetItem* Cell(const QString& text, bool number) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

constexpr int kMinNameWidth = 120;

// Two decimals with the user's locale separators.
QString Money(double value) { return QLocale().toString(value, 'f', 2); }

}  // namespace

PlansTable::PlansTable(QWidget* parent) : QTableWidget(parent) {
  setObjectName(QStringLiteral("PlansTable"));
  setColumnCount(kPlanColumns);
  verticalHeader()->setVisible(false);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  setSelectionBehavior(QAbstractItemView::SelectRows);
}

void PlansTable::Show(const PlansView& plans) {
  QStringList headers;
  for (int column = 0; column < kPlanColumns; ++column) {
    headers << QString::fromStdString(plans.Header(column));
  }
  setHorizontalHeaderLabels(headers);
  if (!plans.Priced()) {
    // Nothing of this log priced yet: no rows and no paid cost to show.
    setRowCount(1);
    setItem(0, 0, Cell(QString::fromStdString(plans.CalculatingLabel()), false));
    for (int column = 1; column < kPlanColumns; ++column) setItem(0, column, Cell(QString(), true));
    FitColumns();
    return;
  }
  const auto& rows = plans.Rows();
  // One row more than there are plans, for the paid cost.
  setRowCount(static_cast<int>(rows.size()) + 1);
  int row = 0;
  for (const PlanRow& plan : rows) {
    setItem(row, 0, Cell(QString::fromStdString(plan.name), false));
    item(row, 0)->setToolTip(item(row, 0)->text());
    setItem(row, 1, Cell(QLocale().toString(plan.impulses, 'f', 0), true));
    setItem(row, 2, Cell(Money(plan.cost), true));
    // Only a difference that shows as at least 0.01 gets a plus: 0.004 prints as 0.00 without a
    // sign, 0.01 as +0.01; negatives bring their own minus.
    const QString sign = plan.difference > 0.005 ? QStringLiteral("+") : QString();
    setItem(row, 3, Cell(sign + Money(plan.difference), true));
    ++row;
  }
  setItem(row, 0, Cell(QString::fromStdString(plans.PaidLabel()), false));
  setItem(row, 1, Cell(QString(), true));
  setItem(row, 2, Cell(Money(plans.Paid()), true));
  setItem(row, 3, Cell(QString(), true));
  QFont bold = font();
  bold.setBold(true);
  for (int column = 0; column < kPlanColumns; ++column) item(row, column)->setFont(bold);
  FitColumns();
}

// The figures' columns as wide as their texts and headers; the plan names
// take what is left, cut short with "…" (the whole name is the cell's tip)
// but never narrower than kMinNameWidth; the last column takes any room
// over. Only when even that does not fit does the table scroll sideways.
void PlansTable::FitColumns() {
  // Worked through: with a 700-pixel viewport, figures 300 wide and names 250 wide by content, the
  // names keep 250 and the last column gains 150; with a 500-pixel viewport the names drop to 200
  // and nothing is added.
  resizeColumnsToContents();
  int figures = 0;
  for (int column = 1; column < kPlanColumns; ++column) figures += columnWidth(column);
  const int names = std::min(columnWidth(0), std::max(viewport()->width() - figures, kMinNameWidth));
  setColumnWidth(0, names);
  const int room = viewport()->width() - names - figures;
  if (room > 0) setColumnWidth(kPlanColumns - 1, columnWidth(kPlanColumns - 1) + room);
}

void PlansTable::CopyToClipboard() const {
  QString text;
  QString html = QStringLiteral("<table>");
  const auto addRow = [&](const QStringList& cells, const char* tag) {
    text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    html += QStringLiteral("<tr>");
    for (const QString& cell : cells) {
      html += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), cell.toHtmlEscaped());
    }
    html += QStringLiteral("</tr>");
  };
  QStringList headers;
  for (int column = 0; column < columnCount(); ++column) headers << horizontalHeaderItem(column)->text();
  addRow(headers, "th");
  for (int row = 0; row < rowCount(); ++row) {
    QStringList cells;
    // A row may lack an item in a column; such a place copies as an empty cell.
    for (int column = 0; column < columnCount(); ++column) cells << (item(row, column) ? item(row, column)->text() : QString());
    addRow(cells, "td");
  }
  auto* mime = new QMimeData;
  mime->setText(text);
  mime->setData(QStringLiteral("text/tab-separated-values"), text.toUtf8());
  mime->setHtml(html + QStringLiteral("</table>"));
  // The clipboard takes ownership of the mime data.
  QGuiApplication::clipboard()->setMimeData(mime);
}

void PlansTable::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  // With no rows yet there is nothing to fit.
  if (rowCount() > 0) FitColumns();
}

}  // namespace tarimetar
