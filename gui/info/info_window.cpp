/*
 * The consumption dialog: a list grid and a totals grid over two models on the view model, an
 * outlook label and a button panel. Each non-spontaneous show restores the stored size within the
 * screen, applies the language, reloads the log and refreshes the grids, selecting the newest row.
 * RefreshGrids resets the models, sizes the totals, measures the texts into neededWidths_ and then
 * lays out the columns through FormResize, which also runs on every dialog or list viewport
 * resize. Every close passes through done, which stores the size.
 */
#include "gui/info/info_window.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include "app/consumption/consumption_view_model.h"
#include "gui/info/consumption_tables.h"
#include "gui/info/report_printing.h"
#include "gui/info/statistics_form.h"
#include "gui/widgets/font_family.h"

namespace tarimetar {
namespace {

// The totals grid and the button grid share this fixed height.
constexpr int kButtonPanelHeight = 122;
constexpr int kListMargin = 8;  // the list fills its panel less 16 pixels each way
constexpr int kTotalsLabelWidth = 120;
constexpr int kTotalsValueWidth = 80;
// Rows measured at each end of the list: months close at both, and the
// widest dates and sums are among them.
constexpr int kMeasuredRows = 400;
// Added to each measured text width, header or cell.
constexpr int kCellPadding = 12;

bool AskPrintDialog(QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  // Modal; true only when the user accepts, which cancels printing otherwise.
  return dialog.exec() == QDialog::Accepted;
}

// A read-only grid selecting whole rows, one at a time, with no row header.
QTableView* NewGrid(const char* name, QWidget* parent) {
  auto* grid = new QTableView(parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows are the font height plus 4, e.g. a 16-pixel font gives 20-pixel rows.
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->setWordWrap(false);
  return grid;
}

}  // namespace

TfrmInfo::TfrmInfo(InfoWindowServices services, QWidget* parent)
    : QDialog(parent),
      services_(std::move(services)),
      choosePrinter_([this](QPrinter& printer) { return AskPrintDialog(printer, this); }) {
  setObjectName(QStringLiteral("frmInfo"));
  // No system menu and no close box: the window closes with OK or Escape.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  CreateControls();
  // After CreateControls, because ApplyLanguage finds the buttons by name and would find none
  // before.
  ApplyLanguage();
  // Only the first size; FormShow resizes to the stored size on each show.
  resize(900, 560);
}

TfrmInfo::~TfrmInfo() = default;

void TfrmInfo::CreateControls() {
  auto* panelList = new QWidget(this);
  panelList->setObjectName(QStringLiteral("PanelList"));
  list_ = NewGrid("StringGrid1", panelList);
  // The models are children of the dialog, not of the grids.
  listModel_ = new ConsumptionListModel(services_.model, this);
  list_->setModel(listModel_);
  // The columns follow the list's own width, which a scroll bar changes too.
  list_->viewport()->installEventFilter(this);
  auto* listLayout = new QVBoxLayout(panelList);
  listLayout->setContentsMargins(kListMargin, kListMargin, kListMargin, kListMargin);
  listLayout->addWidget(list_);
  // The month so far with its projection, and last month's cheapest plan.
  outlook_ = new QLabel(panelList);
  outlook_->setObjectName(QStringLiteral("lblOutlook"));
  outlook_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  listLayout->addWidget(outlook_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panelList, 1);
  layout->addWidget(CreateButtonPanel());
}

QWidget* TfrmInfo::CreateButtonPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("PanelButtons"));
  panel->setFixedHeight(kButtonPanelHeight);
  totals_ = NewGrid("StringGrid2", panel);
  totals_->horizontalHeader()->hide();
  totals_->setSelectionMode(QAbstractItemView::NoSelection);
  totals_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  totals_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  totalsModel_ = new ConsumptionTotalsModel(services_.model, this);
  totals_->setModel(totalsModel_);

