#pragma once

#include <QAbstractTableModel>

namespace tarimetar {

class ConsumptionViewModel;

// The list of connections by month (StringGrid1): cells are asked of the
// view model only for the rows on screen.
class ConsumptionListModel final : public QAbstractTableModel {
 public:
  explicit ConsumptionListModel(const ConsumptionViewModel& model, QObject* parent = nullptr)
      : QAbstractTableModel(parent), model_(model) {}

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // After the view model has loaded or deleted.
  void Refresh();

 private:
  const ConsumptionViewModel& model_;
};

// The grand totals (StringGrid2): label and value in six rows.
class ConsumptionTotalsModel final : public QAbstractTableModel {
 public:
  explicit ConsumptionTotalsModel(const ConsumptionViewModel& model, QObject* parent = nullptr)
      : QAbstractTableModel(parent), model_(model) {}

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  void Refresh();

 private:
  const ConsumptionViewModel& model_;
};

}  // namespace tarimetar
