/*
 * Side-panel widget that turns the quick-range list and the two date pickers into a period held by
 * a PeriodSelection. Every user change goes to the selection first; ShowPickers then writes the
 * selection's picker days and limits back with signals blocked, so setting a date never re-enters
 * the change handlers. The list holds kQuickRangeCount fixed entries followed by one entry per
 * month of the loaded log, and both Retranslate and FillMonthRanges rebuild it while keeping the
 * current index if it still exists.
 */
#include "gui/viewer/period/period_selector.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "domain/viewer/connection_cont.h"

namespace tarimetar {
namespace {

struct RangeText {
  const char* key;
  const char* builtin;
};

// Kept in the order of the QuickRange values, since cbFastChange casts an item index below
// kQuickRangeCount straight to QuickRange.
constexpr RangeText kQuickRangeTexts[kQuickRangeCount] = {
    {"IDS_STAT_RANGE_CURR_MONTH", "Trenutni mjesec"},
    {"IDS_STAT_RANGE_LAST30", "Zadnjih 30 dana"},
    {"IDS_STAT_RANGE_LAST15", "Zadnjih 15 dana"},
    {"IDS_STAT_RANGE_LAST7", "Zadnjih 7 dana"},
    {"IDS_STAT_RANGE_ALL", "Sve u datoteci"},
};

// DateTime counts days from this date, so ToQDate of day 0 is kDayZero and FromQDate of kDayZero
// is 0.
const QDate kDayZero(1899, 12, 30);

// WholeDay drops the time of day, so a picker shows only the date; FromQDate gives back that day's
// midnight.
QDate ToQDate(DateTime day) { return kDayZero.addDays(static_cast<qint64>(WholeDay(day))); }
DateTime FromQDate(const QDate& date) { return static_cast<DateTime>(kDayZero.daysTo(date)); }

// Without a lookup the built-in text is used as is.
QString Text(const TextLookup& texts, const char* key, const char* builtin) {
  return QString::fromStdString(texts ? texts(key, builtin) : std::string(builtin));
}

QString MonthText(const MonthEntry& entry) {
  const QLocale locale;
  return QStringLiteral("%1, %2").arg(entry.year).arg(
      locale.standaloneMonthName(entry.month, QLocale::LongFormat));
}

// Pickers start disabled and with the widest allowed range; ShowPickers narrows the range to the
// log once one is loaded.
QDateEdit* MakePicker(const char* name, QWidget* parent) {
  auto* picker = new QDateEdit(parent);
  picker->setObjectName(QLatin1String(name));
  picker->setCalendarPopup(true);
  picker->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
  picker->setDateRange(ToQDate(-PeriodSelection::kPickerLimit),
                       ToQDate(PeriodSelection::kPickerLimit));
  picker->setEnabled(false);
  return picker;
}

}  // namespace

PeriodSelector::PeriodSelector(QWidget* parent) : QWidget(parent) {
  lblRange_ = new QLabel(this);
  lblRange_->setObjectName(QStringLiteral("lblRange"));
  cbFast_ = new QComboBox(this);
  cbFast_->setObjectName(QStringLiteral("cbFast"));
  cbFast_->setMaxVisibleItems(16);
  cbFast_->setEnabled(false);
  lblPeriod_ = new QLabel(this);
  lblPeriod_->setObjectName(QStringLiteral("lblPeriod"));
  TimePickStart_ = MakePicker("TimePickStart", this);
  lblTo_ = new QLabel(this);
  lblTo_->setObjectName(QStringLiteral("lblTo"));
  TimePickEnd_ = MakePicker("TimePickEnd", this);
  lblRange_->setBuddy(cbFast_);
  lblPeriod_->setBuddy(TimePickStart_);
  lblTo_->setBuddy(TimePickEnd_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QWidget* widget : {static_cast<QWidget*>(lblRange_), static_cast<QWidget*>(cbFast_),
                          static_cast<QWidget*>(lblPeriod_), static_cast<QWidget*>(TimePickStart_),
                          static_cast<QWidget*>(lblTo_), static_cast<QWidget*>(TimePickEnd_)}) {
    layout->addWidget(widget);
  }
  layout->addStretch();

  // Fills the labels and the list with built-in texts before any signal is connected.
  Retranslate({});
  // activated fires only on a user choice, so index changes made in code do not apply a range.
  connect(cbFast_, &QComboBox::activated, this, &PeriodSelector::cbFastChange);
  connect(TimePickStart_, &QDateEdit::dateChanged, this, [this] { TimePickStartChange(); });
  connect(TimePickEnd_, &QDateEdit::dateChanged, this, [this] { TimePickEndChange(); });
}

PeriodSelector::~PeriodSelector() = default;

void PeriodSelector::Setup(const STRConnectionCont& container) {
  selection_.Setup(container.GetFirstStart(), container.GetLastEnd());
  ShowPickers();
  FillMonthRanges();
}

void PeriodSelector::SetControlsEnabled(bool on) {
  cbFast_->setEnabled(on);
  TimePickStart_->setEnabled(on);
  TimePickEnd_->setEnabled(on);
}

void PeriodSelector::SelectQuickRange(int index, bool notify) {
  {
    const QSignalBlocker blocker(cbFast_);
    cbFast_->setCurrentIndex(index);
  }
  // Passes the list's own current index, so the handler acts on what is actually selected.
  if (notify) cbFastChange(cbFast_->currentIndex());
}

int PeriodSelector::QuickRangeIndex() const { return cbFast_->currentIndex(); }

DateTime PeriodSelector::PeriodStart() const { return selection_.PeriodStart(); }
DateTime PeriodSelector::PeriodEnd() const { return selection_.PeriodEnd(); }

void PeriodSelector::Retranslate(const TextLookup& texts) {
  lblRange_->setText(Text(texts, "IDS_STAT_REPORTRANGE", "Brzi odabir:"));
  lblPeriod_->setText(Text(texts, "IDS_STAT_PERIOD", "Za period:"));
  lblTo_->setText(Text(texts, "IDS_STAT_TO", "do"));
  const QSignalBlocker blocker(cbFast_);
  const int selected = cbFast_->currentIndex();
  // Clearing also drops the month entries, hence FillMonthRanges before the old index is restored.
  cbFast_->clear();
  for (const RangeText& range : kQuickRangeTexts) {
    cbFast_->addItem(Text(texts, range.key, range.builtin));
  }
  FillMonthRanges();
  cbFast_->setCurrentIndex(selected < cbFast_->count() ? selected : -1);
}

void PeriodSelector::FillMonthRanges() {
  const QSignalBlocker blocker(cbFast_);
  const int selected = cbFast_->currentIndex();
  while (cbFast_->count() > kQuickRangeCount) cbFast_->removeItem(cbFast_->count() - 1);
  for (const MonthEntry& entry : selection_.Months()) cbFast_->addItem(MonthText(entry));
  // A month entry that the new log no longer has leaves no selection rather
  // than another item.
  cbFast_->setCurrentIndex(selected < cbFast_->count() ? selected : -1);
}

void PeriodSelector::ShowPickers() {
  for (QDateEdit* picker : {TimePickStart_, TimePickEnd_}) {
    const QSignalBlocker blocker(picker);
    // Limits are set before dates, so each date lands inside the new range instead of being
    // clamped to the old one.
    picker->setDateRange(ToQDate(selection_.Minimum()), ToQDate(selection_.Maximum()));
  }
  const QSignalBlocker startBlocker(TimePickStart_);
  const QSignalBlocker endBlocker(TimePickEnd_);
  TimePickStart_->setDate(ToQDate(selection_.StartPicker()));
  TimePickEnd_->setDate(ToQDate(selection_.EndPicker()));
}

void PeriodSelector::TimePickStartChange() {
  selection_.PickStart(FromQDate(TimePickStart_->date()));
  ShowPickers();
  // A hand-picked date leaves no quick range selected, without applying anything through the list.
  SelectQuickRange(-1, false);
  emit periodChanged();
}

void PeriodSelector::TimePickEndChange() {
  selection_.PickEnd(FromQDate(TimePickEnd_->date()));
  ShowPickers();
  SelectQuickRange(-1, false);
  emit periodChanged();
}

void PeriodSelector::cbFastChange(int index) {
  // -1 means no entry is selected, so nothing is applied.
  if (index < 0) return;
  if (index < kQuickRangeCount) {
    selection_.ApplyQuickRange(static_cast<QuickRange>(index));
  } else if (!selection_.ApplyMonth(index - kQuickRangeCount)) {
    return;
  }
  ShowPickers();
  emit periodChanged();
}

}  // namespace tarimetar
