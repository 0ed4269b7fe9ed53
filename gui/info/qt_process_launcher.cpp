/*
 * Checks a program before starting it detached, and reports the result as a LaunchOutcome. A bare
 * name must be found on PATH, and a path must name an existing executable file. Only when that
 * check gives no reason does it build a QProcess with the converted arguments and working
 * directory and call startDetached. If that fails, the QProcess error string is the reason.
 */
#include "gui/info/qt_process_launcher.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace tarimetar {
namespace {

// Why the program cannot run, checked before starting it: QProcess reports
// a failed detached start without saying what was wrong.
QString Unrunnable(const QString& program) {
  // A name with no slash is searched for on PATH. Any slash makes it a path, relative or absolute,
  // checked on disk below.
  if (!program.contains(QLatin1Char('/'))) {
    return QStandardPaths::findExecutable(program).isEmpty()
               ? QStringLiteral("not found in PATH")
               : QString();
  }
  const QFileInfo file(program);
  if (!file.exists()) return QStringLiteral("no such file");
  if (file.isDir() || !file.isExecutable()) return QStringLiteral("not an executable program");
  return {};
}

}  // namespace

LaunchOutcome QtProcessLauncher::Start(const std::string& program,
                                       const std::vector<std::string>& arguments,
                                       const std::string& workingDirectory) {
  const QString path = QString::fromStdString(program);
  if (const QString reason = Unrunnable(path); !reason.isEmpty()) {
    return {false, reason.toStdString()};
  }
  QStringList args;
  for (const std::string& argument : arguments) args << QString::fromStdString(argument);
  QProcess process;
  process.setProgram(path);
  process.setArguments(args);
  process.setWorkingDirectory(QString::fromStdString(workingDirectory));
  if (process.startDetached()) return {true, {}};
  return {false, process.errorString().toStdString()};
}

}  // namespace tarimetar
