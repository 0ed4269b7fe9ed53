// The real counter program started twice over empty directories: the first
// start writes the presets and every setting, the second reads them back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "storage/atomic_file.h"
#include "domain/settings.h"
#include "platform/linux/registry_file_store.h"
#include "qt_test_app.h"
#include "tests/gui/support/program_process.h"

namespace tarimetar {
namespace {

std::string FixtureBytes() {
  return ReadFileBytes(qEnvironmentVariable("TARIMETAR_TEST_DATA").toStdString() + "/default35.trf")
      .value_or("<missing fixture>");
}

class FirstRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TestApplication();
    ASSERT_TRUE(root_.isValid());
    ASSERT_NO_FATAL_FAILURE(test::MakeSubdirectories(root_, {"home", "config", "runtime", "sysroot", "user"}));
    instance_ = QStringLiteral("tarimetar-first-run-") + QUuid::createUuid().toString(QUuid::Id128);
  }

  QString Path(const char* sub) const { return root_.filePath(QString::fromLatin1(sub)); }
  std::string TariffFile() const { return (Path("home") + "/default35.trf").toStdString(); }
  std::string StoreFile() const { return (Path("config") + "/Tarimetar/registry.reg").toStdString(); }
  QString AutostartFile() const { return Path("config") + "/autostart/tarimetar.desktop"; }

  std::unique_ptr<QProcess> StartProgram(const QProcessEnvironment& extra = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(extra);
    environment.insert(QStringLiteral("TARIMETAR_INSTANCE_NAME"), instance_);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TARIMETAR_HOME"), Path("home"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Path("config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path("runtime"));
    environment.insert(QStringLiteral("TARIMETAR_SYSROOT"), Path("sysroot"));
    environment.insert(QStringLiteral("HOME"), Path("user"));
    return test::StartProcess(qEnvironmentVariable("TARIMETAR_PROGRAM"), environment);
  }

  static bool WaitFor(QProcess& process, const std::function<bool()>& done) {
    return test::WaitWhileRunning(process, done, 30000);
  }

  static void Terminate(QProcess& process) {
    process.terminate();  // SIGTERM
    test::ExpectCleanExit(process, 15000);
  }

  // Compiles the hr_HR.UTF-8 locale into a directory of the test (for
  // LOCPATH), so the test needs no locale installed on the machine. Empty
  // when the locale sources or localedef are missing.
  QString CroatianLocaleDirectory() const {
    const QString dir = Path("locale");
    if (!QDir().mkpath(dir)) return {};
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QStringLiteral("hr_HR"), QStringLiteral("-f"),
                     QStringLiteral("UTF-8"), dir + QStringLiteral("/hr_HR.UTF-8")});
    if (!localedef.waitForFinished(60000) || localedef.exitStatus() != QProcess::NormalExit ||
        localedef.exitCode() != 0) {
      return {};
    }
    return dir;
  }

  // Waits until the full loader has run (its autostart entry is there), then
  // ends the program, which stores LastConnection.
  void RunUntilLoaded(const QProcessEnvironment& extra = {}) {
    auto program = StartProgram(extra);
    ASSERT_TRUE(WaitFor(*program, [this] { return QFile::exists(AutostartFile()); }));
    Terminate(*program);
  }

  QTemporaryDir root_;
  QString instance_;
};

TEST_F(FirstRunTest, AnExistingTariffFileStartsOnTheFirstTypeUnlessLastConnectionSays) {
  ASSERT_TRUE(ReplaceFileAtomically(TariffFile(), FixtureBytes()).ok());
  struct Case {
    const char* what;
    std::optional<int> stored;
    int expected;
  };
  const Case cases[] = {{"missing", std::nullopt, 1}, {"-1", -1, 1}, {"12", 12, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      RegistryFileStore store(StoreFile());
      if (c.stored) {
        WriteIntSetting(store, "LastConnection", *c.stored);
      } else {
        store.Remove("LastConnection");
      }
    }
    QFile::remove(AutostartFile());
    RunUntilLoaded();
    EXPECT_EQ(ReadIntSetting(RegistryFileStore(StoreFile()), "LastConnection", -1), c.expected);
  }
}

