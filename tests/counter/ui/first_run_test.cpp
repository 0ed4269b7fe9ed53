// The real counter program started twice over empty directories: the first
// start writes the presets and every setting, the second reads them back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

#include "counter/core/atomic_file.h"
#include "counter/core/settings.h"
#include "platform/linux/registry_file_store.h"
#include "qt_test_app.h"

namespace tarimetar {
namespace {

std::string FixtureBytes() {
  // If the fixture cannot be read, a marker string stands in, so comparisons fail instead of
  // matching an empty file.
  return ReadFileBytes(qEnvironmentVariable("TARIMETAR_TEST_DATA").toStdString() + "/default35.trf")
      .value_or("<missing fixture>");
}

class FirstRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TestApplication();
    ASSERT_TRUE(root_.isValid());
    // Each run gets its own home, config, runtime, system root and user directory inside one
    // temporary root.
    for (const char* sub : {"home", "config", "runtime", "sysroot", "user"}) {
      ASSERT_TRUE(QDir(root_.path()).mkdir(QString::fromLatin1(sub)));
    }
    // XDG_RUNTIME_DIR is expected to be accessible only to its owner, hence mode 0700.
    QFile::setPermissions(Path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A fresh UUID gives every test its own instance name.
    instance_ = QStringLiteral("tarimetar-first-run-") + QUuid::createUuid().toString(QUuid::Id128);
  }

  QString Path(const char* sub) const { return root_.filePath(QString::fromLatin1(sub)); }
  std::string TariffFile() const { return (Path("home") + "/default35.trf").toStdString(); }
  std::string StoreFile() const { return (Path("config") + "/Tarimetar/registry.reg").toStdString(); }
  QString AutostartFile() const { return Path("config") + "/autostart/tarimetar.desktop"; }

  std::unique_ptr<QProcess> StartProgram(const QProcessEnvironment& extra = {}) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // extra goes in first, so the fixed variables below override any of the same name. Every
    // directory the program uses then points into the temporary root.
    environment.insert(extra);
    environment.insert(QStringLiteral("TARIMETAR_INSTANCE_NAME"), instance_);
    // The offscreen platform lets the GUI program run without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TARIMETAR_HOME"), Path("home"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Path("config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path("runtime"));
    environment.insert(QStringLiteral("TARIMETAR_SYSROOT"), Path("sysroot"));
    environment.insert(QStringLiteral("HOME"), Path("user"));
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(qEnvironmentVariable("TARIMETAR_PROGRAM"), {});
    EXPECT_TRUE(process->waitForStarted(10000));
    return process;
  }

  // Polls every 50 ms for up to 30 s while the process runs. A last check after the loop counts a
  // condition met just as the process exited.
  static bool WaitFor(const QProcess& process, const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30000 && process.state() == QProcess::Running) {
      if (done()) return true;
      QThread::msleep(50);
    }
    return done();
  }

  static void Terminate(QProcess& process) {
    // The test requires the program to handle SIGTERM with a normal exit and status 0.
    process.terminate();  // SIGTERM
    ASSERT_TRUE(process.waitForFinished(15000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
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
  ASSERT_TRUE(ReplaceFileAtomically(TariffFile(), FixtureBytes()).ok);
  struct Case {
    const char* what;
    std::optional<int> stored;
    int expected;
  };
  // Without a usable stored value the program starts on type 1, while a stored 12 is kept.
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
    // Removing the entry makes RunUntilLoaded wait for this run's loader, not the previous run's.
    QFile::remove(AutostartFile());
    RunUntilLoaded();
    EXPECT_EQ(ReadIntSetting(RegistryFileStore(StoreFile()), "LastConnection", -1), c.expected);
  }
}

TEST_F(FirstRunTest, FirstStartWritesEverythingAndTheSecondReadsItBack) {
  // Over empty directories the first start writes the tariff fixture and every setting.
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
  // The first run stores type 5 as LastConnection and an alarm amount of 5.
  EXPECT_EQ(ReadIntSetting(store, "LastConnection", -1), 5);
  EXPECT_EQ(ReadIntSetting(store, "AlarmAmount", -1), 5);
  EXPECT_TRUE(QFile::exists(AutostartFile()));

  // The user's choices between the runs.
  WriteIntSetting(store, "LastConnection", 40);
  WriteIntSetting(store, "WindowPosX", 123);
  WriteIntSetting(store, "WindowPosY", 45);
  WriteBoolSetting(store, "ShowIP", false);
  WriteBoolSetting(store, "Startup", false);
  // Captures the tariff bytes to show later that loading does not rewrite the file.
  const std::string tariffBefore = ReadFileBytes(TariffFile()).value_or("");

  auto second = StartProgram();
  // The autostart entry goes once the settings are being loaded.
  ASSERT_TRUE(WaitFor(*second, [this] { return !QFile::exists(AutostartFile()); }));
  // Startup is now false, so the entry goes away. The pause gives loading time to finish before
  // SIGTERM makes the program save.
  QThread::msleep(500);
  Terminate(*second);

  // What the second run saved at its end is what it read: the type clamped
  // to the 35 types of the file, the placement, the view line.
  RegistryFileStore after(StoreFile());
  // The stored 40 exceeds the 35 types in the file and comes back as 35.
  EXPECT_EQ(ReadIntSetting(after, "LastConnection", -1), 35);
  EXPECT_EQ(ReadIntSetting(after, "WindowPosX", -1), 123);
  EXPECT_EQ(ReadIntSetting(after, "WindowPosY", -1), 45);
  EXPECT_FALSE(ReadBoolSetting(after, "ShowIP", true));
  // The tariff file must be byte-for-byte the one the first run wrote.
  EXPECT_TRUE(ReadFileBytes(TariffFile()) == tariffBefore) << "loading rewrote the tariff file";
}

}  // namespace
}  // namespace tarimetar
