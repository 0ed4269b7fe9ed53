/*
 * Puts a sortable QTableView over a ConnectionTableModel next to a vertical toolbar of mode and
 * copy buttons. Fill keeps a pointer to the container so that a later mode switch can refill the
 * model from it; Clear forgets it. Mode buttons set tableMode_ and call FillTable, which shows a
 * busy cursor while the model rebuilds, and column widths are fitted again whenever the header
 * texts change.
 */
#include "gui/viewer/table/connection_table_panel.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QTableView>
#include <QToolBar>

#include "domain/viewer/connection_cont.h"
#include "gui/viewer/table/connection_table_model.h"

namespace tarimetar {
namespace {

constexpr int kRowHeight = 16;
constexpr int kDefaultColumnWidth = 64;
// Column index and width pairs for the columns that differ from kDefaultColumnWidth.
constexpr std::pair<int, int> kColumnWidths[] = {{7, 90}, {9, 80}, {11, 130}};

// The hourglass for the time a fill takes, restored however it ends.
class BusyCursor {
 public:
  // Copying is deleted so that exactly one restore follows each set.
  BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

enum class IconKind { List, Empty, Copy };

// Small line drawings for the table's toolbar, drawn at twice the size so
// they stay sharp on scaled screens.
QIcon TableIcon(IconKind kind) {
  // 32 pixels at a ratio of 2 make a 16-by-16 icon; the drawing coordinates below are in those 16
  // logical units.
  QPixmap pixmap(32, 32);
  pixmap.setDevicePixelRatio(2);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QPen(QColor(40, 40, 40), 1));
  // A sheet outline 10 by 11 with a coloured band along its top edge.
  const auto sheet = [&painter](int x, int y) {
    painter.setBrush(Qt::white);
    painter.drawRect(x, y, 10, 11);
    painter.fillRect(x + 1, y + 1, 9, 2, QColor(70, 110, 170));
  };
  switch (kind) {
    case IconKind::List:
      sheet(2, 2);
      // Four text lines across the sheet, crossed by one vertical line.
      for (int y = 6; y < 13; y += 2) painter.drawLine(4, y, 10, y);
      painter.drawLine(6, 4, 6, 12);
      break;
    case IconKind::Empty:
      sheet(2, 2);
      break;
    case IconKind::Copy:
      sheet(1, 1);
      sheet(5, 4);
      // Three text lines on the front sheet, the one drawn second, so it overlaps the back one.
      for (int y = 9; y < 15; y += 2) painter.drawLine(7, y, 13, y);
      break;
  }
  return QIcon(pixmap);
}

QAction* AddButton(QToolBar* bar, const char* name, IconKind kind) {
  QAction* action = bar->addAction(TableIcon(kind), QString());
  action->setObjectName(QLatin1String(name));
  // The tool button gets the same object name as its action, so both can be found by name.
  bar->widgetForAction(action)->setObjectName(QLatin1String(name));
  return action;
}

}  // namespace

ConnectionTablePanel::ConnectionTablePanel(QWidget* parent) : QWidget(parent) {
  model_ = new ConnectionTableModel(this);
  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("Table"));
  table_->setModel(model_);
  table_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  table_->setWordWrap(false);
  table_->setShowGrid(true);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->verticalHeader()->setMinimumSectionSize(kRowHeight);
  table_->verticalHeader()->setDefaultSectionSize(
      std::max(kRowHeight, table_->fontMetrics().height() + 4));
  QHeaderView* header = table_->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setDefaultSectionSize(kDefaultColumnWidth);
  header->setHighlightSections(false);
  FitColumns();
  // Sorting is enabled with no indicated column, so the table opens in the model's own order
  // instead of being sorted at once.
  header->setSortIndicator(-1, Qt::AscendingOrder);
  table_->setSortingEnabled(true);

  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName(QStringLiteral("ToolBar1"));
  toolBar_->setOrientation(Qt::Vertical);
  toolBar_->setIconSize(QSize(16, 16));
  auto* group = new QActionGroup(this);
  // Being exclusive, checking one mode unchecks the others, hidden ones included.
  group->setExclusive(true);
  QAction* list = AddButton(toolBar_, "toolTableDataList", IconKind::List);
  QAction* empty = AddButton(toolBar_, "toolData", IconKind::Empty);
  // Two more modes of the same group that were never finished: present,
  // hidden, without content.
  for (const char* name : {"toolTableStatList", "toolTableTotalList"}) {
    QAction* hidden = AddButton(toolBar_, name, IconKind::Empty);
    hidden->setCheckable(true);
    hidden->setVisible(false);
    group->addAction(hidden);
  }
  for (QAction* action : {list, empty}) {
    action->setCheckable(true);
    group->addAction(action);
  }
  list->setChecked(true);
  toolBar_->addSeparator();
  QAction* copy = AddButton(toolBar_, "toolCopyData", IconKind::Copy);
  copy->setWhatsThis(QStringLiteral("Kopiraj podatke na clipboard"));
  connect(list, &QAction::triggered, this, &ConnectionTablePanel::toolTableDataListClick);
  connect(empty, &QAction::triggered, this, &ConnectionTablePanel::toolDataClick);
  connect(copy, &QAction::triggered, this, &ConnectionTablePanel::CopyToClipboard);
  // Kept for ResetMode, which checks the list button again.
  dataListAction_ = list;

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolBar_);
  // Stretch factor 1 gives the table all the width the toolbar does not take.
  layout->addWidget(table_, 1);
}

