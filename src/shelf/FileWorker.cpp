#include "shelf/FileWorker.h"


namespace pebra {

FileWorker& FileWorker::shared() {
  // Kept for the process; its thread may still be busy when the process ends.
  static FileWorker* worker = new FileWorker;
  return *worker;
}

FileWorker::FileWorker() {
  m_pool.setMaxThreadCount(1);
  m_pool.setThreadPriority(QThread::NormalPriority);
}

void FileWorker::post(Job job) {
  if (m_pending++ == 0) emit idleChanged();
  // The worker lives for the process, so the job may refer to it.
  m_pool.start([this, job = std::move(job)] {
    Done done = job();
    QMetaObject::invokeMethod(
        this,
        [this, done = std::move(done)] {
          if (done) done();
          if (--m_pending == 0) emit idleChanged();
        },
        Qt::QueuedConnection);
  });
}

}  // namespace pebra
