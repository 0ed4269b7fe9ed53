/*
 * Drives the connect dialog through its widgets, using fake texts, messages, settings and dial-up
 * connections but a real QtProcessLauncher. Programs are stored as ProgramN text settings. The
 * dialog shows a checkbox for each program that is set, dials the chosen entry on Connect and
 * starts the checked programs. The program named by TM_ARGV_WRITER writes its working directory
 * and arguments into the file named by TM_ARGV_OUT, which the fixture points into a temporary
 * directory, so the tests can read back what was actually launched. A separate test checks the
 * launcher's own error texts.
 */
#include "gui/connect/connect_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/connect/connect_view_model.h"
#include "gui/info/qt_process_launcher.h"
#include "platform/fakes/dialup_fakes.h"
#include "platform/fakes/fakes.h"
#include "tests/gui/support/qt_app.h"
#include "tests/storage/log_files.h"

namespace tarimetar {
namespace {

// What the argument-writing program wrote: its working directory, then its
// arguments; empty when it did not run within a few seconds.
std::vector<std::string> WaitForArgvFile(const std::string& path) {
  // QTest::qWait processes Qt events between polls 20 ms apart, and the loop gives up after 5000
  // ms.
  QElapsedTimer timer;
  timer.start();
  while (!testing::FileExists(path) && timer.elapsed() < 5000) QTest::qWait(20);
  std::vector<std::string> lines;
  std::string line;
  // Splits the text on newlines. Text after the last newline is never returned, so every line the
  // writer produces must end with one.
  for (const char c : testing::ReadBytes(path)) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  return lines;
}

class ConnectWindowTest : public ::testing::Test {
 protected:
  ConnectWindowTest() {
    // This is set in the test process's own environment before any program is launched, so the
    // writer started by the launcher can find it.
    qputenv("TM_ARGV_OUT", QByteArray::fromStdString(argvFile));
  }

  void SetProgram(int n, const std::string& line) {
    // The key is Program1, Program2 and so on. The value is a whole command line: a path,
    // optionally followed by arguments.
    settings.Write("Program" + std::to_string(n), StoredValue::Text(line));
  }
  template <typename Widget>
  Widget* Find(const QString& name) {
    return window.findChild<Widget*>(name);
  }
  QCheckBox* Box(int n) { return Find<QCheckBox>(QStringLiteral("chkPro%1").arg(n)); }

