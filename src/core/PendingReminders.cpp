/*
 * Holds notification requests until their moment, with one timer armed for the nearest. Adding,
 * withdrawing, a timer running out and waking from sleep all lead to run(), which takes out what
 * is due, arms for the rest and then posts. Clock, queue, poster and sleep source can be supplied
 * from outside, and the real ones serve where none is given.
 */
#include "core/PendingReminders.h"

#include <cmath>
#include <limits>

#include "core/Moments.h"
#include "platform/SleepWake.h"

namespace pebra {

PendingReminders::PendingReminders(QObject* parent) : PendingReminders(Environment{}, parent) {}

PendingReminders::PendingReminders(Environment env, QObject* parent) : QObject(parent), m_env(std::move(env)) {
  if (!m_env.queue) m_env.queue = &WorkQueue::main();
  if (!m_env.post) m_env.post = [](const NotificationRequest& r) { UserNotificationCenter::post(r); };
  platform::SleepWake* sleep = m_env.sleep ? m_env.sleep : &platform::Sleep::get();
  // The armed timer did not count while the machine slept.
  connect(sleep, &platform::SleepWake::woke, this, &PendingReminders::run);
}

PendingReminders::~PendingReminders() = default;

double PendingReminders::now() const { return m_env.now ? m_env.now() : secondsSince2001Now(); }

std::optional<double> PendingReminders::momentOf(const QString& identifier) const {
  const auto it = m_pending.constFind(identifier);
  if (it == m_pending.constEnd()) return std::nullopt;
  return it->at;
}

void PendingReminders::add(const NotificationRequest& request, double at) {
  m_pending.insert(request.identifier, Pending{request, at});
  run();
}

void PendingReminders::withdraw(const QString& identifier) {
  // An unknown identifier leaves the armed timer alone.
  if (m_pending.remove(identifier) == 0) return;
  run();
}

void PendingReminders::run() {
  const double t = now();
  QList<Pending> due;
  for (auto it = m_pending.begin(); it != m_pending.end();) {
    if (it->at <= t) {
      due.append(*it);
      // Taken out before posting, so a nested run() cannot post it again.
      it = m_pending.erase(it);
    } else {
      ++it;
    }
  }
  // The hash has no order of its own; sorting posts the earliest first when several came due
  // together, as after a long sleep.
  std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.at < b.at; });

  double nearest = std::numeric_limits<double>::infinity();
  for (const Pending& p : std::as_const(m_pending)) nearest = std::min(nearest, p.at);
  m_timer.reset();
  m_armedFor.reset();
  if (std::isfinite(nearest)) {
    // Whole milliseconds, rounded up, so that the wall clock has reached the
    // moment when the timer runs out.
    const double wait = std::min(std::ceil((nearest - t) * 1000) / 1000, kLongestWait);
    // A moment 0.0123 s ahead waits 0.013 s; one five hours ahead waits 3600 s, after which run()
    // arms again for what remains.
    m_armedFor = wait;
    m_timer = m_env.queue->after(wait, [this] { run(); });
  }
  // Posted last: a poster that re-enters finds the state whole.
  for (const Pending& p : due) m_env.post(p.request);
}

}  // namespace pebra
