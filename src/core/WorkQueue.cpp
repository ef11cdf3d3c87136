#include "core/WorkQueue.h"

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace pebra {

namespace {

// The timer is released through the event loop, so an action may drop its
// own work item while it runs.
class TimerItem : public WorkItem {
 public:
  TimerItem(double seconds, std::function<void()> action, Qt::TimerType type) : m_timer(new QTimer) {
    m_timer->setSingleShot(true);
    m_timer->setTimerType(type);
    QObject::connect(m_timer, &QTimer::timeout, [a = std::move(action)] { a(); });
    m_timer->start(std::max(0, int(std::lround(seconds * 1000))));
  }
  ~TimerItem() override {
    m_timer->stop();
    m_timer->deleteLater();
  }

 private:
  QTimer* m_timer;
};

class EventLoopQueue : public WorkQueue {
 public:
  explicit EventLoopQueue(Qt::TimerType type) : m_type(type) {}
  std::unique_ptr<WorkItem> after(double seconds, std::function<void()> action) override {
    return std::make_unique<TimerItem>(seconds, std::move(action), m_type);
  }

 private:
  Qt::TimerType m_type;
};

}  // namespace

WorkQueue& WorkQueue::main() {
  static EventLoopQueue queue(Qt::PreciseTimer);
  return queue;
}

WorkQueue& WorkQueue::coarse() {
  static EventLoopQueue queue(Qt::CoarseTimer);
  return queue;
}

}  // namespace pebra
