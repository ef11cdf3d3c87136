#pragma once

#include <QThread>
#include <functional>
#include <memory>

namespace pebra {

// Where the sampling service's reads run, away from the main thread.
class SamplingQueue {
 public:
  virtual ~SamplingQueue() = default;
  // Runs work on the queue's one thread, in the order given.
  virtual void serial(std::function<void()> work) = 0;
  // Runs work on a pooled thread, apart from the queue.
  virtual void detached(std::function<void()> work) = 0;
};

// "pebra.system": one worker thread of low priority; detached work goes to
// the global thread pool. Destroying it waits for the work in hand and
// drops what has not begun.
class ThreadSamplingQueue : public SamplingQueue {
 public:
  ThreadSamplingQueue();
  ~ThreadSamplingQueue() override;

  void serial(std::function<void()> work) override;
  void detached(std::function<void()> work) override;

 private:
  QThread m_thread;
  std::unique_ptr<QObject> m_context;  // lives on m_thread
};

}  // namespace pebra
