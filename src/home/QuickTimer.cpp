#include "home/QuickTimer.h"

#include <algorithm>
#include <cmath>

#include "core/UserDefaults.h"
#include "core/WorkQueue.h"
#include "platform/Bell.h"

namespace pebra {

QuickTimer::QuickTimer(QObject* parent) : QuickTimer(nullptr, parent) {}

QuickTimer::QuickTimer(WorkQueue* queue, QObject* parent)
    : QObject(parent), m_queue(queue ? *queue : WorkQueue::main()) {}

QuickTimer::~QuickTimer() = default;

QuickTimer& QuickTimer::shared() {
  static QuickTimer* timer = new QuickTimer;  // lives for the process
  return *timer;
}

void QuickTimer::setEnd(const std::optional<QDateTime>& end) {
  if (end == m_end) return;
  m_end = end;
  emit endChanged();
}

void QuickTimer::setRang(const std::optional<int>& minutes) {
  if (minutes == m_rang) return;
  m_rang = minutes;
  emit rangChanged();
}

void QuickTimer::arm(const QDateTime& end, double totalSeconds, const QDateTime& now) {
  m_total = totalSeconds;
  setEnd(end);
  const double left = double(now.msecsTo(end)) / 1000.0;
  m_endWork = m_queue.after(std::max(0.0, left), [this] { finish(); });
}

void QuickTimer::stop() {
  m_endWork.reset();
  setEnd(std::nullopt);
}

void QuickTimer::finish() {
  m_endWork.reset();
  setEnd(std::nullopt);
  const int minutes = std::max(1, int(std::lround(m_total / 60.0)));
  setRang(minutes);
  ring(1);
  if (finished) finished(minutes);
}

void QuickTimer::ring(int count) {
  platform::SystemBell::get().beep();
  if (count >= kRings) {
    m_ring.reset();
    return;
  }
  m_ring = m_queue.after(kRingInterval, [this, count] { ring(count + 1); });
}

void QuickTimer::quiet() { m_ring.reset(); }

void QuickTimer::restore(const QDateTime& now) {
  const UserDefaults& d = UserDefaults::standard();
  const QVariant saved = d.value(QStringLiteral("timerEnd"));
  if (d.type(QStringLiteral("timerEnd")) == UserDefaults::Type::Date) {
    const QDateTime end = saved.toDateTime();
    if (end.isValid() && double(end.msecsTo(now)) / 1000.0 < kRestoreWindow) {
      arm(end, d.doubleValue(QStringLiteral("timerTotal")), now);
      return;
    }
  }
  stop();
}

}  // namespace pebra