ConnectionTablePanel::~ConnectionTablePanel() = default;

void ConnectionTablePanel::Fill(const STRConnectionCont& container) {
  // Only a pointer is kept; the container has to stay alive until Clear or the next Fill.
  container_ = &container;
  FillTable();
}

void ConnectionTablePanel::Clear() {
  container_ = nullptr;
  model_->Clear();
}

void ConnectionTablePanel::ResetMode() {
  tableMode_ = kConnectionList;
  dataListAction_->setChecked(true);
}

void ConnectionTablePanel::FillTable() {
  if (container_ == nullptr) {
    model_->Clear();
    return;
  }
  // Held until the model has been refilled.
  const BusyCursor busy;
  model_->Fill(*container_, tableMode_ == kConnectionList ? ConnectionTable::Mode::ConnectionList
                                                          : ConnectionTable::Mode::Empty);
}

void ConnectionTablePanel::toolTableDataListClick() {
  tableMode_ = kConnectionList;
  FillTable();
}

void ConnectionTablePanel::toolDataClick() {
  tableMode_ = kEmptyTable;
  FillTable();
}

void ConnectionTablePanel::CopyToClipboard() const {
  const ConnectionTable& table = model_->Table();
  auto* mime = new QMimeData;
  mime->setText(QString::fromStdString(table.ToText("\r")));
  mime->setData(QStringLiteral("text/tab-separated-values"),
                QByteArray::fromStdString(table.ToText("\n")));
  mime->setHtml(QString::fromStdString(table.ToHtml()));
  QGuiApplication::clipboard()->setMimeData(mime);
}

void ConnectionTablePanel::Retranslate(const TextLookup& texts) {
  model_->SetTexts(texts);
  // New header texts may be wider, so widths are fitted again.
  FitColumns();
}

// The grid's widths (64, and 90, 80, 130 for the download rate, upload rate
// and connection type), widened where a header or a date would be cut off
// in the user's font and language.
void ConnectionTablePanel::FitColumns() {
  QHeaderView* header = table_->horizontalHeader();
  const QFontMetrics headerFont(header->font());
  const QFontMetrics cellFont(table_->font());
  // Room for both header margins, the sort arrow and 8 pixels more; a 70-pixel title with padding
  // 20 widens a default 64 column to 90.
  const int padding = 2 * table_->style()->pixelMetric(QStyle::PM_HeaderMargin) +
                      header->style()->pixelMetric(QStyle::PM_HeaderMarkSize) + 8;
  // A day and a month of two digits each, so the sample is as long as any date in a numeric short
  // format.
  const std::string sampleDate = LocaleTableFormat().shortDate(EncodeDate(2024, 12, 28));
  for (int column = 0; column < kTableColumns; ++column) {
    int width = kDefaultColumnWidth;
    for (auto [fixed, fixedWidth] : kColumnWidths) {
      if (fixed == column) width = fixedWidth;
    }
    const QString title = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    width = std::max(width, headerFont.horizontalAdvance(title) + padding);
    if (column == 0) {
      // The first column also fits a full date plus 12 pixels.
      width = std::max(width, cellFont.horizontalAdvance(QString::fromStdString(sampleDate)) + 12);
    }
    header->resizeSection(column, width);
  }
}

}  // namespace tarimetar
