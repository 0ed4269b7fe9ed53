/*
 * Builds the modal About box: the main tray icon beside a rich-text label, with an OK button
 * below. Each caption is taken from the TextSource by key, and a built-in Croatian text is passed
 * along with the key. The product name, the version word and the description are HTML-escaped
 * before they go into the markup.
 */
#include "gui/counter/about_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/version.h"
#include "domain/indicators.h"
#include "gui/counter/qt_ports.h"
#include "gui/counter/tray_icons.h"

namespace tarimetar {

namespace {

// Passes builtin to GetLangText together with the key and converts the answer to a QString.
QString Text(const TextSource& texts, const char* key, const char* builtin) {
  return ToQString(texts.GetLangText(key, builtin));
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent, const TextSource& texts) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(Text(texts, "IDS_ABOUT_CAPTION", "O programu"));
  setModal(true);

  auto* icon = new QLabel(this);
  icon->setPixmap(TrayIcon(QStringLiteral("GLAVNA")).pixmap(48, 48));
  icon->setAlignment(Qt::AlignTop);

  auto* text = new QLabel(this);
  text->setObjectName(QStringLiteral("lblAbout"));
  text->setTextFormat(Qt::RichText);
  text->setWordWrap(true);
  // QString::arg fills %1 to %4 in argument order, so the version number (%4) follows the version
  // word (%2) in the same paragraph. The number itself is not escaped.
  text->setText(QStringLiteral("<h3>%1</h3><p>%2 %4</p><p>%3</p>")
                    .arg(ToQString(ProductName(texts)).toHtmlEscaped(),
                         Text(texts, "IDS_ABOUT_VERSION", "Verzija").toHtmlEscaped(),
                         Text(texts, "IDS_ABOUT_DESCRIPTION",
                              "Brojilo troška dial-up veza naplaćenih po impulsima: prati "
                              "vrijeme, impulse i cijenu veze prema tarifi i vodi dnevnik veza.")
                             .toHtmlEscaped(),
                         QString::fromLatin1(kShortVersion)));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  // The object name lets the button be found by name, like the other controls.
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
  buttons->button(QDialogButtonBox::Ok)->setText(Text(texts, "IDS_ABOUT_OK", "OK"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  row->addWidget(text, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
}

}  // namespace tarimetar
