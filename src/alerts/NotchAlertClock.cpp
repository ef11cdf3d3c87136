/*
 * Runs each delay on its own Qt timer, kept by handle so that it can be cancelled.
 */
#include "alerts/NotchAlertClock.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>

namespace pebra {

namespace {
QElapsedTimer& monotonic() {
  static QElapsedTimer t = [] {
    QElapsedTimer e;
    e.start();
    return e;
  }();
  return t;
}
}  // namespace

SystemAlertClock::SystemAlertClock() = default;

SystemAlertClock::~SystemAlertClock() {
  for (QObject* t : std::as_const(m_timers)) delete t;
}

double SystemAlertClock::now() const { return monotonic().nsecsElapsed() / 1e9; }

NotchAlertClock::Handle SystemAlertClock::after(double seconds, std::function<void()> work) {
  const Handle h = m_next++;
  auto* timer = new QTimer(&m_context);
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer, &QTimer::timeout, &m_context, [this, h, timer, work = std::move(work)] {
    m_timers.remove(h);
    // The timer is still emitting, so deleting it at once would destroy this running lambda.
    timer->deleteLater();
    work();
  });
  m_timers.insert(h, timer);
  // Rounds to the nearest millisecond, so 0.0016 s becomes 2 ms; a negative delay becomes 0.
  timer->start(std::max(0, int(seconds * 1000.0 + 0.5)));
  return h;
}

void SystemAlertClock::cancel(Handle handle) {
  // A handle that has fired or was never given out finds no timer, and nothing happens.
  if (QObject* t = m_timers.take(handle)) delete t;
}

}  // namespace pebra
