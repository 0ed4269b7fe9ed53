#pragma once

#include <QObject>
#include <initializer_list>

class QSocketNotifier;

namespace tarimetar {

// Turns termination signals (SIGTERM, SIGINT, SIGHUP) into a Qt signal on the
// user-interface thread through a self-pipe: the handler only writes a byte.
// One watcher per process.
class TerminationWatcher : public QObject {
  Q_OBJECT

 public:
  explicit TerminationWatcher(QObject* parent = nullptr);
  ~TerminationWatcher() override;

  bool isActive() const { return notifier_ != nullptr; }

 signals:
  void terminationRequested(int signalNumber);

 private:
  void readSignal();

  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tarimetar
