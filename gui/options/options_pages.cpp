// The tabs "Opcije", "Pokreni" and "Zvuk" of the options dialog.
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include "app/options/options_editor.h"
#include "gui/options/dialog_hooks.h"
#include "gui/options/options_dialog.h"

namespace tarimetar {
namespace {

// A check box of the tab "Opcije" and the option it shows.
struct OptionBox {
  const char* name;
  const char* caption;
  // A pointer to the bool member of OptionsValues that the box shows. This lets one table drive
  // both the toggled handlers and RenderOptionsTab.
  bool OptionsValues::*value;
};

// Shown above the alarm row in this order. chkDetect and chkDetectProzor are also disabled while a
// connection is counted.
constexpr OptionBox kTopBoxes[] = {
    {"chkProzor", "Pamti položaj prozora", &OptionsValues::rememberWindowPosition},
    {"chkDetect", "Auto detektiranje uspost./prekida veze (TAPI)", &OptionsValues::detectTapi},
    {"chkDetectProzor", "Auto detektiranje uspost./prekida veze (Dial Up)",
     &OptionsValues::detectDialUp},
    {"chkDetectVrsta", "Auto detektiranje vrste veze (HPT, gradska...)",
     &OptionsValues::detectConnectionType},
    {"chkDatoteka", "Automatsko zapisivanje u datoteku", &OptionsValues::logAutomatically},
};

// Shown below the number rows. Their toggles write straight into the working copy.
constexpr OptionBox kBottomBoxes[] = {
    {"chkSystemTray", "Pokreni Tarimetar  System Trayu", &OptionsValues::startInTray},
    {"chkRunStartup", "Pokreni Tarimetar pri startanju windowsa", &OptionsValues::runAtStartup},
    {"chkSplash", "Uvodna slika prilikom startanja programa", &OptionsValues::showSplash},
    {"chkSetCaptions", "Prikaži potrošnju u naslovu najgornjeg prozora",
     &OptionsValues::setCaptions},
    {"chkAlwaysOnTop", "Tarimetar uvijek iznad svih prozora", &OptionsValues::alwaysOnTop},
};

// Minimum width, in pixels, of each program path box.
constexpr int kProgramPathWidth = 260;
constexpr int kSoundPathWidth = 170;

QLabel* NewLabel(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

// A maxLength of zero or less leaves QLineEdit's default limit in place.
QLineEdit* NewEdit(const char* name, int maxLength, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  if (maxLength > 0) edit->setMaxLength(maxLength);
  return edit;
}

// An edit box as wide as `characters` digits.
void SetDigitWidth(QLineEdit* edit, int characters) {
  // Two digits are added to the count, so 6 gives the width of eight zeros in the box's font.
  const int digits = edit->fontMetrics().horizontalAdvance(QString(characters + 2, QLatin1Char('0')));
  edit->setFixedWidth(digits);
}

// A row of a caption, a number edit as wide as `digits` digits and the
// unit after it.
struct NumberRow {
  const char* captionName;
  const char* caption;
  const char* editName;
  // Passed to NewEdit. For example, the budget row allows 10 characters in a box 8 digits wide.
  int maxLength;
  int digits;
  const char* unitName;
  const char* unit;
};

// Returns the edit so the caller can connect it. The row's layout goes into `layout`, and the
// widgets are parented to `page`.
QLineEdit* AddNumberRow(QBoxLayout* layout, const NumberRow& row, QWidget* page) {
  QLineEdit* edit = NewEdit(row.editName, row.maxLength, page);
  SetDigitWidth(edit, row.digits);
  auto* line = new QHBoxLayout;
  line->addWidget(NewLabel(row.captionName, QString::fromUtf8(row.caption), page));
  line->addWidget(edit);
  line->addWidget(NewLabel(row.unitName, QString::fromUtf8(row.unit), page));
  line->addStretch(1);
  layout->addLayout(line);
  return edit;
}

// Maps an edit's object name to the NumberTexts field it edits. Any name not listed here falls
// through to partSeconds.
std::string* NumberText(NumberTexts& texts, const QString& name) {
  if (name == QLatin1String("edtAlarm")) return &texts.alarm;
  if (name == QLatin1String("edtDuzina")) return &texts.startLength;
  if (name == QLatin1String("edtCijena")) return &texts.impulseCost;
  if (name == QLatin1String("edtMonthlyBudget")) return &texts.monthlyBudget;
  return &texts.partSeconds;
}

}  // namespace

// Builds the tab top to bottom: the five top boxes, the alarm row, the budget and set-up length
// rows, a hidden price row, the five bottom boxes and the transparency slider. Each control writes
// into the editor's working copy as it changes.
QWidget* TfrmOpcije::CreateOptionsTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tabOpcije"));
  auto* layout = new QVBoxLayout(page);
  OptionsEditor& editor = services_.editor;
  const auto addBox = [&](const OptionBox& option) {
    auto* box = new QCheckBox(QString::fromUtf8(option.caption), page);
    box->setObjectName(QString::fromLatin1(option.name));
    layout->addWidget(box);
    return box;
  };
  for (const OptionBox& option : kTopBoxes) {
    QCheckBox* box = addBox(option);
    connect(box, &QCheckBox::toggled, this, [this, &editor, option](bool on) {
      // The two detection boxes go through their own editor setters, and the others set their
      // member directly. RenderOptionsTab then redraws the whole tab from the working copy, so any
      // value a setter changed elsewhere shows too.
      if (option.value == &OptionsValues::detectTapi) {
        editor.SetDetectTapi(on);
      } else if (option.value == &OptionsValues::detectDialUp) {
        editor.SetDetectDialUp(on);
      } else {
        editor.Values().*option.value = on;
      }
      RenderOptionsTab();
    });
  }

