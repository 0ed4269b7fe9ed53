/*
 * Exercises the counter's single-instance guard, both in process and through the real program. A
 * SingleInstance that becomes primary listens on a socket under the runtime directory. A second
 * one with the same name fails to become primary and can ask the first to open its main window. A
 * destroyed, terminated or killed primary leaves the name free for the next start. Started
 * programs get only the base name and add the user id themselves, while in-process objects are
 * given the full name that InstanceName builds.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <memory>

#include "gui/widgets/single_instance.h"
#include "qt_test_app.h"
#include "tests/gui/support/program_process.h"

namespace tarimetar {
namespace {

// Every test gets its own runtime directory and instance name, so nothing
// meets a counter the user runs.
class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TestApplication();
    ASSERT_TRUE(home_.isValid());
    ASSERT_NO_FATAL_FAILURE(test::MakeSubdirectories(home_, {"runtime", "config", "data", "cache"}));
    // Set in the test process as well, so in-process SingleInstance objects and started programs
    // resolve the same socket path.
    qputenv("XDG_RUNTIME_DIR", RuntimeDir().toLocal8Bit());
    baseName_ = QStringLiteral("tarimetar-test-") + QUuid::createUuid().toString(QUuid::Id128);
  }

  QString RuntimeDir() const { return home_.filePath(QStringLiteral("runtime")); }
  // The base name, a dash and the uid: the name SingleInstance::InstanceName builds from
  // TARIMETAR_INSTANCE_NAME, as the first test checks.
  QString InstanceName() const { return baseName_ + QLatin1Char('-') + QString::number(::getuid()); }
  QString SocketPath() const { return SingleInstance::SocketPath(RuntimeDir(), InstanceName()); }

  // The real program with a private environment and the offscreen platform.
  std::unique_ptr<QProcess> StartProgram() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TARIMETAR_INSTANCE_NAME"), baseName_);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home_.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeDir());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home_.filePath(QStringLiteral("cache")));
    // The build tree's program directory is writable: keep the data out of it.
    environment.insert(QStringLiteral("TARIMETAR_HOME"), home_.filePath(QStringLiteral("tarimetar")));
    return test::StartProcess(qEnvironmentVariable("TARIMETAR_PROGRAM"), environment);
  }

  // Waits until the running instance listens.
  bool WaitForListening(QProcess& process) const { return test::WaitForFile(process, SocketPath()); }

  QTemporaryDir home_;
  QString baseName_;
};

TEST_F(SingleInstanceTest, NameCarriesTheUserIdAndHonoursTheEnvironment) {
  const QByteArray saved = qgetenv("TARIMETAR_INSTANCE_NAME");
  qunsetenv("TARIMETAR_INSTANCE_NAME");
  // Without the variable the base name is TfrmTarimetar.
  EXPECT_EQ(SingleInstance::InstanceName(), "TfrmTarimetar-" + QString::number(::getuid()));
  qputenv("TARIMETAR_INSTANCE_NAME", baseName_.toLocal8Bit());
  EXPECT_EQ(SingleInstance::InstanceName(), InstanceName());
  // Puts the saved value back so later tests see the environment they started with.
  qputenv("TARIMETAR_INSTANCE_NAME", saved);
}

TEST_F(SingleInstanceTest, SecondInstanceAsksTheFirstToOpenItsWindow) {
  SingleInstance first(InstanceName());
  ASSERT_TRUE(first.becomePrimary());
  EXPECT_EQ(first.socketPath(), SocketPath());
  QSignalSpy opened(&first, &SingleInstance::openMainWindowRequested);

  SingleInstance second(InstanceName());
  EXPECT_FALSE(second.becomePrimary());
  // The second instance's request must reach the first as exactly one openMainWindowRequested
  // signal.
  EXPECT_TRUE(second.requestOpenMainWindow());
  ASSERT_TRUE(opened.wait(5000));
  EXPECT_EQ(opened.count(), 1);
}

TEST_F(SingleInstanceTest, TheNextStartAfterTheFirstEndsBecomesPrimary) {
  auto first = std::make_unique<SingleInstance>(InstanceName());
  ASSERT_TRUE(first->becomePrimary());
  // Destroying the primary must release its socket so the same name can be claimed again.
  first.reset();
  SingleInstance next(InstanceName());
  EXPECT_TRUE(next.becomePrimary());
}

TEST_F(SingleInstanceTest, ProgramRunsOnceAndEndsCleanlyOnTerminate) {
  auto first = StartProgram();
  ASSERT_TRUE(WaitForListening(*first));

  auto second = StartProgram();
  // The second program hands over to the first and exits cleanly, and the first keeps running.
  ASSERT_NO_FATAL_FAILURE(test::ExpectCleanExit(*second, 10000));
  EXPECT_EQ(first->state(), QProcess::Running);

  first->terminate();  // SIGTERM
  ASSERT_NO_FATAL_FAILURE(test::ExpectCleanExit(*first, 10000));
  // A primary ended by SIGTERM removes its socket on the way out.
  EXPECT_FALSE(QFile::exists(SocketPath()));
}

TEST_F(SingleInstanceTest, ProgramRecoversFromACrashedInstance) {
  auto crashed = StartProgram();
  ASSERT_TRUE(WaitForListening(*crashed));
  crashed->kill();  // SIGKILL: lock file and socket stay behind
  ASSERT_TRUE(crashed->waitForFinished(10000));
  ASSERT_TRUE(QFile::exists(SocketPath()));

  auto next = StartProgram();
  // Long enough for a program that only handed over to have exited already.
  QThread::msleep(1500);
  EXPECT_EQ(next->state(), QProcess::Running);  // it took over rather than asking the dead one
  // A further start finds the recovered primary answering and exits with code 0.
  auto another = StartProgram();
  ASSERT_TRUE(another->waitForFinished(10000));
  EXPECT_EQ(another->exitCode(), 0);

  next->terminate();
  ASSERT_TRUE(next->waitForFinished(10000));
  EXPECT_EQ(next->exitCode(), 0);
}

}  // namespace
}  // namespace tarimetar
