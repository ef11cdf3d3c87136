#pragma once

#include <functional>
#include <memory>

namespace pebra {

class WorkItem;
class WorkQueue;

// A piece of main-thread work made of steps taken one after another
// (requests, waits), which can be cancelled as a whole. cancel() breaks off
// the step under way, which then ends with cancellation at once; each later
// step checks cancelled() before it begins. Held by shared pointer, so the
// steps keep it alive.
class PhotoTask {
 public:
  static std::shared_ptr<PhotoTask> make() { return std::make_shared<PhotoTask>(); }
  ~PhotoTask();

  bool cancelled() const { return m_cancelled; }
  // Marks the task cancelled and breaks off its step under way.
  void cancel();

  // The step under way; `breakOff` ends it, once, when cancel() comes first.
  void begin(std::function<void()> breakOff);
  // The step under way ended by itself.
  void end();

  // Waits `seconds` on `queue`, then runs then(false); runs then(true) at
  // once when the task is cancelled before or during the wait.
  static void sleep(const std::shared_ptr<PhotoTask>& task, WorkQueue& queue, double seconds,
                    std::function<void(bool cancelled)> then);

  // The queue for these waits: timers on the clock that keeps running while
  // the computer sleeps.
  static WorkQueue& waits();

 private:
  bool m_cancelled = false;
  std::function<void()> m_breakOff;
  std::unique_ptr<WorkItem> m_wait;
};

}  // namespace pebra
