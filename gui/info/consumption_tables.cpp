/*
 * Exposes ConsumptionViewModel to Qt views as two flat table models, the monthly list and the
 * totals. Neither keeps data: each data or header call asks the view model, held by reference,
 * which must outlive the models. After the view model changes, Refresh resets a model so attached
 * views ask again for counts and cells.
 */
#include "gui/info/consumption_tables.h"

#include "app/consumption/consumption_view_model.h"

namespace tarimetar {
namespace {

// Lengths, impulses, money, kilobytes and speed line up on the right.
bool IsNumberColumn(int column) { return column >= 3 && column <= 8; }

// fromStdString reads the bytes as UTF-8.
QVariant Utf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

int ConsumptionListModel::rowCount(const QModelIndex& parent) const {
  // A valid parent means a child level; the table is flat, so it has none.
  return parent.isValid() ? 0 : static_cast<int>(model_.ListRowCount());
}

int ConsumptionListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kListColumns;
}

QVariant ConsumptionListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) {
    return Utf8(model_.ListCell(static_cast<std::size_t>(index.row()), index.column()));
  }
  if (role == Qt::TextAlignmentRole) {
    // Columns 3 to 8 right, the rest left, all centred vertically.
    const Qt::Alignment horizontal = IsNumberColumn(index.column()) ? Qt::AlignRight : Qt::AlignLeft;
    return QVariant::fromValue(horizontal | Qt::AlignVCenter);
  }
  return {};
}

QVariant ConsumptionListModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
  // Vertical headers and sections outside 0..kListColumns-1 get no data.
  if (orientation != Qt::Horizontal || section < 0 || section >= kListColumns) return {};
  if (role == Qt::DisplayRole) return Utf8(model_.HeaderTexts()[static_cast<std::size_t>(section)]);
  if (role == Qt::TextAlignmentRole) {
    return QVariant::fromValue(IsNumberColumn(section) ? Qt::AlignRight | Qt::AlignVCenter
                                                       : Qt::AlignLeft | Qt::AlignVCenter);
  }
  return {};
}

void ConsumptionListModel::Refresh() {
  // Nothing between begin and end: the view model has already changed, and the reset only makes
  // views drop their counts and cached cells.
  beginResetModel();
  endResetModel();
}

int ConsumptionTotalsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kTotalsRows;
}

int ConsumptionTotalsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant ConsumptionTotalsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) {
    // Totals() is asked again for each cell; the row indexes it directly, so it must hold at least
    // kTotalsRows entries.
    const auto totals = model_.Totals();
    const auto& [label, value] = totals[static_cast<std::size_t>(index.row())];
    return Utf8(index.column() == 0 ? label : value);
  }
  // Only the value column is right-aligned; labels keep the default.
  if (role == Qt::TextAlignmentRole && index.column() == 1) {
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  }
  return {};
}

void ConsumptionTotalsModel::Refresh() {
  beginResetModel();
  endResetModel();
}

}  // namespace tarimetar
