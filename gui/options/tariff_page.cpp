// The tab "Trajanja Impulsa": the connection types and, for the shown one,
// 24 rows of impulse length and price laid out as a table the keyboard moves
// through (arrows, Enter, Tab), bad values marked where they are.
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/options/options_editor.h"
#include "common/decimal.h"
#include "domain/ports/text_source.h"
#include "gui/options/options_dialog.h"

namespace tarimetar {
namespace {

// The 24 hourly slots are split into two halves of this many rows: AddTariffColumn is called for
// slots 0–11 and again for slots 12–23.
constexpr int kRowsPerColumn = 12;
constexpr int kLengthMaxLength = 7;
constexpr int kPriceMaxLength = 10;
constexpr int kVisibleTypes = 15;
// Applied to a cell only while the editor reports its value invalid; RenderCell sets an empty
// style sheet again once the value is valid.
constexpr char kInvalidStyle[] = "QLineEdit { background-color: #ffd0d0; color: #900000; }";

// "0001" for the slot 00-01 h.
QString SlotSuffix(int slot) {
  // The slot and the next hour, each padded to two digits: slot 9 gives "0910" and slot 23 gives
  // "2324".
  return QStringLiteral("%1%2").arg(slot, 2, 10, QLatin1Char('0')).arg(slot + 1, 2, 10, QLatin1Char('0'));
}

// Object name of a tariff box: the length box of slot 5 is "edt0506" and its price box is
// "edtCijena0506".
QString CellName(TariffColumn column, int slot) {
  return (column == TariffColumn::Length ? QStringLiteral("edt") : QStringLiteral("edtCijena")) +
         SlotSuffix(slot);
}

int ColumnIndex(TariffColumn column) { return column == TariffColumn::Length ? 0 : 1; }

}  // namespace

QWidget* TfrmOpcije::CreateTariffTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabTrajanje"));
  auto* layout = new QVBoxLayout(page);

  auto* top = new QHBoxLayout;
  auto* types = new QComboBox(page);
  types->setObjectName(QStringLiteral("cbVrsta"));
  // Up to 15 type names show in the open list before it scrolls, and the closed box is sized for
  // 20 characters.
  types->setMaxVisibleItems(kVisibleTypes);
  types->setMinimumContentsLength(20);
  types->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // RenderTariff refills this box under a QSignalBlocker, so rebuilding the list never reaches
  // cbVrstaChange.
  connect(types, &QComboBox::currentIndexChanged, this, &TfrmOpcije::cbVrstaChange);
  auto* add = new QPushButton(QStringLiteral("Dodaj novu"), page);
  add->setObjectName(QStringLiteral("btnDodaj"));
  // With auto-default off, focusing these buttons does not make them the dialog default, so Enter
  // typed elsewhere on the tab cannot press them.
  add->setAutoDefault(false);
  connect(add, &QPushButton::clicked, this, &TfrmOpcije::btnDodajClick);
  auto* remove = new QPushButton(QStringLiteral("Briši"), page);
  remove->setObjectName(QStringLiteral("btnBrisi"));
  remove->setAutoDefault(false);
  connect(remove, &QPushButton::clicked, this, &TfrmOpcije::btnBrisiClick);
  top->addWidget(types, 1);
  top->addWidget(add);
  top->addWidget(remove);
  layout->addLayout(top);

  // The table keeps its own width, centred, so each hour stays beside its boxes.
  auto* centre = new QHBoxLayout;
  auto* grid = new QGridLayout;
  centre->addStretch(1);
  centre->addLayout(grid);
  centre->addStretch(1);
  layout->addLayout(centre);
  layout->addStretch(1);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(2);
  // Each half takes three grid columns (hours, length, price) below a header row. Column 3 is an
  // 18-pixel gap, so the right half sits in columns 4–6.
  AddTariffColumn(grid, 0, 0);
  grid->setColumnMinimumWidth(3, 18);
  AddTariffColumn(grid, kRowsPerColumn, 4);

  // Tab goes along a row, then to the next row; the right half follows the
  // left one.
  QWidget* previous = remove;
  // This runs only after both AddTariffColumn calls have filled cells_. The chain goes length 0,
  // price 0, length 1 and so on, so Tab from the price of slot 11 lands on the length of slot 12
  // in the right half.
  for (int slot = 0; slot < kHourSlots; ++slot) {
    for (TariffColumn column : {TariffColumn::Length, TariffColumn::Price}) {
      QLineEdit* edit = CellEdit(column, slot);
      setTabOrder(previous, edit);
      previous = edit;
    }
  }
  return page;
}

