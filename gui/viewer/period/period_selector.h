#pragma once

#include <QWidget>

#include "app/viewer/period_selection.h"
#include "common/datetime.h"
#include "domain/viewer/chart_builder.h"

class QComboBox;
class QDateEdit;
class QLabel;

namespace tarimetar {

class STRConnectionCont;

// The viewer's period controls, stacked for the side panel: the quick-range
// list `cbFast` under `lblRange`, and the start and end date pickers
// `TimePickStart` and `TimePickEnd` under `lblPeriod` and `lblTo`. Every
// change the user makes computes a new period and emits periodChanged; the
// owner then hands PeriodStart()/PeriodEnd() to the container.
class PeriodSelector : public QWidget {
  Q_OBJECT

 public:
  explicit PeriodSelector(QWidget* parent = nullptr);
  ~PeriodSelector() override;

  // After a load: pickers set to the whole log (its last day included) and
  // the month entries rebuilt. The selection of cbFast stays; nothing is
  // emitted, the caller applies the period itself.
  void Setup(const STRConnectionCont& container);
  void SetControlsEnabled(bool on);
  // Selects a cbFast item; with notify the range is applied and
  // periodChanged emitted, without it only the item is shown (start-up).
  void SelectQuickRange(int index, bool notify);
  int QuickRangeIndex() const;

  // The period the last change computed: a hand-picked period runs from the
  // start day's midnight to the end day's midnight, a quick range up to the
  // midnight after the end picker's day.
  DateTime PeriodStart() const;
  DateTime PeriodEnd() const;

  // Label and quick-range texts from the language; the month entries are
  // rebuilt and the selection kept.
  void Retranslate(const TextLookup& texts);

 signals:
  void periodChanged();

 private:
  void TimePickStartChange();
  void TimePickEndChange();
  void cbFastChange(int index);
  void FillMonthRanges();
  void ShowPickers();

  PeriodSelection selection_;
  QLabel* lblRange_ = nullptr;
  QComboBox* cbFast_ = nullptr;
  QLabel* lblPeriod_ = nullptr;
  QDateEdit* TimePickStart_ = nullptr;
  QLabel* lblTo_ = nullptr;
  QDateEdit* TimePickEnd_ = nullptr;
};

}  // namespace tarimetar
