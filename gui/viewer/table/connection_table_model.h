#pragma once

#include <QAbstractTableModel>

#include "app/viewer/connection_table.h"
#include "app/viewer/period_selection.h"

namespace tarimetar {

// Qt's view of a ConnectionTable: cells are formatted when the view asks
// for them, so only the rows on screen cost anything. Sorting reorders the
// connection rows and leaves the summary rows at the end.
class ConnectionTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit ConnectionTableModel(QObject* parent = nullptr);

  void Fill(const STRConnectionCont& container, ConnectionTable::Mode mode);
  void Clear();
  void SetTexts(const TextLookup& texts);
  const ConnectionTable& Table() const { return table_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void sort(int column, Qt::SortOrder order) override;

 private:
  ConnectionTable table_;
};

// The user's locale for the table's dates, times and decimals.
TableFormat LocaleTableFormat();

}  // namespace tarimetar