  auto* alarmRow = new QHBoxLayout;
  auto* alarm = new QCheckBox(QStringLiteral("Upozori nakon"), page);
  alarm->setObjectName(QStringLiteral("chkAlarm"));
  // The alarm box stores only its flag. The amount is stored by the textEdited connection at the
  // end.
  connect(alarm, &QCheckBox::toggled, this, [&editor](bool on) { editor.Values().alarm = on; });
  QLineEdit* alarmAmount = NewEdit("edtAlarm", 6, page);
  SetDigitWidth(alarmAmount, 6);
  alarmRow->addWidget(alarm);
  alarmRow->addWidget(alarmAmount);
  alarmRow->addWidget(NewLabel("lblPotr", QStringLiteral("potrošenih kuna."), page));
  alarmRow->addStretch(1);
  layout->addLayout(alarmRow);

  QLineEdit* monthlyBudget = AddNumberRow(layout,
                                          {"lblMonthlyBudget", "Mjesečni budžet:", "edtMonthlyBudget", 10, 8,
                                           "lblMonthlyBudgetOff", "kuna (0 = bez budžeta)"},
                                          page);
  QLineEdit* startLength = AddNumberRow(
      layout, {"lblDuzina", "Dužina uspostavljanja veze modema:", "edtDuzina", 3, 3, "lblSec", "sec"}, page);

  // The single impulse price and the character-set box are kept but not shown.
  auto* priceRow = new QHBoxLayout;
  priceRow->addWidget(NewLabel("lblCijena", QStringLiteral("Cijena"), page));
  priceRow->addWidget(NewEdit("edtCijena", 10, page));
  priceRow->addWidget(NewLabel("lblCost2", QStringLiteral("Cijena"), page));
  layout->addLayout(priceRow);
  // Every item of priceRow is a widget, so widget() is not null here. The widgets are hidden
  // rather than left out, so edtCijena can still be found by RenderOptionsTab and the edit
  // handler.
  for (int i = 0; i < priceRow->count(); ++i) priceRow->itemAt(i)->widget()->setVisible(false);
  auto* croatian = new QCheckBox(QStringLiteral("Hrvatski znakovi"), page);
  croatian->setObjectName(QStringLiteral("chkHrvatski"));
  croatian->setChecked(true);
  croatian->setVisible(false);

