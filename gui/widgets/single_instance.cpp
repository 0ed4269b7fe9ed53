/*
 * Guards one instance per name with a QLockFile and a QLocalServer socket, both named after the
 * instance in a runtime directory. A constructor chooses the paths. becomePrimary then takes the
 * lock, removes a leftover socket and listens. A later start that fails to become primary uses
 * sendRequest, which connects with retries and writes one newline-terminated line. The primary
 * splits incoming data into lines and emits a signal for each non-empty line. Without a directory
 * there is no lock and the socket path is empty: becomePrimary succeeds and sendRequest fails.
 */
#include "gui/widgets/single_instance.h"

#include <unistd.h>

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include "platform/linux/runtime_directory.h"

namespace tarimetar {

namespace {

// The request a second instance sends (the counterpart of the window
// message that opens the main window).
constexpr char kOpenMainWindow[] = "open-main-window";
// Thirty tries a tenth of a second apart give a starting instance about three seconds to listen,
// plus any connect timeouts.
constexpr int kConnectAttempts = 30;
constexpr int kAttemptPauseMs = 100;
constexpr int kIoTimeoutMs = 1000;

RuntimeDirectory PrivateDirectory() { return PrivateRuntimeDirectory(CurrentRuntimeDirectoryInputs()); }

}  // namespace

QString SingleInstance::RuntimeDirectory() { return QString::fromStdString(PrivateDirectory().path); }

// A non-empty environment value replaces the window class. The user id is appended, so user 1000
// gets, for example, TfrmTarimetar-1000.
QString SingleInstance::InstanceName(const QString& windowClass, const char* environmentVariable) {
  QString base = qEnvironmentVariable(environmentVariable);
  if (base.isEmpty()) base = windowClass;
  return base + QLatin1Char('-') + QString::number(::getuid());
}

QString SingleInstance::SocketPath(const QString& runtimeDirectory, const QString& name) {
  return QDir(runtimeDirectory).filePath(name + QStringLiteral(".socket"));
}

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent) {
  const tarimetar::RuntimeDirectory directory = PrivateDirectory();
  useDirectory(name, QString::fromStdString(directory.path));
  // A reason is kept only when the chosen directory left this instance unguarded.
  if (!guarded()) problem_ = QString::fromStdString(directory.problem);
}

SingleInstance::SingleInstance(const QString& name, const QString& runtimeDirectory, QObject* parent)
    : QObject(parent) {
  useDirectory(name, runtimeDirectory);
}

void SingleInstance::useDirectory(const QString& name, const QString& runtimeDirectory) {
  // An empty directory leaves lock_ null and socketPath_ empty, which is what guarded() and
  // sendRequest test.
  if (runtimeDirectory.isEmpty()) return;
  socketPath_ = SocketPath(runtimeDirectory, name);
  lock_ = std::make_unique<QLockFile>(QDir(runtimeDirectory).filePath(name + QStringLiteral(".lock")));
  // Only a dead owner makes the lock stale, never its age.
  lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
  // The server is a child of this object, so closing it is the only cleanup needed here.
  if (server_) server_->close();
}

bool SingleInstance::becomePrimary() {
  if (!lock_) return true;
  // The attempt does not wait; a lock held by a live process means another instance is primary.
  if (!lock_->tryLock(0)) return false;
  QLocalServer::removeServer(socketPath_);  // left behind by a crashed instance
  server_ = new QLocalServer(this);
  // Only the same user may connect to the socket.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
  // A failed listen is only reported; this instance keeps the lock and stays primary.
  if (!server_->listen(socketPath_)) {
    qWarning("tarimetar: cannot listen on %s: %s", qPrintable(socketPath_),
             qPrintable(server_->errorString()));
  }
  return true;
}

void SingleInstance::acceptConnections() {
  // The loop drains every pending connection, since one signal may stand for several.
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    const auto readRequests = [this, socket] {
      // Only complete lines are taken; a partial line waits for more data or for the disconnect.
      while (socket->canReadLine()) {
        // Trimming drops the line break and any surrounding spaces, and empty lines are ignored.
        const QByteArray request = socket->readLine().trimmed();
        if (request == kOpenMainWindow) {
          emit openMainWindowRequested();
        } else if (!request.isEmpty()) {
          emit requestReceived(request);
        }
      }
    };
    connect(socket, &QLocalSocket::readyRead, this, readRequests);
    // Lines still buffered when the peer disconnects are read before the socket is scheduled for
    // deletion.
    connect(socket, &QLocalSocket::disconnected, this, [socket, readRequests] {
      readRequests();
      socket->deleteLater();
    });
    // Data that arrived before the connections were made is read at once.
    readRequests();
  }
}

// The running instance may hold the lock before it listens, so connecting is
// tried for a while.
bool SingleInstance::requestOpenMainWindow() { return sendRequest(kOpenMainWindow); }

bool SingleInstance::sendRequest(const QByteArray& request) {
  if (!lock_) return false;
  return SendRequestTo(socketPath_, request, kConnectAttempts);
}

bool SingleInstance::SendRequestTo(const QString& socketPath, const QByteArray& request,
                                   int attempts) {
  if (socketPath.isEmpty()) return false;
  // Each attempt uses a fresh socket and may wait up to a second to connect. There is a pause
  // between attempts but none after the last.
  for (int attempt = 0; attempt < attempts; ++attempt) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (socket.waitForConnected(kIoTimeoutMs)) {
      socket.write(request);
      // The line break ends the request for the reader's canReadLine and readLine.
      socket.write("\n");
      const bool written = socket.waitForBytesWritten(kIoTimeoutMs);
      socket.disconnectFromServer();
      // The first connection ends the attempts, whether or not the write completes.
      return written;
    }
    if (attempt + 1 < attempts) QThread::msleep(kAttemptPauseMs);
  }
  return false;
}

}  // namespace tarimetar
