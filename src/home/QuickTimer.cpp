/*
 * Runs one countdown defined by a wall-clock end; the queued wait is only a reminder to look at
 * that end again. Starting, extending and restoring go through schedule(), which publishes and
 * saves the state and calls wait(). Once the end has come, wait() queues finish(), which clears
 * the countdown, sets `rang` and starts the bell. The countdown and the bell have separate waits,
 * so stop() does not silence the bell and quiet() does not cancel the countdown.
 */
#include "home/QuickTimer.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/Format.h"
#include "core/Localization.h"
#include "core/UserDefaults.h"
#include "core/WorkQueue.h"
#include "platform/ClockChanges.h"
#include "platform/SleepWake.h"
#include "platform/Sounds.h"

namespace pebra {

namespace {

const QString kEndKey = QStringLiteral("timerEnd");
const QString kTotalKey = QStringLiteral("timerTotal");

// Seconds from `from` to `to`; a double holds any span QDateTime can give.
double secondsBetween(const QDateTime& from, const QDateTime& to) { return double(from.msecsTo(to)) / 1000.0; }

}  // namespace

QuickTimer::QuickTimer(QObject* parent) : QuickTimer(Environment{}, parent) {}

QuickTimer::QuickTimer(Environment env, QObject* parent) : QObject(parent), m_env(std::move(env)) {
  if (!m_env.queue) m_env.queue = &WorkQueue::main();
  // The face is derived from the end and `rang`, so a change of either is passed on, even when the
  // face stays the same, as when a minute is added.
  connect(this, &QuickTimer::endChanged, this, &QuickTimer::faceChanged);
  connect(this, &QuickTimer::rangChanged, this, &QuickTimer::faceChanged);
}

QString QuickTimer::face() const {
  if (m_end) return QStringLiteral("running");
  return m_rang ? QStringLiteral("done") : QStringLiteral("idle");
}

QString QuickTimer::rangText() const { return m_rang ? format(L(QStringLiteral("time.m")), {*m_rang}) : QString(); }

QuickTimer::~QuickTimer() = default;

QuickTimer& QuickTimer::shared() {
  static QuickTimer* timer = new QuickTimer;  // lives for the process
  return *timer;
}

QDateTime QuickTimer::now() const { return m_env.now ? m_env.now() : QDateTime::currentDateTimeUtc(); }

UserDefaults& QuickTimer::defaults() const { return m_env.defaults ? *m_env.defaults : UserDefaults::standard(); }

platform::Sounds& QuickTimer::sounds() const {
  return m_env.sounds ? *m_env.sounds : platform::SystemSounds::get();
}

void QuickTimer::setRang(const std::optional<int>& minutes) {
  if (minutes == m_rang) return;
  m_rang = minutes;
  emit rangChanged();
}

double QuickTimer::sane(double totalSeconds) {
  return std::isfinite(totalSeconds) && totalSeconds > 0 ? totalSeconds : 0;
}

int QuickTimer::reportedMinutes(double totalSeconds) {
  // 90 s is 1.5 minutes and reports 2; 20 s rounds to 0 and is raised to 1 below.
  const double minutes = std::round(sane(totalSeconds) / 60.0);  // halves away from zero
  return int(std::clamp(minutes, 1.0, double(INT_MAX)));
}

QString QuickTimer::text(double secondsLeft) {
  // Beyond any countdown a date can end (about 292 million years).
  constexpr double kLongest = 1e16;
  // NaN is caught first because clamping would let it through to the integer conversion. Rounding
  // up makes 59.2 s read 1:00, and 0:00 appears only when nothing is left.
  const double up = std::isnan(secondsLeft) ? 0 : std::ceil(std::clamp(secondsLeft, 0.0, kLongest));
  const qint64 s = qint64(up);
  const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
  if (s >= 3600) return QString::number(s / 3600) + u':' + two(s / 60 % 60) + u':' + two(s % 60);
  return QString::number(s / 60) + u':' + two(s % 60);
}

void QuickTimer::start(int minutes) {
  quiet();
  setRang(std::nullopt);
  const qint64 seconds = qint64(minutes) * 60;
  schedule(now().addSecs(seconds), double(seconds));
}

void QuickTimer::addMinute() {
  if (!m_end) {
    start(1);
    return;
  }
  const QDateTime t = now();
  // An end that has passed but is not yet finished is extended from now, so the added minute is a
  // full one. With 30 s left of 300, the end moves to 90 s away and the total to 360.
  schedule(std::max(t, *m_end).addSecs(60), m_total + 60);
}

void QuickTimer::stop() {
  m_timer.reset();
  m_armedFor.reset();
  if (m_end) {
    m_end.reset();
    emit endChanged();
  }
  if (m_total != 0) {
    m_total = 0;
    emit totalChanged();
  }
  defaults().remove(kEndKey);
  defaults().remove(kTotalKey);
}

void QuickTimer::quiet() {
  m_bell.reset();
  sounds().stop(QString::fromLatin1(kBell));
}

void QuickTimer::restore(const QDateTime& now) {
  const UserDefaults& d = defaults();
  if (d.type(kEndKey) == UserDefaults::Type::Date) {
    const QDateTime end = d.value(kEndKey).toDateTime();
    // A future end gives a negative span and passes. An end 10 minutes ago passes too, and wait()
    // then finishes it through the queue, so the bell still rings; one 15 minutes ago is dropped.
    if (end.isValid() && secondsBetween(end, now) < kRestoreWindow) {
      schedule(end, sane(d.doubleValue(kTotalKey)));
      return;
    }
  }
  stop();
}

void QuickTimer::schedule(const QDateTime& end, double totalSeconds) {
  m_timer.reset();
  if (totalSeconds != m_total) {
    m_total = totalSeconds;
    // The total goes out before the end, so a listener to endChanged already reads the matching
    // total.
    emit totalChanged();
  }
  if (end != m_end) {
    m_end = end;
    emit endChanged();
  }
  defaults().setValue(kEndKey, end);
  defaults().setValue(kTotalKey, totalSeconds);
  watchClock();
  wait();
}

void QuickTimer::watchClock() {
  // The connections are made once, at the first countdown, and stay for the object's life; the
  // handler does nothing while no end is set.
  if (m_watching) return;
  m_watching = true;
  // A wait on the monotonic clock stood still while the machine slept, and
  // no longer ends at the end once the clock is set.
  platform::SleepWake* sleep = m_env.sleep ? m_env.sleep : &platform::Sleep::get();
  platform::WallClock* clock = m_env.clock ? m_env.clock : &platform::ClockChanges::get();
  const auto again = [this] {
    if (m_end) wait();
  };
  connect(sleep, &platform::SleepWake::woke, this, again);
  connect(clock, &platform::WallClock::changed, this, again);
}

void QuickTimer::wait() {
  m_timer.reset();
  m_armedFor.reset();
  if (!m_end) return;
  const double left = secondsBetween(now(), *m_end);
  if (left <= 0) {
    // Through the queue, as the end wait would: the caller's state is whole
    // before the countdown finishes.
    m_armedFor = 0;
    m_timer = m_env.queue->after(0, [this] { finish(); });
    return;
  }
  // Whole milliseconds, rounded up, so that the wall clock has reached the
  // end when the wait runs out.
  const double delay = std::min(std::ceil(left * 1000) / 1000, kLongestWait);
  m_armedFor = delay;
  m_timer = m_env.queue->after(delay, [this] { wait(); });
}

void QuickTimer::finish() {
  // The minutes must be read before stop(), which sets the total to 0.
  const int minutes = reportedMinutes(m_total);
  stop();
  setRang(minutes);
  m_ringsLeft = kRings;
  ring();
  if (finished) finished(minutes);
}

void QuickTimer::ring() {
  // The twelfth ring also schedules a call; that one, about 19.2 s after the first ring, finds
  // none left and turns the bell off.
  if (m_ringsLeft <= 0) {
    quiet();
    return;
  }
  --m_ringsLeft;
  const QString bell = QString::fromLatin1(kBell);
  // Stopping first lets a bell that is still sounding start again from its beginning.
  sounds().stop(bell);
  sounds().play(bell);
  m_bell = m_env.queue->after(kRingInterval, [this] { ring(); });
}

}  // namespace pebra