// The tariff file takes the decimal separator of the user's locale; the
// next start reads it back and does not rewrite it.
TEST_F(FirstRunTest, TheTariffFileIsWrittenWithTheSeparatorOfTheUsersLocale) {
  const QString locales = CroatianLocaleDirectory();
  if (locales.isEmpty()) GTEST_SKIP() << "localedef cannot build hr_HR.UTF-8 here";
  QProcessEnvironment croatian;
  croatian.insert(QStringLiteral("LOCPATH"), locales);
  croatian.insert(QStringLiteral("LC_ALL"), QStringLiteral("hr_HR.UTF-8"));
  RunUntilLoaded(croatian);

  const std::string written = ReadFileBytes(TariffFile()).value_or("");
  EXPECT_NE(written.find("\r\nImpulseCost=0,2684\r\n"), std::string::npos);
  // The numbers take the comma; the banner and the version line stay as they are.
  std::string expected = FixtureBytes();
  std::replace(expected.begin(), expected.end(), '.', ',');
  for (const auto& [from, to] : {std::pair{"Dialwise 3,6", "Dialwise 3.6"},
                                 std::pair{"Version=3,5,0,0", "Version=3.5.0.0"}}) {
    expected.replace(expected.find(from), std::string_view(from).size(), to);
  }
  EXPECT_TRUE(written == expected) << "only the separator of the numbers differs from the fixture";

  QFile::remove(AutostartFile());
  RunUntilLoaded(croatian);
  EXPECT_TRUE(ReadFileBytes(TariffFile()) == written) << "the second start rewrote the file";
}

TEST_F(FirstRunTest, FirstStartWritesEverythingAndTheSecondReadsItBack) {
  auto first = StartProgram();
  // LastConnection is the last value the first save stores, after the file.
  ASSERT_TRUE(WaitFor(*first, [this] { return SettingExists(RegistryFileStore(StoreFile()), "LastConnection"); }));
  Terminate(*first);

  EXPECT_TRUE(ReadFileBytes(TariffFile()) == FixtureBytes()) << "default35.trf differs from the fixture";
  RegistryFileStore store(StoreFile());
  for (const char* name :
       {"WindowPos", "WindowPosX", "WindowPosY", "WindowWidth", "WindowHeight", "LastConnection",
        "DetectTapi", "DetectDialUp", "DetectConnectionType", "AutoWrite", "ConnectSound",
        "ConnectSoundDat", "DisconnectSound", "DisconnectSoundDat", "ImpulseSound",
        "ImpulseSoundDat", "PartImpulseSound", "PartImpulseSoundDat", "PartImpulseEndSoundDat",
        "PartImpulseSoundPeriod", "AlarmSound", "AlarmSoundDat", "Alarm", "AlarmAmount",
        "StartLength", "SetCaption", "Transparency", "ImpulseCost", "CroChars", "SystemTray",
        "Startup", "Splash", "AlwaysOnTop", "Program1", "Program7", "ShowCost", "ShowCon",
        "ShowAverage", "ShowTotal", "ShowIP", "ShowGrafTransfer"}) {
    EXPECT_TRUE(SettingExists(store, name)) << name;
  }
  EXPECT_TRUE(ReadBoolSetting(store, "SystemTray", false));
  EXPECT_EQ(ReadIntSetting(store, "LastConnection", -1), 5);
  EXPECT_EQ(ReadIntSetting(store, "AlarmAmount", -1), 5);
  EXPECT_TRUE(QFile::exists(AutostartFile()));

  // The user's choices between the runs.
  WriteIntSetting(store, "LastConnection", 40);
  WriteIntSetting(store, "WindowPosX", 123);
  WriteIntSetting(store, "WindowPosY", 45);
  WriteBoolSetting(store, "ShowIP", false);
  WriteBoolSetting(store, "Startup", false);
  const std::string tariffBefore = ReadFileBytes(TariffFile()).value_or("");

  auto second = StartProgram();
  // The autostart entry goes once the settings are being loaded.
  ASSERT_TRUE(WaitFor(*second, [this] { return !QFile::exists(AutostartFile()); }));
  QThread::msleep(500);
  Terminate(*second);

  // What the second run saved at its end is what it read: the type clamped
  // to the 35 types of the file, the placement, the view line.
  RegistryFileStore after(StoreFile());
  EXPECT_EQ(ReadIntSetting(after, "LastConnection", -1), 35);
  EXPECT_EQ(ReadIntSetting(after, "WindowPosX", -1), 123);
  EXPECT_EQ(ReadIntSetting(after, "WindowPosY", -1), 45);
  EXPECT_FALSE(ReadBoolSetting(after, "ShowIP", true));
  EXPECT_TRUE(ReadFileBytes(TariffFile()) == tariffBefore) << "loading rewrote the tariff file";
}

}  // namespace
}  // namespace tarimetar
