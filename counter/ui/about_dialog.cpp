/*
 * Builds the modal About window in code: a 48-pixel program icon beside a rich-text label giving
 * the name, version and description. An OK button underneath accepts the dialog. The dialog, the
 * label and the OK button get fixed object names, so findChild can locate them.
 */
#include "counter/ui/about_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "counter/ui/tray_icons.h"

namespace tarimetar {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("O programu"));
  setModal(true);

  auto* icon = new QLabel(this);
  // The "GLAVNA" tray icon is drawn as a 48×48 pixmap. Top alignment keeps it level with the
  // heading when the text is taller.
  icon->setPixmap(TrayIcon(QStringLiteral("GLAVNA")).pixmap(48, 48));
  icon->setAlignment(Qt::AlignTop);

  auto* text = new QLabel(this);
  text->setObjectName(QStringLiteral("lblAbout"));
  text->setTextFormat(Qt::RichText);
  text->setText(QStringLiteral(
      "<h3>Tarimetar</h3>"
      "<p>Verzija 3.6</p>"
      "<p>Brojilo troška dial-up veza naplaćenih po impulsima: prati vrijeme,<br>"
      "impulse i cijenu veze prema tarifi i vodi dnevnik veza.</p>"));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  // A stretch of 1 gives the label all the extra width.
  row->addWidget(text, 1);
  // Passing this makes this layout the dialog's own. Every widget is parented to the dialog, so Qt
  // deletes them together with it.
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
}

}  // namespace tarimetar
