#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

namespace tarimetar {

// Keeps the counter to one running instance per user. The first instance
// holds a lock file and listens on a local socket, both in the user's private
// runtime directory; a later start asks it to open its main window and ends.
// A lock left by a crashed instance is recovered (its process is gone).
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

  // "TfrmTarimetar" (or the environment's TARIMETAR_INSTANCE_NAME when set)
  // joined with the user id.
  static QString InstanceName();
  static QString SocketPath(const QString& runtimeDirectory, const QString& name);

  // Takes the lock and starts listening; false when another instance runs.
  // Always true without a guard.
  bool becomePrimary();
  bool guarded() const { return lock_ != nullptr; }
  // Why there is no guard (the runtime directories passed over).
  QString problem() const { return problem_; }
  // Asks the running instance to open its main window; false when it
  // cannot be reached.
  bool requestOpenMainWindow();

  QString socketPath() const { return socketPath_; }

 signals:
  void openMainWindowRequested();

 private:
  void useDirectory(const QString& name, const QString& runtimeDirectory);
  void acceptConnections();

  QString socketPath_;
  QString problem_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;
};

}  // namespace tarimetar
