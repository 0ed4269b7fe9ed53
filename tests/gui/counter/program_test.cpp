// The real program started as a process, offscreen, with private settings,
// data and runtime directories and a fake system under TARIMETAR_SYSROOT.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <functional>
#include <memory>

#include "storage/connection_log.h"
#include "domain/settings.h"
#include "platform/linux/registry_file_store.h"
#include "qt_test_app.h"
#include "tests/gui/support/program_process.h"
#include "tests/platform/linux/fake_system.h"
#include "tests/platform/x11/foreign_client.h"
#include "tests/platform/x11/xvfb.h"

namespace tarimetar {
namespace {

// Twenty seconds: the longest WaitFor lets the started program take to reach the state a test
// polls for.
constexpr int kWaitMs = 20000;

// Each test gets a private home with runtime, config, data and cache directories, a fake system
// and an instance name, all handed to the started program through Start.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TestApplication();
    ASSERT_TRUE(home_.isValid());
    ASSERT_NO_FATAL_FAILURE(test::MakeSubdirectories(home_, {"runtime", "config", "data", "cache"}));
    // A fresh random instance name per test keeps the programs of different runs from meeting.
    instance_ = QStringLiteral("tarimetar-test-") + QUuid::createUuid().toString(QUuid::Id128);
  }

  QString Path(const char* sub) const { return home_.filePath(QString::fromLatin1(sub)); }
  // Ends in a slash because callers append file names such as veza.jnl directly.
  std::string DataDir() const { return Path("data").toStdString() + "/"; }
  // The registry file under the private config directory, through which the test presets settings
  // before a start and reads back what the program stored.
  RegistryFileStore Settings() const {
    return RegistryFileStore(Path("config").toStdString() + "/Tarimetar/registry.reg");
  }

  // With an X display the program runs on it instead of offscreen.
  std::unique_ptr<QProcess> Start(const char* lang, const std::string& display = {}) {
    QProcessEnvironment environment =
        test::CounterEnvironment(home_, system_.Root(), QString::fromLatin1(lang), instance_);
    // Only a given display switches the platform to xcb; otherwise the platform CounterEnvironment
    // set is kept.
    if (!display.empty()) environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Set on both paths, so without a display the variable is present but empty.
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
    return test::StartProcess(qEnvironmentVariable("TARIMETAR_PROGRAM"), environment);
  }

  static bool WaitFor(QProcess& process, const std::function<bool()>& done) {
    return test::WaitWhileRunning(process, done, kWaitMs);
  }

  // terminate sends SIGTERM, the path on which the program must end cleanly; ExpectCleanExit
  // allows ten seconds.
  static void Stop(QProcess& process) {
    process.terminate();
    test::ExpectCleanExit(process, 10000);
  }

  std::string StoredLanguageFile() const {
    return ReadTextSetting(Settings(), "LanguageFile", "");
  }

  static std::string ProgramDirectory() {
    return QFileInfo(qEnvironmentVariable("TARIMETAR_PROGRAM")).canonicalPath().toStdString() + "/";
  }

  QTemporaryDir home_;
  QString instance_;
  FakeSystem system_;
};

TEST_F(ProgramTest, StartsInTheSystemLanguageAndKeepsTheOneChosenLater) {
  const std::string croatian = ProgramDirectory() + "Lng/croatian.lng";
  const std::string english = ProgramDirectory() + "Lng/english.lng";
  struct Case {
    const char* lang;
    const char* stored;  // LanguageFile before the start, or null
    std::string selected;
  };
  // The first two cases expect the locale to pick the language. In the third, the upper-case
  // preset must come back stored as the lower-case path, since the comparison with selected is
  // exact.
  const Case cases[] = {
      {"hr_HR.UTF-8", nullptr, croatian},
      {"en_US.UTF-8", nullptr, english},
      // Chosen later (stored in other letter case): kept under any locale.
      {"en_US.UTF-8", "LNG/CROATIAN.LNG", croatian},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    RegistryFileStore settings = Settings();
    // All cases share one settings file, so removing the key keeps the previous case's choice from
    // carrying over.
    settings.Remove("LanguageFile");
    if (c.stored) {
      WriteTextSetting(settings, "LanguageDir", ProgramDirectory() + "Lng/");
      WriteTextSetting(settings, "LanguageFile", ProgramDirectory() + c.stored);
    }
    auto program = Start(c.lang);
    // Waits until the stored file equals the expected path; on failure the message shows what was
    // stored instead.
    EXPECT_TRUE(WaitFor(*program, [&] { return StoredLanguageFile() == c.selected; }))
        << StoredLanguageFile();
    Stop(*program);
  }
}

TEST_F(ProgramTest, AConnectionOfAKilledCounterIsLoggedAtTheNextStart) {
  // With the fake provider link up, the program counts a connection and keeps the journal veza.jnl
  // while it does.
  ProviderLinkUp(system_);
  const QString journal = QString::fromStdString(DataDir() + "veza.jnl");

  auto counting = Start("hr_HR.UTF-8");
  ASSERT_TRUE(WaitFor(*counting, [&] { return QFile::exists(journal); }));
  counting->kill();  // SIGKILL in the middle of the connection
  ASSERT_TRUE(counting->waitForFinished(10000));
  // A killed counter has written no log record, so the connection survives only in the journal.
  EXPECT_TRUE(ReadLogFile(LogFilePath(DataDir())).value_or({}).records.empty());

  system_.EndProcess(5150);  // the link died with the counter
  // The next start must close the journal's connection: the journal disappears, and exactly one
  // log record and one transfer record appear with the same start time.
  auto next = Start("hr_HR.UTF-8");
  ASSERT_TRUE(WaitFor(*next, [&] { return !QFile::exists(journal); }));
  Stop(*next);
  const auto log = ReadLogFile(LogFilePath(DataDir())).value_or({});
  const auto transfers = ReadTransferFile(TransferFilePath(DataDir())).value_or({});
  ASSERT_EQ(log.records.size(), 1U);
  ASSERT_EQ(transfers.records.size(), 1U);
  // rfind with position 0 checks that the name starts with the prefix.
  EXPECT_EQ(log.records[0].NameUtf8().rfind("HiNet", 0), 0U);  // "HiNet (vikend)" on Sundays
  EXPECT_GE(log.records[0].impulses, 1);
  EXPECT_EQ(transfers.records[0].start, log.records[0].start);
}

// On an X display the counted cost goes into the focused foreign window's
// title, which gets its own back when the counter is terminated.
TEST_F(ProgramTest, AForeignTitleCarriesTheCostUntilTheCounterIsTerminated) {
  test::Xvfb xvfb;
  if (xvfb.display().empty()) GTEST_SKIP() << "Xvfb is not installed or did not start";
  test::ForeignClient client(xvfb.display());
  const xcb_window_t editor = client.OpenWindow();
  client.SetProperty(editor, "_NET_WM_NAME", "UTF8_STRING", "Pismo.txt");
  client.Activate(editor);
  const auto title = [&] { return client.Property(editor, "_NET_WM_NAME").first; };
  RegistryFileStore settings = Settings();
  WriteBoolSetting(settings, "SetCaption", true);
  ProviderLinkUp(system_);

  auto program = Start("hr_HR.UTF-8", xvfb.display());
  // The program appends " - TR - " and the cost to the title it found.
  ASSERT_TRUE(WaitFor(*program, [&] { return title().starts_with("Pismo.txt - TR - "); }))
      << title();
  Stop(*program);  // SIGTERM
  // After SIGTERM the title must be exactly the original again.
  EXPECT_EQ(title(), "Pismo.txt");
}

}  // namespace
}  // namespace tarimetar
