#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

// A real program of this system started as a process by a GUI test: its
// private directories and environment, waiting on it and ending it.
namespace tarimetar::test {

// Makes the subdirectories of dir; "runtime" is made private to the user,
// as a runtime directory must be.
void MakeSubdirectories(const QTemporaryDir& dir, std::initializer_list<const char*> names);

// The test's own environment without LC_ALL and LC_MESSAGES, so that LANG
// chooses the language, and the counter's directories under home (runtime,
// config, data, cache), its system root and instance name, offscreen.
QProcessEnvironment CounterEnvironment(const QTemporaryDir& home, const std::string& sysroot, const QString& lang,
                                       const QString& instance);

// Starts program; its standard error goes to the test's unless kept to be
// read.
std::unique_ptr<QProcess> StartProcess(const QString& program, const QProcessEnvironment& environment,
                                       const QStringList& args = {}, bool keepErrors = false);

// Polls done every 50 ms while the process runs, for at most waitMs, and
// once more at the end; a program that ends stops the wait at once.
bool WaitWhileRunning(QProcess& process, const std::function<bool()>& done, int waitMs);

// Waits while the process runs until path exists (a program's socket once
// it listens).
bool WaitForFile(QProcess& process, const QString& path, int waitMs = 20000);

// The process ends within waitMs by itself, normally and with status 0.
void ExpectCleanExit(QProcess& process, int waitMs);

}  // namespace tarimetar::test
