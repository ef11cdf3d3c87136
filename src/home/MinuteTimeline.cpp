/*
 * Keeps a model in step with the wall-clock minute. refresh() reads the clock, stores the moment
 * and its minute, lets the subclass recompute and then announces the change; arm() waits for the
 * next boundary, and its tick refreshes and arms again. Only a shown timeline is armed, while a
 * new clock or language refreshes a hidden one too.
 */
#include "home/MinuteTimeline.h"

#include "core/LanguageWatch.h"
#include "platform/SleepWake.h"

namespace pebra {

namespace {

QDateTime minuteOf(const QDateTime& t) {
  // The double modulo keeps the remainder at 0 or above for moments before 1970: -1 ms has
  // remainder 59999 and drops to -60000.
  const qint64 ms = t.toMSecsSinceEpoch();
  return QDateTime::fromMSecsSinceEpoch(ms - ((ms % 60000) + 60000) % 60000, t.timeZone());
}

}  // namespace

MinuteTimeline::MinuteTimeline(QObject* parent) : QObject(parent) {
  connect(&platform::Sleep::get(), &platform::SleepWake::woke, this, [this] {
    if (!m_shown) return;
    refresh();
    arm();
  });
  connect(&LanguageWatch::shared(), &LanguageWatch::changed, this, [this] {
    if (m_date.isValid()) refresh();
  });
}

MinuteTimeline::~MinuteTimeline() = default;

qint64 MinuteTimeline::msToNextMinute(const QDateTime& now) {
  const qint64 ms = now.toMSecsSinceEpoch();
  // Exactly on a boundary this gives 60000, not 0, so a tick cannot re-arm itself for the same
  // instant.
  return 60000 - ((ms % 60000) + 60000) % 60000;
}

void MinuteTimeline::setClock(Clock clock) {
  m_clock = std::move(clock);
  refresh();
  if (m_shown) arm();
}

QDateTime MinuteTimeline::now() const {
  return m_clock.now ? m_clock.now() : QDateTime::currentDateTime();
}

DayCalendar MinuteTimeline::calendar() const {
  DayCalendar c;
  if (m_clock.zone) c.zone = *m_clock.zone;
  return c;
}

void MinuteTimeline::setShown(bool on) {
  if (on == m_shown) return;
  m_shown = on;
  if (on) {
    refresh();
    arm();
  } else {
    m_tick.reset();
  }
  emit shownChanged();
}

void MinuteTimeline::refresh() {
  // With a boundary at 12:00:00.000 and a tick at 11:59:59.998, the model already shows 12:00;
  // arm() then waits the remaining 2 ms and refreshes that minute once more.
  QDateTime t = now();
  // A timer may fire a hair before its boundary: the tick is that minute.
  if (m_due.isValid() && t < m_due && m_due.toMSecsSinceEpoch() - t.toMSecsSinceEpoch() < 1000) t = m_due;
  m_moment = t.toTimeZone(calendar().zone);
  m_date = minuteOf(m_moment);
  recompute();
  emit changed();
}

void MinuteTimeline::arm() {
  const QDateTime t = now();
  const qint64 wait = msToNextMinute(t);
  m_due = t.addMSecs(wait);
  WorkQueue& queue = m_clock.queue ? *m_clock.queue : WorkQueue::main();
  m_tick = queue.after(double(wait) / 1000, [this] {
    refresh();
    arm();
  });
}

}  // namespace pebra