  for (const OptionBox& option : kBottomBoxes) {
    QCheckBox* box = addBox(option);
    connect(box, &QCheckBox::toggled, this,
            [&editor, option](bool on) { editor.Values().*option.value = on; });
  }

  auto* transparencyRow = new QHBoxLayout;
  auto* slider = new QSlider(Qt::Horizontal, page);
  slider->setObjectName(QStringLiteral("trackTrans"));
  // The range of 10 to 100 bounds what SetTransparency can receive from this slider.
  slider->setRange(10, 100);
  slider->setPageStep(5);
  slider->setTickInterval(5);
  slider->setTickPosition(QSlider::TicksBelow);
  QLabel* percent = NewLabel("lblTransPercent", QStringLiteral("100%"), page);
  // Four pixels more than the width of the longest text, 100%, so the label keeps its width as the
  // value moves.
  percent->setMinimumWidth(percent->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 4);
  // RenderOptionsTab sets the slider without blocking its signals. A rendered value that differs
  // from the slider's therefore also passes through SetTransparency.
  connect(slider, &QSlider::valueChanged, this, [&editor, percent](int value) {
    editor.SetTransparency(value);
    percent->setText(QString::fromStdString(editor.Values().TransparencyText()));
  });
  transparencyRow->addWidget(NewLabel("lblTrans", QStringLiteral("Prozirnost (2000/XP)"), page));
  transparencyRow->addWidget(slider, 1);
  transparencyRow->addWidget(percent);
  layout->addLayout(transparencyRow);
  layout->addStretch(1);

