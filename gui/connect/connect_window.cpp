/*
 * Builds the connect dialog, where the user picks a dial-up entry and ticks programs to start with
 * it. Every control gets an object name in CreateControls, and ApplyLanguage and FormShow later
 * find the controls by those names, so the names must stay in step. The user's choices go straight
 * to the view model. Each time the program shows the dialog, FormShow asks the model to refresh
 * and then copies its entries, program boxes and button state into the controls. The connect
 * button tells the model to connect and then closes the dialog as accepted.
 */
#include "gui/connect/connect_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/connect/connect_view_model.h"
#include "gui/widgets/font_family.h"

namespace tarimetar {
namespace {

// Gives the names chkPro1 to chkPro<kConnectProgramCount>, so CreateControls and FormShow must
// both build names through this function.
QString BoxName(int number) { return QStringLiteral("chkPro%1").arg(number); }

}  // namespace

TfrmInternet::TfrmInternet(ConnectWindowServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("frmInternet"));
  // CustomizeWindowHint drops the default title-bar buttons, and only the title is added back.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // Must come before ApplyLanguage, whose findChild would otherwise return nullptr and be
  // dereferenced.
  CreateControls();
  ApplyLanguage();
}

void TfrmInternet::CreateControls() {
  auto* group = new QGroupBox(this);
  auto* groupLayout = new QVBoxLayout(group);
  auto* choose = new QLabel(group);
  choose->setObjectName(QStringLiteral("lblChoose"));
  auto* entries = new QComboBox(group);
  entries->setObjectName(QStringLiteral("cbInternetVeze"));
  entries->setMinimumWidth(240);
  // The combo index goes to the model unchanged, which includes -1 when the list is cleared.
  connect(entries, &QComboBox::currentIndexChanged, this,
          [this](int index) { services_.model.SelectEntry(index); });
  auto* programs = new QLabel(group);
  programs->setObjectName(QStringLiteral("lblThisProg"));
  groupLayout->addWidget(choose);
  groupLayout->addWidget(entries);
  groupLayout->addSpacing(8);
  groupLayout->addWidget(programs);
  for (int n = 1; n <= kConnectProgramCount; ++n) {
    auto* box = new QCheckBox(group);
    box->setObjectName(BoxName(n));
    connect(box, &QCheckBox::toggled, this,
            [this, n](bool checked) { services_.model.SetChecked(n, checked); });
    groupLayout->addWidget(box);
  }

  auto* connectButton = new QPushButton(this);
  connectButton->setObjectName(QStringLiteral("btnConnect"));
  connectButton->setDefault(true);
  connect(connectButton, &QPushButton::clicked, this, &TfrmInternet::btnConnectClick);
  auto* cancel = new QPushButton(this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(connectButton);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);
  // A fixed size that follows the visible program boxes.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmInternet::ApplyLanguage() {
  const ConnectCaptions captions = services_.model.Captions();
  const auto set = [this](const char* name, const std::string& text) {
    QWidget* widget = findChild<QWidget*>(QString::fromLatin1(name));
    // Labels and buttons both have a "text" property, so one setter serves all four controls.
    widget->setProperty("text", QString::fromStdString(text));
  };
  setWindowTitle(QString::fromStdString(captions.window));
  set("lblChoose", captions.choose);
  set("lblThisProg", captions.programs);
  set("btnConnect", captions.connect);
  set("btnCancel", captions.cancel);
  SetFontFamily(*this, QString::fromStdString(captions.fontName));
}

void TfrmInternet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows come from the window system, such as a restore. Only a show made by the
  // program refreshes the dialog.
  if (!event->spontaneous()) FormShow();
}

void TfrmInternet::FormShow() {
  // A missing callback counts as an empty entry list or as no connection being counted.
  services_.model.Show(services_.entries ? services_.entries() : std::vector<std::string>{},
                       services_.counting && services_.counting());
  auto* entries = findChild<QComboBox*>(QStringLiteral("cbInternetVeze"));
  {
    // Without the blocker, clear, addItem and setCurrentIndex would send selections back to the
    // model that it just supplied.
    const QSignalBlocker blocker(entries);
    entries->clear();
    for (const std::string& name : services_.model.Entries()) {
      entries->addItem(QString::fromStdString(name));
    }
    entries->setCurrentIndex(services_.model.SelectedEntry());
  }
  for (int n = kConnectProgramCount; n >= 1; --n) {
    const ProgramBox& program = services_.model.Program(n);
    auto* box = findChild<QCheckBox*>(BoxName(n));
    box->setVisible(program.visible);
    box->setText(QString::fromStdString(program.caption));
    box->setToolTip(QString::fromStdString(program.line));
    box->setChecked(program.checked);
  }
  findChild<QPushButton*>(QStringLiteral("btnConnect"))->setEnabled(services_.model.ConnectEnabled());
}

void TfrmInternet::btnConnectClick() {
  // The model acts first, and then accept closes the dialog with the Accepted result.
  services_.model.Connect();
  accept();
}

}  // namespace tarimetar
