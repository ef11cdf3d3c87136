/*
 * Turns a set of the realtime clock into a signal. The timer is cancelled by the kernel, the
 * notifier wakes readable(), and readable() arms the timer again before it signals.
 */
#include "platform/ClockChanges.h"

#include <QSocketNotifier>
#include <cerrno>
#include <sys/timerfd.h>
#include <unistd.h>

namespace pebra::platform {

TimerfdWallClock::TimerfdWallClock(QObject* parent) : WallClock(parent) {
  m_fd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
  if (m_fd < 0) return;  // no notice of clock changes; waits still end in steps
  m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, &TimerfdWallClock::readable);
  arm();
}

TimerfdWallClock::~TimerfdWallClock() {
  // The notifier is a child object that outlives this body, so it must stop watching before its
  // descriptor is closed.
  if (m_notifier) m_notifier->setEnabled(false);
  if (m_fd >= 0) ::close(m_fd);
}

void TimerfdWallClock::arm() {
  itimerspec when{};
  when.it_value.tv_sec = time_t(1) << 40;  // tens of thousands of years ahead
  ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr);
}

void TimerfdWallClock::readable() {
  quint64 expirations = 0;
  const ssize_t n = ::read(m_fd, &expirations, sizeof expirations);
  // Only a cancelled timer counts as news; a plain expiry or another error is ignored.
  if (n >= 0 || errno != ECANCELED) return;
  arm();
  emit changed();
}

}  // namespace pebra::platform
