/*
 * Works out the seconds left until the end and schedules its own next update. A change of the
 * timer, end or visibility runs refresh(), which replaces the waiting tick; a new total only
 * changes the fraction, so the schedule stays.
 */
#include "home/CountdownTicker.h"

#include <QLocale>
#include <algorithm>

#include "core/WorkQueue.h"
#include "notch/sides/SidesActivity.h"

namespace pebra {

CountdownTicker::CountdownTicker(QObject* parent) : QObject(parent) {}

CountdownTicker::~CountdownTicker() = default;

void CountdownTicker::setTimer(QuickTimer* timer) {
  if (timer == m_timer) return;
  m_timer = timer;
  emit inputsChanged();
  refresh();
}

void CountdownTicker::setEnd(const QDateTime& end) {
  if (end == m_end) return;
  m_end = end;
  emit inputsChanged();
  refresh();
}

void CountdownTicker::setTotal(double total) {
  if (total == m_total) return;
  m_total = total;
  emit inputsChanged();
  emit changed();
}

void CountdownTicker::setShown(bool on) {
  if (on == m_shown) return;
  m_shown = on;
  emit inputsChanged();
  refresh();
}

QDateTime CountdownTicker::now() const { return m_timer ? m_timer->now() : QDateTime::currentDateTimeUtc(); }

QString CountdownTicker::endText() const {
  if (!m_end.isValid()) return {};
  return SidesActivity::clockText(m_end.toLocalTime().time(), QLocale());
}

qint64 CountdownTicker::msToNextSecond(qint64 leftMs) {
  // The second modulo lifts a negative remainder into 0...999: 4300 gives 300, -300 gives 700. An
  // exact 4000 gives 0, turned into a full second so that the tick never has a zero delay.
  const qint64 into = ((leftMs % 1000) + 1000) % 1000;
  return into == 0 ? 1000 : into;
}

void CountdownTicker::refresh() {
  // Emptied first, so ticking() is false when the early return below leaves nothing scheduled.
  m_tick.reset();
  const qint64 leftMs = m_end.isValid() ? now().msecsTo(m_end) : 0;
  m_left = double(std::max<qint64>(leftMs, 0)) / 1000.0;
  emit changed();
  if (!m_shown || leftMs <= 0) return;
  WorkQueue& queue = m_timer ? m_timer->queue() : WorkQueue::main();
  m_tick = queue.after(double(msToNextSecond(leftMs)) / 1000.0, [this] { refresh(); });
}

}  // namespace pebra
