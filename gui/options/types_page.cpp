// The tabs "Vrste veza" (dial-up entries and the connection types they are
// counted as) and "Jezik" of the options dialog.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/options/language_tab.h"
#include "app/options/options_editor.h"
#include "domain/dialup/association_editor.h"
#include "domain/dialup/association_list.h"
#include "gui/options/options_dialog.h"

namespace tarimetar {
namespace {

// Widths of the language table's Jezik and Autor columns; the table's minimum width is their sum
// plus 4.
constexpr int kLanguageColumnWidths[] = {118, 121};

// For example, an average character width of 7 gives 7 * 24 + 24 = 192 pixels.
QListWidget* NewList(const char* name, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  // Room for a 20-character type name and the scroll bar.
  list->setFixedWidth(list->fontMetrics().averageCharWidth() * 24 + 24);
  return list;
}

QLabel* NewLabel(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

void FillNames(QListWidget* list, const std::vector<std::string>& names) {
  // Clearing would emit currentRowChanged with -1. For the type lists, that signal writes into the
  // association editor through the lambdas in CreateTypesTab, so it is blocked.
  const QSignalBlocker blocker(list);
  list->clear();
  for (const std::string& name : names) list->addItem(QString::fromStdString(name));
}

}  // namespace

QWidget* TfrmOpcije::CreateTypesTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tabAuto"));
  auto* group = new QGroupBox(QStringLiteral(" Detektiranje vrste veze za Dial Up "), page);
  group->setObjectName(QStringLiteral("GroupBoxTypes"));
  auto* grid = new QGridLayout(group);
  // Left list holds the dial-up entries; the other two hold the type names that the selected entry
  // is counted as on workdays and weekends.
  QListWidget* entries = NewList("listDetektiraj", group);
  QListWidget* workday = NewList("listPokreni", group);
  QListWidget* weekend = NewList("listPokreniVikend", group);
  grid->addWidget(NewLabel("lblTypes", QStringLiteral("Vrste veza za detektiranje:"), group), 0, 0);
  grid->addWidget(NewLabel("lblWorkDay", QStringLiteral("Radni dan:"), group), 0, 1);
  grid->addWidget(NewLabel("lblWeekend", QStringLiteral("Vikend:"), group), 0, 2);
  grid->addWidget(entries, 1, 0);
  grid->addWidget(workday, 1, 1);
  grid->addWidget(weekend, 1, 2);
  connect(entries, &QListWidget::currentRowChanged, this, &TfrmOpcije::listDetektirajClick);
  // Reads the entry row when the signal fires, so a type picked on the right is stored for
  // whichever entry is selected on the left at that moment.
  connect(workday, &QListWidget::currentRowChanged, this, [this, entries](int row) {
    services_.associationEditor.SetWorkdayType(entries->currentRow(), row);
  });
  connect(weekend, &QListWidget::currentRowChanged, this, [this, entries](int row) {
    services_.associationEditor.SetWeekendType(entries->currentRow(), row);
  });

