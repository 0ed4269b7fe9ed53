/*
 * Builds the options dialog with a single language page: a read-only table of the library's
 * languages and authors, a description box for the selected row, and a button that applies the
 * selected row's language at once. The ViewerLanguage is held by reference, so setting a language
 * here changes it for everything else that shares it. directory_ and file_ hold the choice that
 * the caller reads back afterwards. The constructor builds the widgets, translates them into the
 * current language, then fills the table; filling selects row 0 and shows its description.
 */
#include "gui/viewer/viewer_options.h"

#include <QShowEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/viewer/profile_text.h"
#include "app/viewer/viewer_language.h"
#include "gui/widgets/font_family.h"

namespace tarimetar {

namespace {

// Starting client size passed to resize; the layouts decide the final geometry.
constexpr int kClientWidth = 348;
constexpr int kClientHeight = 338;
constexpr int kNameColumnWidth = 149;
constexpr int kAuthorColumnWidth = 148;
// A floor for the row height; the constructor raises it to fit the font.
constexpr int kRowHeight = 16;

QPushButton* NewButton(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

}  // namespace

TfrmOptions::TfrmOptions(QWidget* parent, ViewerLanguage& language, std::string programDirectory)
    : QDialog(parent), language_(language), programDirectory_(std::move(programDirectory)) {
  setObjectName(QStringLiteral("TfrmOptions"));
  setWindowTitle(QStringLiteral("Opcije"));
  setModal(true);

  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl1"));
  tabLanguage_ = new QWidget(pages_);
  tabLanguage_->setObjectName(QStringLiteral("tabLanguage"));
  pages_->addTab(tabLanguage_, QStringLiteral("Jezik"));
  lblAvailable_ = new QLabel(QStringLiteral("Dostupni jezici:"), tabLanguage_);
  lblAvailable_->setObjectName(QStringLiteral("lblAvailable"));
  gridLanguages_ = new QTableWidget(0, 2, tabLanguage_);
  gridLanguages_->setObjectName(QStringLiteral("gridLanguages"));
  gridLanguages_->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridLanguages_->setSelectionMode(QAbstractItemView::SingleSelection);
  gridLanguages_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridLanguages_->verticalHeader()->hide();
  gridLanguages_->verticalHeader()->setMinimumSectionSize(kRowHeight);
  // Rows are at least 16 pixels high and grow with the font: a font 15 pixels high gives 15 + 4 =
  // 19-pixel rows.
  gridLanguages_->verticalHeader()->setDefaultSectionSize(
      std::max(kRowHeight, gridLanguages_->fontMetrics().height() + 4));
  gridLanguages_->setColumnWidth(0, kNameColumnWidth);
  // The author column stretches to the table's right edge, so its set width only matters until the
  // header lays it out.
  gridLanguages_->horizontalHeader()->setStretchLastSection(true);
  gridLanguages_->setColumnWidth(1, kAuthorColumnWidth);
  memoDesc_ = new QPlainTextEdit(tabLanguage_);
  memoDesc_->setObjectName(QStringLiteral("memoDesc"));
  memoDesc_->setReadOnly(true);
  // The button-role background sets the read-only description apart from editable fields.
  memoDesc_->setBackgroundRole(QPalette::Button);
  memoDesc_->viewport()->setBackgroundRole(QPalette::Button);
  memoDesc_->setMaximumHeight(80);
  btnSetLang_ = NewButton("btnSetLang", "&Postavi jezik", tabLanguage_);

  auto* page = new QVBoxLayout(tabLanguage_);
  page->addWidget(lblAvailable_);
  page->addWidget(gridLanguages_, 1);
  page->addWidget(memoDesc_);
  auto* setRow = new QHBoxLayout;
  setRow->addStretch(1);
  setRow->addWidget(btnSetLang_);
  page->addLayout(setRow);

  btnOK_ = NewButton("btnOK", "&OK", this);
  btnOK_->setDefault(true);
  btnCancel_ = NewButton("btnCancel", "&Odustani", this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOK_);
  buttons->addWidget(btnCancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_, 1);
  layout->addLayout(buttons);

  connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);  // Esc too
  connect(btnSetLang_, &QPushButton::clicked, this, &TfrmOptions::btnSetLangClick);
  connect(gridLanguages_, &QTableWidget::itemSelectionChanged, this,
          &TfrmOptions::gridLanguagesClick);

  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  resize(kClientWidth, kClientHeight);
  TranslateOptions();
  FillLanguages();
}

// Centred on the screen, not over the main window.
void TfrmOptions::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (const QScreen* shown = screen()) {
    // Moves the frame so that its centre lands on the centre of the screen's available area. pos()
    // is added because the difference of centres is an offset: with the frame centre at (400,
    // 300), the screen centre at (960, 520) and pos (100, 50), the dialog moves to (660, 270).
    move(shown->availableGeometry().center() - frameGeometry().center() + pos());
  }
}

