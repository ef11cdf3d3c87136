/*
 * Keeps actions in a map ordered by due time, then sequence number, so advance() takes them from
 * the front. Destroying the returned item cancels its action.
 */
#include "support/FakeClock.h"

namespace pebra::test {

struct FakeClock::Item : WorkItem {
  Item(FakeClock* c, std::pair<double, long> k) : clock(c), key(k), alive(c->m_alive) {}
  ~Item() override {
    // The flag outlives the clock, whose map must not be touched afterwards.
    if (*alive) clock->m_items.erase(key);
  }
  FakeClock* clock;
  std::pair<double, long> key;
  std::shared_ptr<bool> alive;
};

std::unique_ptr<WorkItem> FakeClock::after(double seconds, std::function<void()> action) {
  const std::pair<double, long> key{m_now + seconds, m_seq++};
  m_items.emplace(key, std::move(action));
  return std::make_unique<Item>(this, key);
}

void FakeClock::advance(double seconds) {
  const double end = m_now + seconds;
  // The slack absorbs rounding: ten steps of 0.1 still reach an action due at 1.0.
  while (!m_items.empty() && m_items.begin()->first.first <= end + 1e-9) {
    auto it = m_items.begin();
    m_now = it->first.first;
    std::function<void()> action = std::move(it->second);
    // Erased before it runs, so the action can schedule or cancel others.
    m_items.erase(it);
    action();
  }
  m_now = end;
}

}  // namespace pebra::test