  // textEdited fires only when the user types, not on setText, so rendering the tab does not write
  // back into NumberTexts.
  for (QLineEdit* edit :
       {alarmAmount, monthlyBudget, startLength, page->findChild<QLineEdit*>("edtCijena")}) {
    connect(edit, &QLineEdit::textEdited, this, [&editor, edit](const QString& text) {
      *NumberText(editor.Numbers(), edit->objectName()) = text.toStdString();
    });
  }
  return page;
}

// Redraws the tab from the editor's working copy. The signal blockers stop the check boxes'
// toggled handlers from writing the values straight back and re-rendering.
void TfrmOpcije::RenderOptionsTab() {
  const OptionsValues& values = services_.editor.Values();
  for (const auto* boxes : {&kTopBoxes, &kBottomBoxes}) {
    for (const OptionBox& option : *boxes) {
      auto* box = findChild<QCheckBox*>(QString::fromLatin1(option.name));
      const QSignalBlocker blocker(box);
      box->setChecked(values.*option.value);
    }
  }
  // setCaptionsAvailable only enables or disables the box. Its checked state is set above either
  // way.
  findChild<QCheckBox*>(QStringLiteral("chkSetCaptions"))->setEnabled(values.setCaptionsAvailable);
  {
    auto* alarm = findChild<QCheckBox*>(QStringLiteral("chkAlarm"));
    const QSignalBlocker blocker(alarm);
    alarm->setChecked(values.alarm);
  }
  const NumberTexts& numbers = services_.editor.Numbers();
  findChild<QLineEdit*>(QStringLiteral("edtAlarm"))->setText(QString::fromStdString(numbers.alarm));
  findChild<QLineEdit*>(QStringLiteral("edtMonthlyBudget"))
      ->setText(QString::fromStdString(numbers.monthlyBudget));
  findChild<QLineEdit*>(QStringLiteral("edtDuzina"))
      ->setText(QString::fromStdString(numbers.startLength));
  findChild<QLineEdit*>(QStringLiteral("edtCijena"))
      ->setText(QString::fromStdString(numbers.impulseCost));
  auto* slider = findChild<QSlider*>(QStringLiteral("trackTrans"));
  slider->setValue(values.transparency);
  findChild<QLabel*>(QStringLiteral("lblTransPercent"))
      ->setText(QString::fromStdString(values.TransparencyText()));
  for (const char* name : {"trackTrans", "lblTrans", "lblTransPercent"}) {
    findChild<QWidget*>(QString::fromLatin1(name))->setEnabled(values.transparencyAvailable);
  }
}

// Builds one row per program, kProgramCount rows, below a wrapped caption. The edits and buttons
// are named edtPro1, btnOdaberi1 and so on, counting from 1. RenderStartTab and the caption table
// find them by those names.
QWidget* TfrmOpcije::CreateStartTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tabStart"));
  auto* layout = new QGridLayout(page);
  auto* caption = NewLabel(
      "lblListOfPrograms",
      QStringLiteral("Lista programa koji se mogu pokrenuti prilikom spajanja na Internet."), page);
  caption->setWordWrap(true);
  layout->addWidget(caption, 0, 0, 1, 2);
  for (int index = 0; index < kProgramCount; ++index) {
    // Object names count from 1 while the editor's indexes count from 0, so index 0 gives edtPro1
    // and btnOdaberi1.
    const QByteArray number = QByteArray::number(index + 1);
    QLineEdit* edit = NewEdit(("edtPro" + number).constData(), 0, page);
    edit->setMinimumWidth(kProgramPathWidth);
    // Typing goes to ProgramEdited without a re-render, so the box keeps what was typed.
    connect(edit, &QLineEdit::textEdited, this, [this, index](const QString& text) {
      services_.editor.ProgramEdited(index, text.toStdString());
    });
    auto* browse = new QPushButton(QStringLiteral("Odaberi"), page);
    browse->setObjectName(QString::fromLatin1("btnOdaberi" + number));
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, [this, index] { ChooseProgram(index); });
    layout->addWidget(edit, index + 1, 0);
    layout->addWidget(browse, index + 1, 1);
  }
  // The stretch row after the last program keeps the rows at the top.
  layout->setRowStretch(kProgramCount + 1, 1);
  return page;
}

void TfrmOpcije::RenderStartTab() {
  for (int index = 0; index < kProgramCount; ++index) {
    auto* edit = findChild<QLineEdit*>(QStringLiteral("edtPro%1").arg(index + 1));
    // The box shows the editor's ProgramText while the tooltip shows the stored program entry, so
    // the two can differ.
    edit->setText(QString::fromStdString(services_.editor.ProgramText(index)));
    edit->setToolTip(QString::fromStdString(services_.editor.Values().programs[static_cast<std::size_t>(index)]));
  }
}

// Any executable file: programs here have no name extension to filter by.
void TfrmOpcije::ChooseProgram(int index) {
  const QString path = AskOpenFile(
      this, Text("IDS_OPTIONS_SELECT_PROGRAM", QStringLiteral("Odaberite program")),
      Text("IDS_OPTIONS_PROGRAM_FILTER", QStringLiteral("Programi (*)")));
  // An empty path, from a cancelled dialog, leaves the program unchanged.
  if (path.isEmpty()) return;
  services_.editor.ChooseProgram(index, path.toStdString());
  RenderStartTab();
}

