#include "photos/PhotoTask.h"

#include <utility>

#include "app/PointerPolicy.h"

namespace pebra {

PhotoTask::~PhotoTask() = default;

void PhotoTask::cancel() {
  if (m_cancelled) return;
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
  std::weak_ptr<PhotoTask> weak = task;
  task->m_wait = queue.after(seconds, [weak, shared] {
    if (auto t = weak.lock()) {
      t->end();
      // Dropped after this action returns, whatever the queue does with it.
      std::unique_ptr<WorkItem> done = std::move(t->m_wait);
    }
    (*shared)(false);
  });
  PhotoTask* raw = task.get();
  task->begin([raw, shared] {
    raw->m_wait.reset();
    (*shared)(true);
  });
}

}  // namespace pebra
