/*
 * Builds a fixed-size information dialog with an icon, two message labels, a web address styled as
 * a link and an OK button that accepts it. The texts come from the TextSource by key, with
 * built-in fallbacks, once the layout is in place. The dialog's event filter catches a mouse
 * release over the address label and passes the address to Shell::LaunchFile.
 */
#include "gui/info/statistics_form.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "domain/ports/shell.h"
#include "domain/ports/text_source.h"
#include "gui/widgets/font_family.h"

namespace tarimetar {
namespace {

QLabel* NewLabel(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

}  // namespace

TfrmStatistika::TfrmStatistika(const TextSource& texts, Shell& shell, std::string webAddress,
                               QWidget* parent)
    : QDialog(parent), shell_(shell), webAddress_(std::move(webAddress)) {
  setObjectName(QStringLiteral("frmStatistika"));
  // Qt deletes the dialog once it closes, so any pointer to it is stale after that.
  setAttribute(Qt::WA_DeleteOnClose);
  // CustomizeWindowHint turns the default decorations off, so only the hints listed here apply.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
  auto* picture = NewLabel("imgStatistika", this);
  const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
  picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(iconSize));
  auto* web = NewLabel("lblWeb", this);
  web->setText(QString::fromStdString(webAddress_));
  web->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
  web->setCursor(Qt::PointingHandCursor);
  web->setAlignment(Qt::AlignCenter);
  web->installEventFilter(this);
  auto* ok = new QPushButton(this);
  ok->setObjectName(QStringLiteral("btnOK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QGridLayout(this);
  layout->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
  layout->addWidget(NewLabel("lblMessage1", this), 0, 1);
  layout->addWidget(NewLabel("lblMessage2", this), 1, 1);
  layout->addWidget(web, 2, 0, 1, 2);
  layout->addWidget(ok, 3, 0, 1, 2, Qt::AlignHCenter);
  // The texts go in before the size is fixed, so the size hint covers the translated captions.
  ApplyLanguage(texts);
  setMinimumSize(354, 117);
  // The dialog is at least 354 by 117 pixels and cannot be resized after this.
  setFixedSize(sizeHint().expandedTo(minimumSize()));
}

void TfrmStatistika::ApplyLanguage(const TextSource& texts) {
  // Each lookup passes the key and the built-in text to GetLangText and converts the answer from
  // UTF-8.
  const auto text = [&texts](const char* key, const char* builtin) {
    return QString::fromStdString(texts.GetLangText(key, builtin));
  };
  setWindowTitle(text("IDS_STATISTICS_CAPTION", "Statistika"));
  findChild<QLabel*>(QStringLiteral("lblMessage1"))
      ->setText(text("IDS_STATISTICS_MESSAGE1", "Ne mogu pronaći modul za statistiku - TRStat.exe"));
  findChild<QLabel*>(QStringLiteral("lblMessage2"))
      ->setText(text("IDS_STATISTICS_MESSAGE2", "Modul za statistiku možete skinuti sa:"));
  findChild<QPushButton*>(QStringLiteral("btnOK"))->setText(text("IDS_STATISTICS_OK", "OK"));
  SetFontFamily(*this, text("MAIN_FONT_NAME", "Arial"));
}

bool TfrmStatistika::eventFilter(QObject* watched, QEvent* event) {
  // The release, not the press, opens the address. Returning true consumes the event, so the label
  // itself never handles it.
  if (watched->objectName() == QLatin1String("lblWeb") && event->type() == QEvent::MouseButtonRelease) {
    lblWebClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmStatistika::lblWebClick() { shell_.LaunchFile(webAddress_, "", ""); }

}  // namespace tarimetar
