/*
 * Runs the real viewer program, named by TRSTAT_PROGRAM, as separate processes on a private Xvfb
 * display. SetUp skips the test when no X server started, makes a temporary home with runtime,
 * config and data directories, writes a generated log into data, and gives the test process itself
 * the same runtime directory and a fresh instance name that every started process also gets. A
 * viewer counts as ready once its single-instance socket file exists. Helpers run xdotool and the
 * clipboard reader to their end and collect what they print.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <memory>

#include "gui/viewer/viewer_app.h"
#include "gui/widgets/single_instance.h"
#include "tests/gui/counter/qt_test_app.h"
#include "tests/gui/support/program_process.h"
#include "tests/platform/x11/xvfb.h"
#include "tests/support/consumption_log.h"

// The real trstat on a real X server: one instance, a log opened at start,
// the chart copied to the X clipboard and read back by another program.
namespace tarimetar {
namespace {

class ViewerProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TestApplication();
    if (xvfb_.display().empty()) GTEST_SKIP() << "Xvfb is not installed or did not start";
    ASSERT_TRUE(home_.isValid());
    ASSERT_NO_FATAL_FAILURE(test::MakeSubdirectories(home_, {"runtime", "config", "data"}));
    // A new UUID for each test keeps its viewers apart from those of other runs.
    instance_ = QStringLiteral("trstat-test-") + QUuid::createUuid().toString(QUuid::Id128);
    qputenv("XDG_RUNTIME_DIR", Path("runtime").toLocal8Bit());
    qputenv("TARIMETAR_VIEWER_INSTANCE_NAME", instance_.toLocal8Bit());
    testing::WriteLog(Path("data").toStdString() + "/", testing::GenerateLog(2015, 10, 30));
  }

  QString Path(const char* sub) const { return home_.filePath(QString::fromLatin1(sub)); }

  QProcessEnvironment Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(xvfb_.display()));
    environment.insert(QStringLiteral("HOME"), home_.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path("runtime"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Path("config"));
    environment.insert(QStringLiteral("TARIMETAR_HOME"), Path("data"));
    environment.insert(QStringLiteral("TARIMETAR_VIEWER_INSTANCE_NAME"), instance_);
    return environment;
  }

  std::unique_ptr<QProcess> Start(const QString& program, const QStringList& args = {}) const {
    // Standard error is kept in the process instead of being sent to the test's output.
    return test::StartProcess(program, Environment(), args, true);
  }
  std::unique_ptr<QProcess> StartViewer(const QStringList& args = {}) const {
    return Start(qEnvironmentVariable("TRSTAT_PROGRAM"), args);
  }

  QString SocketPath() const {
    return SingleInstance::SocketPath(Path("runtime"), ViewerInstanceName());
  }
  bool WaitForListening(QProcess& process) const { return test::WaitForFile(process, SocketPath()); }
  // Runs a helper to its end and gives back what it printed.
  QString Run(const QString& program, const QStringList& args) const {
    auto process = Start(program, args);
    // The wait lasts at most 20 s, and whatever was printed by then is returned even if the helper
    // has not finished.
    process->waitForFinished(20000);
    return QString::fromUtf8(process->readAllStandardOutput());
  }
  static void Stop(QProcess& process) {
    process.terminate();
    // terminate asks the program to end; kill follows only if it has not ended after 10 s.
    if (!process.waitForFinished(10000)) process.kill();
  }

  test::Xvfb xvfb_;
  QTemporaryDir home_;
  QString instance_;
};

TEST_F(ViewerProgramTest, ASecondStartHandsOverToTheFirstAndEnds) {
  auto first = StartViewer();
  ASSERT_TRUE(WaitForListening(*first));
  auto second = StartViewer();
  // The second viewer must end normally, with status 0, within 15 s, while the first one keeps
  // running.
  ASSERT_NO_FATAL_FAILURE(test::ExpectCleanExit(*second, 15000));
  EXPECT_EQ(first->state(), QProcess::Running);
  EXPECT_TRUE(RequestViewerRetranslate()) << "the running viewer takes requests";
  Stop(*first);
  // Once the first viewer has stopped, nothing listens on the socket and the request fails.
  EXPECT_FALSE(RequestViewerRetranslate()) << "none runs";
}

TEST_F(ViewerProgramTest, OpensTheLogAndCopiesTheChartToTheXClipboard) {
  const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
  if (xdotool.isEmpty()) GTEST_SKIP() << "xdotool is not installed";
  auto viewer = StartViewer({Path("data") + QStringLiteral("/veza.dat")});
  ASSERT_TRUE(WaitForListening(*viewer));
  // search --sync waits until a window whose name matches "Statisti" exists; the first window id
  // printed is used.
  const QString window = Run(xdotool, {QStringLiteral("search"), QStringLiteral("--sync"),
                                       QStringLiteral("--name"), QStringLiteral("Statisti")})
                             .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                             .value(0);
  ASSERT_FALSE(window.isEmpty());
  Run(xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
  QString clipboard;
  QElapsedTimer clock;
  clock.start();
  // Ctrl+C is pressed and the clipboard read again and again until the reader prints an svg line,
  // for at most 60 s.
  while (clock.elapsed() < 60000 && !clipboard.contains(QStringLiteral("svg "))) {  // long on a loaded machine
    Run(xdotool, {QStringLiteral("key"), QStringLiteral("--window"), window, QStringLiteral("ctrl+c")});
    // The reader is given "Lokalni poziv" to look for in the SVG, and prints svg-contains when it
    // finds it.
    clipboard = Run(qEnvironmentVariable("CLIPBOARD_READER"), {QStringLiteral("Lokalni poziv")});
  }
  EXPECT_TRUE(clipboard.contains(QStringLiteral("format image/png"))) << qPrintable(clipboard);
  EXPECT_TRUE(clipboard.contains(QStringLiteral("image "))) << qPrintable(clipboard);
  EXPECT_TRUE(clipboard.contains(QStringLiteral("svg <?xml"))) << qPrintable(clipboard);
  EXPECT_TRUE(clipboard.contains(QStringLiteral("svg-contains"))) << "the log's types in the legend";
  Stop(*viewer);
}

}  // namespace
}  // namespace tarimetar
