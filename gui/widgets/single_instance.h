#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

namespace tarimetar {

// Keeps a program to one running instance per user. The first instance
// holds a lock file and listens on a local socket, both in the user's private
// runtime directory; a later start asks it to open its main window and ends.
// A lock left by a crashed instance is recovered (its process is gone).
// Besides opening the main window, a running instance accepts other one-line
// requests (see sendRequest).
// Without a private runtime directory (see PrivateRuntimeDirectory) there is
// no guard: every start becomes primary, and problem() says why.
class SingleInstance : public QObject {
  Q_OBJECT

 public:
  // name: see InstanceName().
  explicit SingleInstance(const QString& name, QObject* parent = nullptr);
  // In the given runtime directory; an empty one means no guard.
  SingleInstance(const QString& name, const QString& runtimeDirectory, QObject* parent = nullptr);
  ~SingleInstance() override;

  // The program's window class (or the environment variable's value when
  // set) joined with the user id; the counter's by default.
  static QString InstanceName(const QString& windowClass = QStringLiteral("TfrmTarimetar"),
                              const char* environmentVariable = "TARIMETAR_INSTANCE_NAME");
  static QString SocketPath(const QString& runtimeDirectory, const QString& name);
  // The user's private runtime directory (the temporary directory without one).
  static QString RuntimeDirectory();

  // Takes the lock and starts listening; false when another instance runs.
  // Always true without a guard.
  bool becomePrimary();
  bool guarded() const { return lock_ != nullptr; }
  // Why there is no guard (the runtime directories passed over).
  QString problem() const { return problem_; }
  // Asks the running instance to open its main window; false when it
  // cannot be reached.
  bool requestOpenMainWindow();
  // Passes one request line (no line break) to the running instance; false
  // when it cannot be reached. SendRequestTo reaches an instance by its
  // socket path, trying to connect `attempts` times (one for an instance
  // that may not run at all).
  bool sendRequest(const QByteArray& request);
  static bool SendRequestTo(const QString& socketPath, const QByteArray& request, int attempts);

  QString socketPath() const { return socketPath_; }

 signals:
  void openMainWindowRequested();
  // Any request other than opening the main window.
  void requestReceived(const QByteArray& request);

 private:
  void useDirectory(const QString& name, const QString& runtimeDirectory);
  void acceptConnections();

  QString socketPath_;
  QString problem_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;
};

}  // namespace tarimetar