  auto* remove = new QPushButton(QStringLiteral("Briši"), page);
  remove->setObjectName(QStringLiteral("btnBrisiDetect"));
  remove->setAutoDefault(false);
  connect(remove, &QPushButton::clicked, this, &TfrmOpcije::btnBrisiDetectClick);
  auto* addSystem = new QPushButton(QStringLiteral("Dodaj sistemske veze"), page);
  addSystem->setObjectName(QStringLiteral("btnDodajSistemske"));
  addSystem->setAutoDefault(false);
  connect(addSystem, &QPushButton::clicked, this, &TfrmOpcije::btnDodajSistemskeClick);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(remove);
  buttons->addWidget(addSystem);
  buttons->addStretch(1);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(group, 1);
  layout->addLayout(buttons);
  return page;
}

// The entries of the association list, and both type columns with the
// working copy's type names.
void TfrmOpcije::RenderTypeLists() {
  auto* entries = findChild<QListWidget*>(QStringLiteral("listDetektiraj"));
  // Read before FillNames, because clearing the list resets its current row.
  const int selected = entries->currentRow();
  FillNames(entries, services_.associations.EntryNames());
  FillNames(findChild<QListWidget*>(QStringLiteral("listPokreni")), services_.editor.TypeNames());
  FillNames(findChild<QListWidget*>(QStringLiteral("listPokreniVikend")),
            services_.editor.TypeNames());
  {
    const QSignalBlocker blocker(entries);
    entries->setCurrentRow(services_.associations.IsRow(selected) ? selected : -1);
  }
  listDetektirajClick();
}

void TfrmOpcije::listDetektirajClick() {
  auto* entries = findChild<QListWidget*>(QStringLiteral("listDetektiraj"));
  auto* workday = findChild<QListWidget*>(QStringLiteral("listPokreni"));
  auto* weekend = findChild<QListWidget*>(QStringLiteral("listPokreniVikend"));
  // The two list counts are passed with the entry row. When no selection comes back, a default
  // TypeRowSelection is used instead.
  const std::optional<TypeRowSelection> rows = services_.associationEditor.SelectEntryRow(
      entries->currentRow(), workday->count(), weekend->count());
  const TypeRowSelection selection = rows.value_or(TypeRowSelection{});
  for (const auto& [list, row] : {std::pair{workday, selection.workdayRow},
                                  std::pair{weekend, selection.weekendRow}}) {
    // Blocked so that showing the entry's types does not write them back through SetWorkdayType or
    // SetWeekendType.
    const QSignalBlocker blocker(list);
    list->setCurrentRow(row);
    // A negative row also clears any highlighted item, so neither list shows a stale type.
    if (row < 0) list->clearSelection();
  }
}

void TfrmOpcije::btnBrisiDetectClick() {
  auto* entries = findChild<QListWidget*>(QStringLiteral("listDetektiraj"));
  const int row = entries->currentRow();
  services_.associationEditor.RemoveEntry(row);
  RenderTypeLists();
  // Reselects the same position, or the new last entry. Example: five entries, remove row 4, count
  // becomes 4, row 3 is selected. This call emits currentRowChanged, so the types of that entry
  // are shown. An empty list gives -1, meaning no selection.
  entries->setCurrentRow(std::min(row, entries->count() - 1));
}

void TfrmOpcije::btnDodajSistemskeClick() {
  services_.associationEditor.AddSystemEntries();
  // RenderTypeLists keeps the current entry selected when it is still a valid row.
  RenderTypeLists();
}

QWidget* TfrmOpcije::CreateLanguageTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tsbLanguage"));
  auto* grid = new QTableWidget(0, 2, page);
  grid->setObjectName(QStringLiteral("gridLanguages"));
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  // Read-only rows with one selected at a time; the current row drives LanguageTab.
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->setVisible(false);
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Fixed row height of one line of text plus 4 pixels.
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
  grid->horizontalHeader()->setStretchLastSection(true);
  for (int column = 0; column < 2; ++column) {
    grid->setColumnWidth(column, kLanguageColumnWidths[column]);
  }
  grid->setHorizontalHeaderLabels({QStringLiteral("Jezik"), QStringLiteral("Autor")});
  grid->setMinimumWidth(kLanguageColumnWidths[0] + kLanguageColumnWidths[1] + 4);
  // Only the new current row is taken from the signal. The label is looked up by name when the
  // signal fires; the table has no rows until RenderLanguages fills it.
  connect(grid, &QTableWidget::currentCellChanged, this, [this](int row) {
    services_.languages.SelectRow(row);
    findChild<QLabel*>(QStringLiteral("lblDescription"))
        ->setText(QString::fromStdString(services_.languages.Description()));
  });
  auto* description = NewLabel("lblDescription", QString(), page);
  description->setWordWrap(true);
  description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  description->setMinimumWidth(180);
  auto* set = new QPushButton(QStringLiteral("Postavi jezik"), page);
  set->setObjectName(QStringLiteral("btnSetLanguage"));
  set->setAutoDefault(false);
  connect(set, &QPushButton::clicked, this, &TfrmOpcije::btnSetLanguageClick);

  auto* layout = new QGridLayout(page);
  layout->addWidget(NewLabel("lblAvailable", QStringLiteral("Dostupni jezici:"), page), 0, 0);
  layout->addWidget(grid, 1, 0);
  layout->addWidget(description, 1, 1);
  layout->addWidget(set, 2, 0, Qt::AlignLeft);
  layout->setColumnStretch(1, 1);
  return page;
}

void TfrmOpcije::RenderLanguages() {
  auto* grid = findChild<QTableWidget*>(QStringLiteral("gridLanguages"));
  const LanguageTab& languages = services_.languages;
  // Blocked so rebuilding rows does not call SelectRow through the table's lambda; the description
  // and button are therefore set directly below.
  const QSignalBlocker blocker(grid);
  grid->setRowCount(static_cast<int>(languages.Rows().size()));
  for (int row = 0; row < grid->rowCount(); ++row) {
    const LanguageRow& language = languages.Rows()[static_cast<std::size_t>(row)];
    // setItem takes ownership of the new items and replaces any previous ones.
    grid->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(language.name)));
    grid->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(language.author)));
  }
  if (languages.SelectedRow() >= 0) grid->setCurrentCell(languages.SelectedRow(), 0);
  findChild<QLabel*>(QStringLiteral("lblDescription"))
      ->setText(QString::fromStdString(languages.Description()));
  // Setting a language needs a selected row.
  findChild<QPushButton*>(QStringLiteral("btnSetLanguage"))->setEnabled(languages.SelectedRow() >= 0);
}

void TfrmOpcije::btnSetLanguageClick() {
  // The languageChanged callback runs only when the language was set and a callback is present.
  if (!services_.languages.SetSelectedLanguage()) return;
  if (services_.languageChanged) services_.languageChanged();
}

}  // namespace tarimetar
