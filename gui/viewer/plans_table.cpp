#include "gui/viewer/plans_table.h"

#include <QHeaderView>
#include <QLocale>

#include "app/viewer/plans_view.h"

namespace tarimetar {

namespace {

QTableWidgetItem* Cell(const QString& text, bool number) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

QString Money(double value) { return QLocale().toString(value, 'f', 2); }

}  // namespace

PlansTable::PlansTable(QWidget* parent) : QTableWidget(parent) {
  setObjectName(QStringLiteral("PlansTable"));
  setColumnCount(kPlanColumns);
  verticalHeader()->setVisible(false);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setStretchLastSection(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
}

void PlansTable::Show(const PlansView& plans) {
  QStringList headers;
  for (int column = 0; column < kPlanColumns; ++column) {
    headers << QString::fromStdString(plans.Header(column));
  }
  setHorizontalHeaderLabels(headers);
  const auto& rows = plans.Rows();
  setRowCount(static_cast<int>(rows.size()) + 1);
  int row = 0;
  for (const PlanRow& plan : rows) {
    setItem(row, 0, Cell(QString::fromStdString(plan.name), false));
    setItem(row, 1, Cell(QLocale().toString(plan.impulses, 'f', 0), true));
    setItem(row, 2, Cell(Money(plan.cost), true));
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
  resizeColumnsToContents();
}

}  // namespace tarimetar
