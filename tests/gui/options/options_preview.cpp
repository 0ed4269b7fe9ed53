// Shows the counter's options dialog on one tab, for looking at it:
// options_preview <tab 0..5>. The language follows LANG as at a first
// start; the counter runs over fakes and a tariff file in a temporary
// directory, with two dial-up entries and one value marked bad.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

#include "common/datetime.h"
#include "common/decimal.h"
#include "gui/counter/counter_program.h"
#include "gui/counter/main_window.h"
#include "platform/fakes/fakes.h"
#include "platform/fakes/settings_fakes.h"
#include "platform/linux/language_library.h"

// A missing argument shows the first tab, and std::atoi gives 0 for text that is not a number, so
// that shows the first tab too.
int main(int argc, char** argv) {
  using namespace tarimetar;
  QApplication app(argc, argv);
  // Called before the program and its windows are built, so that they read and show amounts with
  // the locale's decimal separator.
  InitDecimalSeparatorFromLocale();
  const int tab = argc > 1 ? std::atoi(argv[1]) : 0;
  // The directory lives until main returns, so the tariff path given to the session stays valid
  // while the dialog is open; it is removed on exit.
  QTemporaryDir dir;
  FakeClock clock{NowLocal(), 0};
  MemorySettingsStore store;
  FakeMessages messages;
  RecordingConnectionLogger logger;
  FakeStatisticsLibrary statistics;
  FakeDialupControl dialup;
  RecordingSoundPlayer sound;
  FakeShell shell;
  FakeAutostart autostart;
  LanguageLibrary language(store, messages, QCoreApplication::applicationDirPath().toStdString() + "/");
  CounterServices services{{clock, store, logger, statistics, dialup, sound, language}, shell};
  services.session.tariffFile = dir.filePath(QStringLiteral("default35.trf")).toStdString();
  services.session.autostart = &autostart;
  services.language = &language;
  CounterProgram program(services);
  program.window().loadSettingsAtStart();
  // The settings are loaded as at a start, and the main window is then hidden so that only the
  // options dialog is seen.
  program.window().hide();
  // The sample entries and paths are put into the session before the dialog opens, so that the
  // dialog shows them in its fields.
  program.session().associations().Append("T-Com HiNet", "4", "11");
  program.session().associations().Append("Iskon", "10", "13");
  program.session().options().programs[0] = "/usr/bin/firefox";
  program.session().options().partImpulse.path = "/usr/share/sounds/upozorenje.wav";

  // The dialog is opened through its menu action, as a user would open it, and is then found by
  // object name.
  program.window().findChild<QAction*>(QStringLiteral("menPokreniOpcije"))->trigger();
  auto* dialog = program.window().findChild<QDialog*>(QStringLiteral("frmOpcije"));
  dialog->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(tab);
  // An entry of cbVrsta is chosen by its position before the bad value is typed.
  dialog->findChild<QComboBox*>(QStringLiteral("cbVrsta"))->setCurrentIndex(4);
  QLineEdit* bad = dialog->findChild<QLineEdit*>(QStringLiteral("edtCijena0304"));
  // The field's text is selected first, so the typed "0,0x" replaces the old value instead of
  // being added to it, and the field ends up holding text that is not a number.
  bad->selectAll();
  QTest::keyClicks(bad, QStringLiteral("0,0x"));
  dialog->findChild<QListWidget*>(QStringLiteral("listDetektiraj"))->setCurrentRow(0);
  return app.exec();
}
