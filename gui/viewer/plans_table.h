#pragma once

#include <QTableWidget>

namespace tarimetar {

class PlansView;

// `PlansTable`: the plans of the period, cheapest first, with impulses,
// cost and the difference to what was paid, then a row with the paid cost.
class PlansTable : public QTableWidget {
  Q_OBJECT

 public:
  explicit PlansTable(QWidget* parent = nullptr);
  void Show(const PlansView& plans);
  // The table as shown, as tab-separated text (and HTML) for a spreadsheet.
  void CopyToClipboard() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitColumns();
};

}  // namespace tarimetar
