#pragma once

#include <QWidget>

#include "domain/viewer/chart_builder.h"

class QAction;
class QTableView;
class QToolBar;

namespace tarimetar {

class STRConnectionCont;
class ConnectionTableModel;

// The table below the viewer's chart: `Table`, a grid of the period's
// connections with totals, averages and maxima, over a model that reads the
// container's records in place; and `ToolBar1` at its left with
// `toolTableDataList` (the list), `toolData` (an empty table) and
// `toolCopyData` (the whole grid to the clipboard).
class ConnectionTablePanel : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kConnectionList = 0;
  static constexpr int kEmptyTable = 3;

  explicit ConnectionTablePanel(QWidget* parent = nullptr);
  ~ConnectionTablePanel() override;

  // Rebuilds the grid for the container's current period in the current
  // mode. The container must outlive the table or the next Fill/Clear.
  void Fill(const STRConnectionCont& container);
  // An empty table: headers only.
  void Clear();
  // Back to the connection list with its button down; the grid is filled
  // by the next Fill.
  void ResetMode();
  int TableMode() const { return tableMode_; }
  // The whole grid as tab-separated lines ending in a carriage return, and
  // as TSV and an HTML table for spreadsheets.
  void CopyToClipboard() const;
  void Retranslate(const TextLookup& texts);

  QTableView* Table() const { return table_; }

 private:
  void toolTableDataListClick();
  void toolDataClick();
  void FillTable();
  void FitColumns();

  ConnectionTableModel* model_ = nullptr;
  QTableView* table_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QAction* dataListAction_ = nullptr;
  const STRConnectionCont* container_ = nullptr;
  int tableMode_ = kConnectionList;
};

}  // namespace tarimetar