  auto* buttons = new QGridLayout;
  const auto add = [&](const char* name, void (TfrmInfo::*handler)(), int row, int column) {
    auto* button = new QPushButton(panel);
    button->setObjectName(QString::fromLatin1(name));
    connect(button, &QPushButton::clicked, this, handler);
    buttons->addWidget(button, row, column);
    return button;
  };
  add("btnStats", &TfrmInfo::btnStatsClick, 0, 0);
  add("btnPrint", &TfrmInfo::btnPrintClick, 1, 0);
  add("btnSnimi", &TfrmInfo::btnSnimiClick, 2, 0);
  add("btnBrisiData", &TfrmInfo::btnBrisiDataClick, 0, 1);
  add("btnInfoHelp", &TfrmInfo::btnInfoHelpClick, 1, 1);
  add("btnInfo", &TfrmInfo::btnInfoClick, 2, 1);
  // The default button, so Enter accepts like OK.
  add("btnInfoOK", &TfrmInfo::btnInfoOKClick, 3, 1)->setDefault(true);

  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(kListMargin, 0, kListMargin, kListMargin);
  layout->addWidget(totals_);
  layout->addStretch(1);
  layout->addLayout(buttons);
  return panel;
}

void TfrmInfo::ApplyLanguage() {
  const ConsumptionCaptions captions = services_.model.Captions();
  const auto set = [this](const char* name, const std::string& text) {
    // Assumes each named button exists; CreateButtonPanel made them all.
    findChild<QPushButton*>(QString::fromLatin1(name))->setText(QString::fromStdString(text));
  };
  setWindowTitle(QString::fromStdString(captions.window));
  set("btnBrisiData", captions.deleteLog);
  set("btnSnimi", captions.save);
  set("btnInfoHelp", captions.help);
  set("btnPrint", captions.print);
  set("btnInfo", captions.about);
  set("btnInfoOK", captions.ok);
  set("btnStats", captions.statistics);
  SetFontFamily(*this, QString::fromStdString(captions.fontName));
}

void TfrmInfo::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows come from the window system, such as un-minimizing, and do not reload.
  if (!event->spontaneous()) FormShow();
}

void TfrmInfo::FormShow() {
  const WindowSize restored = services_.model.RestoredSize({width(), height()});
  const WindowSize size = ConsumptionViewModel::ClampToMinimum(restored);
  // A size stored on a larger screen (or at a smaller scale) still fits.
  const QSize screenSize = screen()->availableGeometry().size();
  // Each side is capped by the screen's available size, but never below the minimum: stored 1200
  // by 800 on 1024 by 700 gives 1024 by 700.
  resize(std::min(size.width, std::max(screenSize.width(), kInfoMinimumSize.width)),
         std::min(size.height, std::max(screenSize.height(), kInfoMinimumSize.height)));
  ApplyLanguage();
  services_.model.Load();
  RefreshGrids();
  // Selects and shows the newest row, at the bottom, only when the report has rows.
  if (services_.model.Report().RowCount() > 0) {
    list_->selectRow(listModel_->rowCount() - 1);
    list_->scrollToBottom();
  }
}

void TfrmInfo::RefreshGrids() {
  listModel_->Refresh();
  totalsModel_->Refresh();
  totals_->setColumnWidth(0, kTotalsLabelWidth);
  totals_->setColumnWidth(1, kTotalsValueWidth);
  const int frame = 2 * totals_->frameWidth();
  // The grid is just its two columns and six rows plus both frame edges, e.g. 200 + 2 wide with a
  // 1-pixel frame.
  totals_->setFixedSize(kTotalsLabelWidth + kTotalsValueWidth + frame,
                        kTotalsRows * totals_->verticalHeader()->defaultSectionSize() + frame);
  UpdateOutlook();
  UpdateButtons();
  // Measuring comes before FormResize, which reads neededWidths_.
  MeasureColumns();
  FormResize();
}

void TfrmInfo::UpdateOutlook() {
  QStringList lines;
  for (const std::string& line : services_.model.OutlookLines()) lines << QString::fromStdString(line);
  outlook_->setText(lines.join(QLatin1Char('\n')));
  outlook_->setVisible(!lines.isEmpty());
}

