#include "gui/viewer/thread_pool_work.h"

#include <QMetaObject>

namespace tarimetar {

ThreadPoolWork::ThreadPoolWork() { pool_.setMaxThreadCount(1); }

ThreadPoolWork::~ThreadPoolWork() {
  // Before receiver_ goes: a worker still running posts to it when it ends.
  pool_.waitForDone();
}

void ThreadPoolWork::Run(std::function<void()> work, std::function<void()> done) {
  pool_.start([this, work = std::move(work), done = std::move(done)]() mutable {
    work();
    QMetaObject::invokeMethod(&receiver_, std::move(done), Qt::QueuedConnection);
  });
}

}  // namespace tarimetar
