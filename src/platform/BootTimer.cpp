/*
 * Waits on a kernel timer descriptor that the Qt event loop watches, or on a QTimer when none can
 * be created. Both paths end in fired(), which emits timeout() at most once per start().
 */
#include "platform/BootTimer.h"

#include <QSocketNotifier>
#include <QTimer>
#include <cmath>
#include <sys/timerfd.h>
#include <unistd.h>

namespace pebra::platform {

BootTimer::BootTimer(QObject* parent) : QObject(parent) {
  m_fd = ::timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
  if (m_fd >= 0) {
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &BootTimer::fired);
  } else {
    m_fallback = new QTimer(this);
    m_fallback->setSingleShot(true);
    m_fallback->setTimerType(Qt::PreciseTimer);
    connect(m_fallback, &QTimer::timeout, this, &BootTimer::fired);
  }
}

BootTimer::~BootTimer() {
  // The notifier is a child and outlives this body, so it must stop watching before the descriptor
  // is closed.
  if (m_notifier) m_notifier->setEnabled(false);
  if (m_fd >= 0) ::close(m_fd);
}

void BootTimer::start(double seconds) {
  m_active = true;
  const double wait = std::max(seconds, 0.000001);  // zero would disarm it
  if (m_fallback) {
    m_fallback->start(int(std::lround(wait * 1000)));
    return;
  }
  itimerspec when{};
  // Splits the wait into whole seconds and nanoseconds: 2.5 becomes 2 and 500000000.
  when.it_value.tv_sec = time_t(std::floor(wait));
  when.it_value.tv_nsec = long((wait - std::floor(wait)) * 1e9);
  if (when.it_value.tv_sec == 0 && when.it_value.tv_nsec == 0) when.it_value.tv_nsec = 1;
  ::timerfd_settime(m_fd, 0, &when, nullptr);
}

void BootTimer::stop() {
  m_active = false;
  if (m_fallback) {
    m_fallback->stop();
    return;
  }
  const itimerspec off{};
  ::timerfd_settime(m_fd, 0, &off, nullptr);
}

void BootTimer::fired() {
  if (m_fd >= 0) {
    quint64 expirations = 0;
    // The read also clears the descriptor's readiness. It fails when the timer was stopped or set
    // again meanwhile, and that stale wake-up is dropped.
    if (::read(m_fd, &expirations, sizeof expirations) != sizeof expirations) return;
  }
  if (!m_active) return;
  // Cleared first, so a receiver may call start() again.
  m_active = false;
  emit timeout();
}

}  // namespace pebra::platform
