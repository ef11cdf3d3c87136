#pragma once

#include <functional>
#include <map>
#include <memory>

#include "core/WorkQueue.h"

namespace pebra::test {

// A work queue on a clock the test moves forward by hand. Actions due at
// the same moment run in the order they were scheduled.
class FakeClock : public WorkQueue {
 public:
  ~FakeClock() override { *m_alive = false; }
  double now() const { return m_now; }
  std::unique_ptr<WorkItem> after(double seconds, std::function<void()> action) override;
  // Moves the clock forward, running every action that falls due on the way.
  void advance(double seconds);
  // Actions scheduled and not yet run or cancelled.
  int pending() const { return int(m_items.size()); }

 private:
  struct Item;
  friend struct Item;
  double m_now = 0;
  long m_seq = 0;
  std::map<std::pair<double, long>, std::function<void()>> m_items;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace pebra::test
