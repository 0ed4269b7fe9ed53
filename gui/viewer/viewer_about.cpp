/*
 * Builds the modal about box as a fixed-size column of centred labels: the name in a larger bold
 * font, the line for the product, the version, then the web link and, only when a mail address is
 * given, a mail link, closed by a single OK button. The three text lines come from
 * ViewerAboutLines for the current language. Links are opened through Qt's external-link handling,
 * so the dialog itself handles no clicks.
 */
#include "gui/viewer/viewer_about.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/viewer/viewer_language.h"
#include "app/viewer/viewer_session.h"

namespace tarimetar {

namespace {

QLabel* NewLabel(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(Qt::AlignHCenter);
  return label;
}

// A link that opens through the desktop (a web page, or a mail program).
QLabel* NewLink(const char* name, const QString& shown, const QString& target, QWidget* parent) {
  // Both the target and the shown text are HTML-escaped before they go into the anchor, so
  // characters such as & or < in an address cannot break the rich-text markup.
  QLabel* label = NewLabel(name, QStringLiteral("<a href=\"%1\">%2</a>")
                                     .arg(target.toHtmlEscaped(), shown.toHtmlEscaped()),
                           parent);
  label->setTextFormat(Qt::RichText);
  // With external links on, QLabel hands a clicked href to the desktop services instead of only
  // emitting linkActivated.
  label->setOpenExternalLinks(true);
  return label;
}

}  // namespace

ViewerAboutDialog::ViewerAboutDialog(QWidget* parent, const ViewerLanguage& language,
                                     const std::string& webAddress, const std::string& mailAddress)
    : QDialog(parent) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QString::fromStdString(language.GetLangString("IDS_STAT_DIALOG_ABOUT", "O programu")));
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setMinimumWidth(300);
  const AboutLines lines = ViewerAboutLines(language);
  auto* layout = new QVBoxLayout(this);
  // SetFixedSize makes the dialog take its layout's size hint and stops the user from resizing it;
  // the 300-pixel minimum width still applies.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->setContentsMargins(24, 16, 24, 12);
  QLabel* name = NewLabel("lblName", QString::fromStdString(lines.name), this);
  QFont big = name->font();
  big.setBold(true);
  // The name is 1.6 times the label's own point size, e.g. 9 pt becomes 14.4 pt.
  big.setPointSizeF(big.pointSizeF() * 1.6);
  name->setFont(big);
  layout->addWidget(name);
  layout->addWidget(NewLabel("lblFor", QString::fromStdString(lines.forLine), this));
  layout->addWidget(NewLabel("lblVersion", QString::fromStdString(lines.version), this));
  layout->addSpacing(8);
  const QString web = QString::fromStdString(webAddress);
  // A file: URL, such as the README fallback, is shown by its file name only, e.g. just README.md
  // instead of the full path; any other address is shown as given.
  const QString shownWeb = web.startsWith(QStringLiteral("file:")) ? QUrl(web).fileName() : web;
  layout->addWidget(NewLink("lblWeb", shownWeb, web, this));
  const QString mail = QString::fromStdString(mailAddress);
  // An empty mail address leaves the mail line out entirely rather than showing an empty link.
  if (!mail.isEmpty()) layout->addWidget(NewLink("lblMail", mail, QStringLiteral("mailto:") + mail, this));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

}  // namespace tarimetar