// Builds six sound rows with AddSoundRow. Row 3 starts with a composite widget and row 4 with a
// plain label instead of a check box, so the PartImpulseEnd slot has a file but no box of its own.
QWidget* TfrmOpcije::CreateSoundTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tabSound"));
  auto* grid = new QGridLayout(page);
  const auto box = [page](const char* name, const char* caption) {
    auto* check = new QCheckBox(QString::fromUtf8(caption), page);
    check->setObjectName(QString::fromLatin1(name));
    return check;
  };
  AddSoundRow(grid, 0, SoundSlot::Connect, box("chkConnectSound", "Zvuk nakon uspostavljanja veze"),
              "edtConnectSound", "btnBrowseConnectSnd", "btnPlayConnectSnd");
  AddSoundRow(grid, 1, SoundSlot::Disconnect, box("chkDisconnectSound", "Zvuk nakon prekida veze"),
              "edtDisconnectSound", "btnBrowseDisconnectSnd", "btnPlayDisconnectSnd");
  AddSoundRow(grid, 2, SoundSlot::StartImpulse, box("chkStartImpulse", "Zvuk na početku impulsa"),
              "edtStartImpulse", "btnBrowseStartImpulse", "btnPlayImpulseSnd");

  auto* part = new QWidget(page);
  auto* partLayout = new QHBoxLayout(part);
  partLayout->setContentsMargins(0, 0, 0, 0);
  partLayout->addWidget(box("chkPartImpulse", "Zvuk "));
  // Seconds before the impulse ends: up to 3 characters, stored as typed in Numbers().partSeconds.
  QLineEdit* seconds = NewEdit("edtPartSeconds", 3, part);
  SetDigitWidth(seconds, 3);
  connect(seconds, &QLineEdit::textEdited, this, [this](const QString& text) {
    services_.editor.Numbers().partSeconds = text.toStdString();
  });
  partLayout->addWidget(seconds);
  partLayout->addWidget(NewLabel("lblPartSeconds", QStringLiteral("sekundi prije isteka impulsa"), part));
  partLayout->addStretch(1);
  AddSoundRow(grid, 3, SoundSlot::PartImpulse, part, "edtPartImpulse", "btnBrowsePartImpulse",
              "btnPlayPartImpulseSnd");
  auto* ifActive = NewLabel(
      "lblIfActive", QStringLiteral("ako je aktivna opcija prekida veze na kraju impulsa:"), page);
  ifActive->setIndent(24);
  AddSoundRow(grid, 4, SoundSlot::PartImpulseEnd, ifActive, "edtPartImpulseEnd",
              "btnBrowsePartImpulseEnd", "btnPlayPartImpulseEndSnd");
  AddSoundRow(grid, 5, SoundSlot::Alarm,
              box("chkAlarmSound", "Zvuk alarma nakon X potrošenih kuna"), "edtAlarmSound",
              "btnBrowseAlarmSound", "btnPlayAlarmSnd");
  // Row 6 takes the spare height and column 0 the spare width, so the rows stay at the top and the
  // path boxes keep their fixed width.
  grid->setRowStretch(6, 1);
  grid->setColumnStretch(0, 1);

  // Five boxes map to SoundChoice members. PartImpulseEnd has no box, so only its file can be set.
  const struct {
    const char* name;
    SoundChoice OptionsValues::*sound;
  } boxes[] = {{"chkConnectSound", &OptionsValues::connectSound},
               {"chkDisconnectSound", &OptionsValues::disconnectSound},
               {"chkStartImpulse", &OptionsValues::startImpulse},
               {"chkPartImpulse", &OptionsValues::partImpulse},
               {"chkAlarmSound", &OptionsValues::alarmSound}};
  for (const auto& entry : boxes) {
    // The member pointer is copied into the lambda. Each toggle sets only that choice's checked
    // flag.
    connect(page->findChild<QCheckBox*>(QString::fromLatin1(entry.name)), &QCheckBox::toggled,
            this, [this, sound = entry.sound](bool on) {
              (services_.editor.Values().*sound).checked = on;
            });
  }
  return page;
}

