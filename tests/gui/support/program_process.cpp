/*
 * Helpers for GUI tests that run real programs of the system as processes. A test usually makes a
 * temporary home with MakeSubdirectories, builds the environment that points the counter at it
 * with CounterEnvironment, starts the program with StartProcess, waits with WaitForFile or
 * WaitWhileRunning, and ends with ExpectCleanExit. The waits stop early when the process ends, so
 * a program that has died does not cost the whole timeout.
 */
#include "tests/gui/support/program_process.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace tarimetar::test {

void MakeSubdirectories(const QTemporaryDir& dir, std::initializer_list<const char*> names) {
  // An ASSERT here only returns from this function, which is why a caller wraps the call in
  // ASSERT_NO_FATAL_FAILURE; mkdir fails if the name already exists.
  for (const char* name : names) ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(name))) << name;
  const QString runtime = dir.filePath(QStringLiteral("runtime"));
  if (QFile::exists(runtime)) {
    // The runtime directory gets owner-only read, write and search permission.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
}

QProcessEnvironment CounterEnvironment(const QTemporaryDir& home, const std::string& sysroot, const QString& lang,
                                       const QString& instance) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // These are removed because either of them would override LANG and fix the language.
  for (const char* name : {"LC_ALL", "LC_MESSAGES"}) environment.remove(QString::fromLatin1(name));
  const auto path = [&home](const char* sub) { return home.filePath(QString::fromLatin1(sub)); };
  const std::pair<const char*, QString> values[] = {
      {"LANG", lang},
      {"TARIMETAR_INSTANCE_NAME", instance},
      {"QT_QPA_PLATFORM", QStringLiteral("offscreen")},
      {"HOME", home.path()},
      {"XDG_RUNTIME_DIR", path("runtime")},
      {"XDG_CONFIG_HOME", path("config")},
      {"XDG_DATA_HOME", path("data")},
      {"XDG_CACHE_HOME", path("cache")},
      {"TARIMETAR_HOME", path("data")},
      {"TARIMETAR_SYSROOT", QString::fromStdString(sysroot)},
  };
  // insert replaces any value taken from the system environment, so these values win.
  for (const auto& [name, value] : values) environment.insert(QString::fromLatin1(name), value);
  return environment;
}

std::unique_ptr<QProcess> StartProcess(const QString& program, const QProcessEnvironment& environment,
                                       const QStringList& args, bool keepErrors) {
  auto process = std::make_unique<QProcess>();
  process->setProcessEnvironment(environment);
  // Unless errors are kept, standard error goes to the test's own output; kept errors stay in the
  // process to be read.
  if (!keepErrors) process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process->start(program, args);
  EXPECT_TRUE(process->waitForStarted(10000)) << program.toStdString();
  return process;
}

bool WaitWhileRunning(QProcess& process, const std::function<bool()>& done, int waitMs) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < waitMs && process.state() == QProcess::Running) {
    if (done()) return true;
    process.waitForFinished(50);  // the state changes only when the end is noticed
  }
  // One last check after a timeout or an exit, so a condition met just as the process ended still
  // counts.
  return done();
}

bool WaitForFile(QProcess& process, const QString& path, int waitMs) {
  return WaitWhileRunning(process, [&path] { return QFile::exists(path); }, waitMs);
}

void ExpectCleanExit(QProcess& process, int waitMs) {
  ASSERT_TRUE(process.waitForFinished(waitMs)) << process.program().toStdString() << " did not end";
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0);
}

}  // namespace tarimetar::test
