#include "monitor/SamplingQueue.h"

#include <QMetaObject>
#include <QtConcurrent/QtConcurrentRun>

namespace pebra {

ThreadSamplingQueue::ThreadSamplingQueue() : m_context(std::make_unique<QObject>()) {
  m_thread.setObjectName(QStringLiteral("pebra.system"));
  m_context->moveToThread(&m_thread);
  m_thread.start(QThread::LowPriority);
}

ThreadSamplingQueue::~ThreadSamplingQueue() {
  m_thread.quit();
  m_thread.wait();
  // The context's remaining events go with it; it no longer has a thread.
  m_context.reset();
}

void ThreadSamplingQueue::serial(std::function<void()> work) {
  QMetaObject::invokeMethod(m_context.get(), std::move(work), Qt::QueuedConnection);
}

void ThreadSamplingQueue::detached(std::function<void()> work) { (void)QtConcurrent::run(std::move(work)); }

}  // namespace pebra