// Puts `first` in column 0, then adds a read-only path box, a browse button and a play button for
// the slot in columns 1 to 3 of `row`. The file can be chosen only through the browse button.
void TfrmOpcije::AddSoundRow(QGridLayout* grid, int row, SoundSlot slot, QWidget* first,
                             const char* edit, const char* browse, const char* play) {
  // The grid's parent widget is the page, so the new controls belong to the page.
  QWidget* page = grid->parentWidget();
  QLineEdit* path = NewEdit(edit, 0, page);
  path->setReadOnly(true);
  path->setFixedWidth(kSoundPathWidth);
  auto* browseButton = new QPushButton(QStringLiteral("..."), page);
  browseButton->setObjectName(QString::fromLatin1(browse));
  // The width of six dots plus 12 pixels, twice the width of the button's own text.
  browseButton->setFixedWidth(browseButton->fontMetrics().horizontalAdvance(QStringLiteral("......")) + 12);
  browseButton->setAutoDefault(false);
  // The tooltip is translated once, when the row is built. ApplyCaptions does not touch it.
  browseButton->setToolTip(Text("IDS_OPTIONS_SELECT_WAV", QStringLiteral("Odaberite wav datoteku")));
  connect(browseButton, &QPushButton::clicked, this, [this, slot] { ChooseSound(slot); });
  auto* playButton = new QPushButton(page);
  playButton->setObjectName(QString::fromLatin1(play));
  playButton->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  playButton->setAutoDefault(false);
  connect(playButton, &QPushButton::clicked, this,
          [this, slot] { services_.editor.PlaySound(slot); });
  grid->addWidget(first, row, 0);
  grid->addWidget(path, row, 1);
  grid->addWidget(browseButton, row, 2);
  grid->addWidget(playButton, row, 3);
}

void TfrmOpcije::RenderSoundTab() {
  const OptionsValues& values = services_.editor.Values();
  const struct {
    const char* box;
    const SoundChoice* sound;
  } boxes[] = {{"chkConnectSound", &values.connectSound},
               {"chkDisconnectSound", &values.disconnectSound},
               {"chkStartImpulse", &values.startImpulse},
               {"chkPartImpulse", &values.partImpulse},
               {"chkAlarmSound", &values.alarmSound}};
  // The blockers keep setChecked from running the toggled handlers while the tab is drawn.
  for (const auto& entry : boxes) {
    auto* box = findChild<QCheckBox*>(QString::fromLatin1(entry.box));
    const QSignalBlocker blocker(box);
    box->setChecked(entry.sound->checked);
  }
  const struct {
    const char* edit;
    SoundSlot slot;
  } edits[] = {{"edtConnectSound", SoundSlot::Connect},
               {"edtDisconnectSound", SoundSlot::Disconnect},
               {"edtStartImpulse", SoundSlot::StartImpulse},
               {"edtPartImpulse", SoundSlot::PartImpulse},
               {"edtPartImpulseEnd", SoundSlot::PartImpulseEnd},
               {"edtAlarmSound", SoundSlot::Alarm}};
  for (const auto& entry : edits) {
    auto* edit = findChild<QLineEdit*>(QString::fromLatin1(entry.edit));
    // The box shows the file name and its tooltip the full path, both taken from the editor.
    edit->setText(QString::fromStdString(services_.editor.SoundFileName(entry.slot)));
    edit->setToolTip(QString::fromStdString(services_.editor.SoundPath(entry.slot)));
  }
  findChild<QLineEdit*>(QStringLiteral("edtPartSeconds"))
      ->setText(QString::fromStdString(services_.editor.Numbers().partSeconds));
}

void TfrmOpcije::ChooseSound(SoundSlot slot) {
  const QString path = AskOpenFile(
      this, Text("IDS_OPTIONS_SELECT_WAV", QStringLiteral("Odaberite wav datoteku")),
      QStringLiteral("Wave file (*.wav *.WAV)"));
  // A cancelled dialog returns an empty path, which leaves the slot's sound unchanged.
  if (path.isEmpty()) return;
  services_.editor.ChooseSound(slot, path.toStdString());
  RenderSoundTab();
}

}  // namespace tarimetar
