// The viewer window's language: captions, lists, fonts and the title, the
// dialogs that show translated texts (open, options, about) and the help.
#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>

#include "gui/viewer/period/period_selector.h"
#include "gui/viewer/table/connection_table_panel.h"
#include "gui/viewer/viewer_about.h"
#include "gui/viewer/viewer_options.h"
#include "gui/viewer/viewer_texts.h"
#include "gui/viewer/viewer_window.h"
#include "gui/widgets/chart/chart_widget.h"
#include "gui/widgets/font_family.h"

namespace tarimetar {

namespace {

// Converts through QString::fromStdString, which reads the bytes as UTF-8, so language texts with
// Croatian letters keep them.
QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

// "description|pattern|..." as the file dialog's filter lines.
QString DialogFilter(const QString& pairs) {
  // Parts alternate description and pattern list. The i + 1 bound drops an odd trailing part.
  // "Datoteka veza (*.dat)|*.dat" gives the one line "Datoteka veza (*.dat)", because the
  // description already contains "(*.dat)".
  const QStringList parts = pairs.split(QLatin1Char('|'));
  QStringList lines;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    // Semicolon-separated patterns become space-separated, the form a Qt filter line lists them
    // in.
    const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
    lines << (parts[i].contains(QLatin1Char('(') + patterns + QLatin1Char(')'))
                  ? parts[i]
                  : parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')'));
  }
  // A string without '|' yields no pairs and is handed to the dialog unchanged.
  return lines.isEmpty() ? pairs : lines.join(QStringLiteral(";;"));
}

// The caption read here is passed to the session's Text with the key, so each retranslation starts
// from what the control shows now.
QString ShownCaption(const QObject* control) {
  if (const auto* menu = qobject_cast<const QMenu*>(control)) return menu->title();
  if (const auto* action = qobject_cast<const QAction*>(control)) return action->text();
  if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  return {};
}

// Controls of any other type keep their text.
void SetCaption(QObject* control, const QString& caption) {
  if (auto* menu = qobject_cast<QMenu*>(control)) {
    menu->setTitle(caption);
  } else if (auto* action = qobject_cast<QAction*>(control)) {
    action->setText(caption);
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(caption);
  }
}

}  // namespace

// The lambda holds the language by reference, so a lookup must not outlive services_.language.
TextLookup TVAVavodivavuApp::Lookup() const {
  ViewerLanguage& language = services_.language;
  return [&language](std::string_view key, std::string_view builtin) {
    return language.GetLangString(key, builtin);
  };
}

void TVAVavodivavuApp::TranslateDialog() {
  // Stays true for the whole retranslation, while captions, combo lists and the table are
  // rewritten, and is lowered only at the end.
  suppressEvents_ = true;
  const ViewerTitle title = ProgramTitle(services_.language);
  titleText_ = FromUtf8(title.titleText);
  // titleText_ is always replaced, but the window title changes only when the language supplies a
  // caption.
  if (title.caption) setWindowTitle(FromUtf8(*title.caption));

  for (const CaptionKey& entry : kCaptionKeys) {
    QObject* control = findChild<QObject*>(QString::fromLatin1(entry.control));
    // Entries whose control is not among the window's children are skipped.
    if (control == nullptr) continue;
    const std::string shown = ShownCaption(control).toStdString();
    SetCaption(control, FromUtf8(session_->Text(entry.key, shown)));
  }
  const TextLookup lookup = Lookup();
  period_->Retranslate(lookup);
  FillCombo(cbStatTypes_, kStatTypeItems, std::size(kStatTypeItems));
  FillCombo(cbData_, kDataItems, std::size(kDataItems));
  openFilter_ = FromUtf8(session_->Text("IDS_STAT_OPEN_FILTER", "Datoteka veza (*.dat)|*.dat"));
  openTitle_ = FromUtf8(session_->Text("IDS_STAT_OPEN_TITLE", "Otvori datoteku s vezama"));
  helpFile_ = FromUtf8(session_->Text("DESC_STAT_HELP_FILE", "TRStat.hlp"));

  // The character set has no meaning for Unicode fonts; the family does.
  const QString family = FromUtf8(session_->Text("MAIN_FONT_NAME", "Arial"));
  SetFontFamily(*this, family);
  table_->Retranslate(lookup);
  // The weekday names follow the language too, so a chart by day of the
  // week is not left in the previous one.
  session_->TranslateDayNames();
  // The chart is rebuilt after the day names change. The table is refilled only once a log has
  // been loaded.
  session_->RefreshChart();
  if (session_->State().loaded) FillTable(session_->Container());
  suppressEvents_ = false;
}

void TVAVavodivavuApp::menOpenClick() {
  const QString filter = DialogFilter(openFilter_.isEmpty()
                                          ? QStringLiteral("Datoteka veza (*.dat)|*.dat")
                                          : openFilter_);
  const QString title = openTitle_.isEmpty() ? QStringLiteral("Otvori datoteku s vezama") : openTitle_;
  // Without chooseLog the result is empty and is treated like a cancel.
  const QString chosen = services_.chooseLog ? services_.chooseLog(this, title, filter) : QString();
  if (chosen.isEmpty()) return;
  // Success shows nothing more; a failed open shows a warning box named msgOpenFail.
  if (OpenLogFile(chosen.toStdString())) return;
  QMessageBox box(QMessageBox::Warning, titleText_,
                  FromUtf8(session_->Text("IDS_STAT_OPEN_FAIL", "Otvaranje datoteke nije uspjelo.")),
                  QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("msgOpenFail"));
  box.exec();
}

void TVAVavodivavuApp::toolHelpClick() {
  // programDirectory ends in '/', so the help file name is appended directly.
  const QString path = QString::fromStdString(services_.programDirectory) + helpFile_;
  // Only an existing regular file is handed to the desktop's handler; otherwise the user is told
  // help is not installed.
  if (QFileInfo(path).isFile()) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    return;
  }
  QMessageBox::information(
      this, titleText_,
      FromUtf8(session_->Text("IDS_HELP_NOT_INSTALLED", "Pomoć nije instalirana.")));
}

void TVAVavodivavuApp::menAboutClick() {
  ViewerAboutDialog about(this, services_.language, services_.webAddress, services_.mailAddress);
  about.exec();
}

void TVAVavodivavuApp::menOptionsClick() {
  TfrmOptions options(this, services_.language, services_.programDirectory);
  options.SetLanguageChoice(ReadRegString(services_.store, kStatLanguageDir, ""),
                            ReadRegString(services_.store, kStatLanguageFile, ""));
  // Lets the dialog retranslate the whole window while it is still open.
  options.SetRetranslate([this] { TranslateDialog(); });
  // The language directory and file are written to the store only when the dialog is accepted.
  if (options.exec() != QDialog::Accepted) return;
  WriteRegString(services_.store, kStatLanguageDir, options.LanguageDirectory());
  WriteRegString(services_.store, kStatLanguageFile, options.LanguageFile());
}

}  // namespace tarimetar