void TfrmInfo::MeasureColumns() {
  const QFontMetrics metrics = list_->fontMetrics();
  const QFontMetrics header = list_->horizontalHeader()->fontMetrics();
  const int rows = listModel_->rowCount();
  for (int column = 0; column < kListColumns; ++column) {
    const QString title = listModel_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    // The header title is measured in the header's own font.
    int needed = header.horizontalAdvance(title);
    const auto measure = [&](int from, int to) {
      for (int row = from; row < to; ++row) {
        // The month blocks' filler in the last column may be cut.
        if (column == kListColumns - 1 && !services_.model.IsConnectionRow(static_cast<std::size_t>(row))) continue;
        needed = std::max(needed, metrics.horizontalAdvance(listModel_->index(row, column).data().toString()));
      }
    };
    // The first 400 rows, or all of them when there are fewer.
    measure(0, std::min(rows, kMeasuredRows));
    // The last 400, starting no lower than 400 so no row is measured twice: 1000 rows give 0..399
    // and 600..999, 500 rows give 0..399 and 400..499, and 300 rows give an empty second range.
    measure(std::max(kMeasuredRows, rows - kMeasuredRows), rows);
    neededWidths_[static_cast<std::size_t>(column)] = needed + kCellPadding;
  }
}

void TfrmInfo::UpdateButtons() {
  // Delete, save and print share one enabled state.
  const bool enabled = services_.model.FileButtonsEnabled();
  for (const char* name : {"btnBrisiData", "btnSnimi", "btnPrint"}) {
    findChild<QPushButton*>(QString::fromLatin1(name))->setEnabled(enabled);
  }
}

void TfrmInfo::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

bool TfrmInfo::eventFilter(QObject* watched, QEvent* event) {
  // The viewport's width changes when a scroll bar comes or goes without the dialog resizing.
  if (watched == list_->viewport() && event->type() == QEvent::Resize) FormResize();
  return QDialog::eventFilter(watched, event);
}

void TfrmInfo::FormResize() {
  // Set again on each layout, in case the show or language changes left it otherwise.
  setMinimumSize(kInfoMinimumSize.width, kInfoMinimumSize.height);
  // The list's share of the width, widened where a text would be cut; the
  // list then scrolls sideways.
  const int client = list_->viewport()->width();
  const auto widths = ConsumptionViewModel::ColumnWidths(client);
  int used = 0;
  for (int column = 0; column + 1 < kListColumns; ++column) {
    const auto at = static_cast<std::size_t>(column);
    // Each column but the last takes its share or its measured need, whichever is larger.
    const int width = std::max(widths[at], neededWidths_[at]);
    list_->setColumnWidth(column, width);
    used += width;
  }
  // The last column takes the rest less 10 pixels, or its need if wider: client 800 with 700 used
  // gives 90 unless more is needed.
  list_->setColumnWidth(kListColumns - 1, std::max(client - used - 10, neededWidths_.back()));
}

void TfrmInfo::FormClose() { services_.model.StoreSize({width(), height()}); }

void TfrmInfo::done(int result) {
  // Every close, by accept or reject, stores the size first.
  FormClose();
  QDialog::done(result);
}

// Escape closes the window as OK does.
void TfrmInfo::reject() { btnInfoOKClick(); }

void TfrmInfo::btnStatsClick() {
  // The statistics form opens only when the viewer is reported not installed; other outcomes are
  // left to the view model.
  if (services_.model.StartStatistics() != StatisticsStart::NotInstalled) return;
  auto* form = new TfrmStatistika(services_.texts, services_.shell, services_.webAddress, this);
  // open() is window-modal and returns at once; the form is a child of this dialog.
  form->open();
}

void TfrmInfo::btnBrisiDataClick() {
  // Grids are rebuilt only when the log was deleted.
  if (services_.model.DeleteLog()) RefreshGrids();
}

void TfrmInfo::btnSnimiClick() { services_.model.SaveExport(); }

void TfrmInfo::btnPrintClick() {
  const auto lines = services_.model.ConfirmPrint();
  // No lines means the user declined in the view model's confirmation.
  if (!lines) return;
  QPrinter printer(QPrinter::HighResolution);
  // The chooser may cancel; nothing is printed then.
  if (!choosePrinter_(printer)) return;
  PrintReportLines(printer, *lines);
}

void TfrmInfo::btnInfoHelpClick() { services_.model.OpenHelp(); }

void TfrmInfo::btnInfoClick() {
  // showAbout is optional; an empty one makes the button do nothing.
  if (services_.showAbout) services_.showAbout();
}

void TfrmInfo::btnInfoOKClick() { accept(); }

}  // namespace tarimetar
