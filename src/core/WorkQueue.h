#pragma once

#include <functional>
#include <memory>

namespace pebra {

// A delayed action on the main thread; destroying it cancels it.
class WorkItem {
 public:
  virtual ~WorkItem() = default;
};

// Where delayed actions are scheduled: the event loop's timers, or a
// test's clock.
class WorkQueue {
 public:
  virtual ~WorkQueue() = default;
  virtual std::unique_ptr<WorkItem> after(double seconds, std::function<void()> action) = 0;
  // The queue of the event loop (single-shot timers).
  static WorkQueue& main();
  // The same with coarse timers, which the system may move by a few
  // percent of their interval to wake together with others.
  static WorkQueue& coarse();
};

}  // namespace pebra
