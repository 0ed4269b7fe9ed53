#pragma once

#include <QObject>
#include <QThreadPool>

#include "app/viewer/plans_view.h"

namespace tarimetar {

// BackgroundWork on a private pool of one thread: work runs there, done is
// queued back to the thread that made the runner (the window's). The
// destructor waits for work that has started and drops done calls not yet
// delivered, so whoever done would call may already be gone.
class ThreadPoolWork final : public BackgroundWork {
 public:
  ThreadPoolWork();
  ~ThreadPoolWork() override;
  ThreadPoolWork(const ThreadPoolWork&) = delete;
  ThreadPoolWork& operator=(const ThreadPoolWork&) = delete;

  void Run(std::function<void()> work, std::function<void()> done) override;

 private:
  QThreadPool pool_;
  QObject receiver_;  // done is delivered through its event queue
};

}  // namespace tarimetar
