/*
 * Adapts a ConnectionTable to Qt's model interface and supplies the user's locale formats for its
 * dates, times and decimals. Fill, Clear and sort wrap the table's own operations in Qt's reset or
 * layout signals so attached views fetch rows again; SetTexts announces the headers and every cell
 * as changed.
 */
#include "gui/viewer/table/connection_table_model.h"

#include <QDate>
#include <QFont>
#include <QLocale>

namespace tarimetar {
namespace {

// Columns 3 through 10 hold numbers and are right-aligned.
constexpr int kFirstNumberColumn = 3;
constexpr int kLastNumberColumn = 10;

// Returns the first ASCII character that is neither a letter nor a space, so "HH:mm:ss" gives ':'
// and "h.mm" gives '.'; a format with none gives fallback.
char FirstSeparator(const QString& format, char fallback) {
  for (QChar c : format) {
    if (!c.isLetter() && c.unicode() < 0x80 && c != QLatin1Char(' ')) return c.toLatin1();
  }
  return fallback;
}

}  // namespace

TableFormat LocaleTableFormat() {
  const QLocale locale;
  TableFormat format;
  const QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
  // Captures copies of the locale and its short date format; day numbers count from the same base
  // date as the period pickers.
  format.shortDate = [locale, dateFormat](DateTime value) {
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(WholeDay(value)));
    return locale.toString(date, dateFormat).toStdString();
  };
  format.timeSeparator = FirstSeparator(locale.timeFormat(QLocale::LongFormat), ':');
  const QString point = locale.decimalPoint();
  // A decimal point that is not a single ASCII character falls back to a comma.
  format.decimalSeparator =
      point.size() == 1 && point[0].unicode() < 0x80 ? point[0].toLatin1() : ',';
  return format;
}

ConnectionTableModel::ConnectionTableModel(QObject* parent) : QAbstractTableModel(parent) {
  table_.SetFormat(LocaleTableFormat());
  table_.Clear();
}

void ConnectionTableModel::Fill(const STRConnectionCont& container, ConnectionTable::Mode mode) {
  beginResetModel();
  table_.Fill(container, mode);
  endResetModel();
}

void ConnectionTableModel::Clear() {
  beginResetModel();
  table_.Clear();
  endResetModel();
}

void ConnectionTableModel::SetTexts(const TextLookup& texts) {
  table_.SetTexts(texts);
  emit headerDataChanged(Qt::Horizontal, 0, kTableColumns - 1);
  if (table_.RowCount() > 0) {
    emit dataChanged(index(0, 0), index(table_.RowCount() - 1, kTableColumns - 1));
  }
}

int ConnectionTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : table_.RowCount();
}

int ConnectionTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kTableColumns;
}

QVariant ConnectionTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(table_.Cell(index.row(), index.column()));
    case Qt::TextAlignmentRole:
      if (index.column() >= kFirstNumberColumn && index.column() <= kLastNumberColumn) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
      }
      return {};
    case Qt::FontRole:
      // The first cell of a summary row, any row that is not a connection, is bold.
      if (!table_.IsConnectionRow(index.row()) && index.column() == 0) {
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      return {};
    default: return {};
  }
}

QVariant ConnectionTableModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return QString::fromStdString(table_.Header(section));
}

void ConnectionTableModel::sort(int column, Qt::SortOrder order) {
  // VerticalSortHint tells views that only the row order changes.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  table_.Sort(column, order == Qt::DescendingOrder);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace tarimetar