  // The application exists before the window member is made.
  struct Application {
    Application() { testing::GuiApplication(); }
  } application;
  testing::TempDir dir;
  const std::string argvFile = dir.File("argv.txt");
  MapTextSource texts;
  FakeMessages messages;
  MemorySettingsStore settings;
  FakeDialupConnections dialup;
  QtProcessLauncher launcher;
  bool counting = false;
  // Members are initialised in declaration order, so the view model is built after every fake it
  // takes, and the window after both the view model and counting.
  ConnectViewModel vm{{texts, messages, settings, dialup, launcher}};
  // The entry list is fixed at two names: index 0 is iskon and index 1 is htnet. The second lambda
  // reports the fixture's counting flag, which a test sets before calling show.
  TfrmInternet window{{vm, [] { return std::vector<std::string>{"iskon", "htnet"}; },
                       [this] { return counting; }}};
};

TEST_F(ConnectWindowTest, ShowsTheEntriesAndABoxPerProgramThatIsSet) {
  SetProgram(2, "/usr/bin/firefox");
  SetProgram(5, "/opt/mail/mutt -y");
  window.show();
  auto* entries = Find<QComboBox>(QStringLiteral("cbInternetVeze"));
  ASSERT_EQ(entries->count(), 2);
  EXPECT_EQ(entries->currentText(), QStringLiteral("iskon"));
  for (int n = 1; n <= kConnectProgramCount; ++n) {
    ASSERT_NE(Box(n), nullptr) << n;
    EXPECT_EQ(Box(n)->isVisible(), n == 2 || n == 5) << n;
  }
  // A box shows only the program's file name: "/opt/mail/mutt -y" appears as mutt.
  EXPECT_EQ(Box(2)->text(), QStringLiteral("firefox"));
  EXPECT_EQ(Box(5)->text(), QStringLiteral("mutt"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Spoji se na Internet"));
  EXPECT_EQ(Find<QPushButton>(QStringLiteral("btnConnect"))->text(), QStringLiteral("Spoji se"));
  EXPECT_EQ(Find<QLabel>(QStringLiteral("lblChoose"))->text(), QStringLiteral("Odaberite vrstu veze:"));
}

TEST_F(ConnectWindowTest, ConnectingIsOffWhileCounting) {
  counting = true;
  window.show();
  EXPECT_FALSE(Find<QPushButton>(QStringLiteral("btnConnect"))->isEnabled());
}

TEST_F(ConnectWindowTest, DialsTheChosenEntryAndStartsTheCheckedProgramWithItsArguments) {
  SetProgram(5, std::string("\"") + TM_ARGV_WRITER + "\" --open 'two words' back\\ slash");
  window.show();
  Find<QComboBox>(QStringLiteral("cbInternetVeze"))->setCurrentIndex(1);
  Box(5)->setChecked(true);
  QTest::mouseClick(Find<QPushButton>(QStringLiteral("btnConnect")), Qt::LeftButton);
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_EQ(dialup.dials, std::vector<std::string>{"htnet"});
  // The first line the writer writes is its working directory, which is expected to be the writer
  // program's own directory.
  const std::string writerDir = ProgramDirectory(TM_ARGV_WRITER);
  EXPECT_EQ(WaitForArgvFile(argvFile),
            (std::vector<std::string>{writerDir, "--open", "two words", "back slash"}));
  EXPECT_TRUE(messages.informations.empty());
}

TEST_F(ConnectWindowTest, AProgramThatCannotStartIsNamedAndTheOthersStillStart) {
  SetProgram(1, "/nonexistent/mailer -x");
  SetProgram(2, TM_ARGV_WRITER);
  window.show();
  Box(1)->setChecked(true);
  Box(2)->setChecked(true);
  QTest::mouseClick(Find<QPushButton>(QStringLiteral("btnConnect")), Qt::LeftButton);
  // Only the writer ran, and since it got no arguments it wrote just its directory line. The
  // failed mailer is reported in an information message that names its whole command line.
  EXPECT_EQ(WaitForArgvFile(argvFile).size(), 1U);
  EXPECT_EQ(messages.informations,
            std::vector<std::string>{"Ne mogu pokrenuti program /nonexistent/mailer -x:\nno such file"});
}

TEST_F(ConnectWindowTest, CancelDialsNothing) {
  window.show();
  QTest::mouseClick(Find<QPushButton>(QStringLiteral("btnCancel")), Qt::LeftButton);
  EXPECT_EQ(window.result(), QDialog::Rejected);
  EXPECT_TRUE(dialup.dials.empty());
}

TEST(QtProcessLauncher, SaysWhyAProgramDoesNotStart) {
  testing::GuiApplication();
  testing::TempDir dir;
  testing::WriteBytes(dir.File("plain.txt"), "not a program");
  QtProcessLauncher launcher;
  // The cases are a missing path, a plain text file, a directory, and a bare name that no PATH
  // directory holds.
  const struct {
    std::string program, reason;
  } cases[] = {{dir.File("missing"), "no such file"},
               {dir.File("plain.txt"), "not an executable program"},
               {dir.Path(), "not an executable program"},
               {"tarimetar-no-such-program", "not found in PATH"}};
  for (const auto& c : cases) {
    const LaunchOutcome outcome = launcher.Start(c.program, {}, "");
    EXPECT_FALSE(outcome.started) << c.program;
    EXPECT_EQ(outcome.error, c.reason) << c.program;
  }
}

}  // namespace
}  // namespace tarimetar
