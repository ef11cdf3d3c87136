/*
 * Runs cancellable waits on a boot-clock timer. sleep() queues the timer and registers a break-off
 * function with the task; whichever comes first, the timer or cancel(), disarms the other, so the
 * continuation runs at most once. Nothing here is locked, so a task must stay on one thread.
 */
#include "photos/PhotoTask.h"

#include <utility>

#include "core/WorkQueue.h"
#include "platform/BootTimer.h"

namespace pebra {

namespace {

// The timer is released through the event loop, so an action may drop its
// own work item while it runs.
class BootTimerItem : public WorkItem {
 public:
  BootTimerItem(double seconds, std::function<void()> action) : m_timer(new platform::BootTimer) {
    QObject::connect(m_timer, &platform::BootTimer::timeout, m_timer, [a = std::move(action)] { a(); });
    m_timer->start(seconds);
  }
  ~BootTimerItem() override {
    m_timer->stop();
    m_timer->deleteLater();
  }

 private:
  platform::BootTimer* m_timer;
};

class BootClockQueue : public WorkQueue {
 public:
  std::unique_ptr<WorkItem> after(double seconds, std::function<void()> action) override {
    return std::make_unique<BootTimerItem>(seconds, std::move(action));
  }
};

}  // namespace

WorkQueue& PhotoTask::waits() {
  static BootClockQueue queue;
  return queue;
}

PhotoTask::~PhotoTask() = default;

void PhotoTask::cancel() {
  if (m_cancelled) return;
  // Set before the break-off runs, since the continuation it calls may check cancelled() at once.
  m_cancelled = true;
  if (auto breakOff = std::exchange(m_breakOff, nullptr)) breakOff();
}

void PhotoTask::begin(std::function<void()> breakOff) { m_breakOff = std::move(breakOff); }

void PhotoTask::end() { m_breakOff = nullptr; }

void PhotoTask::sleep(const std::shared_ptr<PhotoTask>& task, WorkQueue& queue, double seconds,
                      std::function<void(bool)> then) {
  if (task->cancelled()) {
    then(true);
    return;
  }
  auto shared = std::make_shared<std::function<void(bool)>>(std::move(then));
  // The task owns the wait and the wait owns this action, so a shared pointer here would close a
  // cycle.
  std::weak_ptr<PhotoTask> weak = task;
  task->m_wait = queue.after(seconds, [weak, shared] {
    if (auto t = weak.lock()) {
      // Clears the break-off first, so a cancel() made inside the continuation does not call it a
      // second time.
      t->end();
      // Dropped after this action returns, whatever the queue does with it.
      std::unique_ptr<WorkItem> done = std::move(t->m_wait);
    }
    (*shared)(false);
  });
  PhotoTask* raw = task.get();
  task->begin([raw, shared] {
    // Dropping a BootTimerItem stops its timer, so then(false) cannot follow then(true).
    raw->m_wait.reset();
    (*shared)(true);
  });
}

}  // namespace pebra