void TfrmOpcije::AddTariffColumn(QGridLayout* grid, int firstHour, int column) {
  QWidget* page = grid->parentWidget();
  auto* lengthHead = new QLabel(QStringLiteral("Trajanje"), page);
  lengthHead->setObjectName(QStringLiteral("lblTrajanje%1").arg(column == 0 ? 1 : 2));
  auto* priceHead = new QLabel(QStringLiteral("Cijena"), page);
  priceHead->setObjectName(QStringLiteral("lblCijenaHead%1").arg(column == 0 ? 1 : 2));
  grid->addWidget(lengthHead, 0, column + 1);
  grid->addWidget(priceHead, 0, column + 2);
  for (int row = 0; row < kRowsPerColumn; ++row) {
    const int slot = firstHour + row;
    // Label for the slot, for example slot 12 gives "12-13 h".
    auto* hours = new QLabel(QStringLiteral("%1-%2 h")
                                 .arg(slot, 2, 10, QLatin1Char('0'))
                                 .arg(slot + 1, 2, 10, QLatin1Char('0')),
                             page);
    grid->addWidget(hours, row + 1, column);
    for (TariffColumn kind : {TariffColumn::Length, TariffColumn::Price}) {
      auto* edit = new QLineEdit(page);
      edit->setObjectName(CellName(kind, slot));
      edit->setMaxLength(kind == TariffColumn::Length ? kLengthMaxLength : kPriceMaxLength);
      // Width of ten zeros in the box's own font, whatever the maxLength.
      edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
      edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // Key presses reach eventFilter before the box handles them, which is how MoveFromCell can
      // take arrow and Enter keys.
      edit->installEventFilter(this);
      // textEdited fires only for user typing, not for setText, so the setText inside RenderCell
      // cannot loop back here. Each keystroke stores the raw text and re-marks validity.
      connect(edit, &QLineEdit::textEdited, this, [this, kind, slot](const QString& text) {
        services_.editor.SetCell(kind, slot, text.toStdString());
        RenderCell(kind, slot);
      });
      // A value the user finishes is shown at once in the local separator.
      connect(edit, &QLineEdit::editingFinished, this, [this, kind, slot] {
        // Reads the editor's stored text rather than the box. Invalid text is left exactly as
        // typed, so its marking and tooltip stay.
        const std::string text = services_.editor.Cell(kind, slot);
        if (!IsValidTariffText(kind, text)) return;
        services_.editor.SetCell(kind, slot, NormalizeDecimal(text));
        RenderCell(kind, slot);
      });
      // cells_ is indexed [column][slot]; CellEdit reads the same layout.
      cells_[static_cast<std::size_t>(ColumnIndex(kind))][static_cast<std::size_t>(slot)] = edit;
      grid->addWidget(edit, row + 1, column + (kind == TariffColumn::Length ? 1 : 2));
    }
  }
}

QLineEdit* TfrmOpcije::CellEdit(TariffColumn column, int slot) const {
  return cells_[static_cast<std::size_t>(ColumnIndex(column))][static_cast<std::size_t>(slot)];
}

// Refills the type box, enables Delete only while a type is shown, then re-renders every cell from
// the editor.
void TfrmOpcije::RenderTariff() {
  const OptionsEditor& editor = services_.editor;
  auto* types = findChild<QComboBox*>(QStringLiteral("cbVrsta"));
  {
    // Blocks cbVrstaChange while the list is cleared and refilled and the shown type is selected.
    // A shown type of -1 leaves the box with no current item.
    const QSignalBlocker blocker(types);
    types->clear();
    for (const std::string& name : editor.TypeNames()) types->addItem(QString::fromStdString(name));
    types->setCurrentIndex(editor.ShownType());
  }
  findChild<QPushButton*>(QStringLiteral("btnBrisi"))->setEnabled(editor.ShownType() >= 0);
  for (int slot = 0; slot < kHourSlots; ++slot) {
    for (TariffColumn column : {TariffColumn::Length, TariffColumn::Price}) {
      RenderCell(column, slot);
    }
  }
}

void TfrmOpcije::RenderCell(TariffColumn column, int slot) {
  const OptionsEditor& editor = services_.editor;
  QLineEdit* edit = CellEdit(column, slot);
  const QString text = QString::fromStdString(editor.Cell(column, slot));
  // Only differing text is written: setText would move the cursor to the end of a box the user is
  // typing in.
  if (edit->text() != text) edit->setText(text);
  // When no type is shown, every cell is disabled along with the Delete button.
  edit->setEnabled(editor.ShownType() >= 0);
  const bool valid = editor.CellValid(column, slot);
  edit->setStyleSheet(valid ? QString() : QString::fromLatin1(kInvalidStyle));
  // The tooltip repeats the bad text, followed by the message returned by Text for
  // IDS_OPTIONS_ILEGAL_NUMBER, with the given default.
  edit->setToolTip(valid ? QString()
                         : text + QLatin1Char(' ') +
                               Text("IDS_OPTIONS_ILEGAL_NUMBER", QStringLiteral("nije legalan broj.")));
}

bool TfrmOpcije::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // Returning true consumes the key, so the box does not also move its cursor; everything else
    // goes to the dialog's normal filtering.
    if (edit != nullptr && MoveFromCell(edit, static_cast<QKeyEvent*>(event)->key())) return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Up and Down (and Enter) go to the hour above or below in the same column;
// Left at the start of a price and Right at the end of a length cross to
// the other box of the row.
bool TfrmOpcije::MoveFromCell(QLineEdit* edit, int key) {
  for (TariffColumn column : {TariffColumn::Length, TariffColumn::Price}) {
    for (int slot = 0; slot < kHourSlots; ++slot) {
      if (CellEdit(column, slot) != edit) continue;
      QLineEdit* target = nullptr;
      if ((key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) &&
          slot + 1 < kHourSlots) {
        target = CellEdit(column, slot + 1);
      } else if (key == Qt::Key_Up && slot > 0) {
        target = CellEdit(column, slot - 1);
      } else if (key == Qt::Key_Right && column == TariffColumn::Length &&
                 edit->cursorPosition() == edit->text().size() && !edit->hasSelectedText()) {
        target = CellEdit(TariffColumn::Price, slot);
      } else if (key == Qt::Key_Left && column == TariffColumn::Price &&
                 edit->cursorPosition() == 0 && !edit->hasSelectedText()) {
        target = CellEdit(TariffColumn::Length, slot);
      }
      if (target == nullptr) {
        // Enter on the last row stays there rather than pressing a button.
        return key == Qt::Key_Return || key == Qt::Key_Enter;
      }
      target->setFocus(Qt::TabFocusReason);
      // The whole value is selected, so typing in the new box replaces it.
      target->selectAll();
      return true;
    }
  }
  return false;
}

}  // namespace tarimetar