void TfrmOptions::SetLanguageChoice(std::string directory, std::string file) {
  directory_ = std::move(directory);
  file_ = std::move(file);
}

// The control's current text is the default handed to GetLangString, so a key the language lacks
// leaves the caption as it is.
QString TfrmOptions::Text(const char* key, const QString& shown) const {
  return QString::fromStdString(language_.GetLangString(key, shown.toStdString()));
}

// Every caption passes its present text as the default, so after a language change any key the new
// language lacks keeps the text of the previous language.
void TfrmOptions::TranslateOptions() {
  setWindowTitle(Text("IDS_DIALOG_OPTIONS", windowTitle()));
  btnSetLang_->setText(Text("IDS_STAT_OPTIONS_BUTTON_SETLANG", btnSetLang_->text()));
  btnOK_->setText(Text("IDS_STAT_OPTIONS_BUTTON_OK", btnOK_->text()));
  btnCancel_->setText(Text("IDS_STAT_OPTIONS_BUTTON_CANCEL", btnCancel_->text()));
  pages_->setTabText(0, Text("IDS_STAT_OPTIONS_LANGUAGE", pages_->tabText(0)));
  lblAvailable_->setText(Text("IDS_STAT_OPTIONS_AVAILABLE_LANG", lblAvailable_->text()));
  // The column headers use fixed built-in defaults rather than the headers currently shown.
  gridLanguages_->setHorizontalHeaderLabels(
      {QString::fromStdString(language_.GetLangString("IDS_STAT_OPTIONS_LANGUAGE", "Jezik")),
       QString::fromStdString(language_.GetLangString("IDS_STAT_OPTIONS_AUTHOR", "Autor"))});
  // The dialog's whole font family comes from the language as well, with Arial as the default.
  SetFontFamily(*this, QString::fromStdString(language_.GetLangString("MAIN_FONT_NAME", "Arial")));
}

void TfrmOptions::FillLanguages() {
  // Languages are listed from the Lng/ subdirectory; programDirectory_ is joined directly to it,
  // so it has to end with a separator.
  language_.SetDirectory(programDirectory_ + "Lng/");
  // A negative count from the library is treated as zero, which leaves an empty table.
  const int count = std::max(0, language_.GetNumOfLanguages());
  gridLanguages_->setRowCount(count);
  for (int i = 0; i < count; ++i) {
    gridLanguages_->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(language_.GetLanguageName(i))));
    gridLanguages_->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(language_.GetLanguageAuthor(i))));
  }
  if (count > 0) gridLanguages_->selectRow(0);
  // Called even when the table is empty, so the description box is refreshed for the no-selection
  // case (-1) as well.
  gridLanguagesClick();
}

int TfrmOptions::SelectedLanguage() const {
  const auto rows = gridLanguages_->selectionModel()->selectedRows();
  // With single-row selection at most one row is selected; -1 means none.
  return rows.isEmpty() ? -1 : rows.front().row();
}

void TfrmOptions::gridLanguagesClick() {
  const int selected = SelectedLanguage();
  // Without a selection the file name is empty, and the description is read with an empty default.
  const std::string file = selected < 0 ? std::string() : language_.GetLanguageFile(selected);
  memoDesc_->setPlainText(
      QString::fromStdString(ReadProfileString(file, "Language", "DESC_LANGUAGE_DESCRIPTION", "")));
}

void TfrmOptions::btnSetLangClick() {
  const int selected = SelectedLanguage();
  // With no row selected nothing changes, and directory_ and file_ keep what SetLanguageChoice
  // gave them.
  if (selected < 0) return;
  language_.SetLanguage(selected);
  TranslateOptions();
  // The dialog retranslates itself first, then the main window through the callback, if one was
  // set.
  if (retranslate_) retranslate_();
  // These become what LanguageFile and LanguageDirectory hand back. SetLanguage has already
  // changed the shared language, whether or not the dialog is accepted afterwards.
  file_ = language_.GetLanguageFile(selected);
  directory_ = programDirectory_ + "Lng/";
}

}  // namespace tarimetar
