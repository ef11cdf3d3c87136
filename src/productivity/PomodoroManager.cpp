/*
 * Runs a countdown as a small state machine over mode, remaining seconds, running and finished.
 * Public actions combine the private setters, which emit only on a real change, with stopTimer()
 * and reload(). While running, the timer queues tick(), which takes off one second and calls
 * finish() at zero. Actions that change the mode or its length must do so before reload(), which
 * reads both.
 */
#include "productivity/PomodoroManager.h"

#include <QTimer>
#include <algorithm>

#include "platform/Sounds.h"
#include "settings/AppSettings.h"

namespace pebra {

namespace {
constexpr int kTickMs = 1000;
}  // namespace

PomodoroManager::PomodoroManager(QObject* parent) : QObject(parent), m_settings(AppSettings::shared()) { init(); }

PomodoroManager::PomodoroManager(AppSettings& settings, platform::Sounds& sounds, QObject* parent)
    : QObject(parent), m_settings(settings), m_sounds(&sounds) {
  init();
}

void PomodoroManager::init() {
  m_remaining = baseMinutes(PomodoroMode::focus) * 60;
  // The lengths in the settings move the elapsed share of the phase.
  connect(&m_settings, &AppSettings::pomodoroMinutesChanged, this, &PomodoroManager::fractionChanged);
}

// Defined here because the header only forward-declares QTimer, and destroying the unique_ptr
// needs the full type.
PomodoroManager::~PomodoroManager() = default;

QString PomodoroManager::modeRaw() const { return enumName::rawValue(m_mode); }

int PomodoroManager::baseMinutes(PomodoroMode mode) const {
  if (mode == PomodoroMode::custom) return m_customMinutes;
  const auto stored = m_settings.pomodoroMinutes().constFind(enumName::rawValue(mode));
  if (stored != m_settings.pomodoroMinutes().constEnd()) return *stored;
  return pomodoroMode::builtInMinutes(mode).value_or(0);
}

int PomodoroManager::baseMinutes(const QString& mode) const {
  const auto m = enumName::fromRaw<PomodoroMode>(mode);
  return m ? baseMinutes(*m) : 0;
}

QString PomodoroManager::timeString() const {
  const int minutes = m_remaining / 60;
  const int seconds = m_remaining % 60;
  return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds, 2, 10, QLatin1Char('0'));
}

double PomodoroManager::fraction() const {
  const int total = baseMinutes(m_mode) * 60;
  if (total <= 0) return 0;
  // With 1500 s in total and 1125 left this is 0.25. If the length is cut to 10 minutes while 900
  // s remain, it is -0.5.
  return double(total - m_remaining) / total;
}

void PomodoroManager::select(PomodoroMode mode) {
  setFinished(false);
  stopTimer();
  setMode(mode);
  reload();
}

void PomodoroManager::select(const QString& mode) {
  if (const auto m = enumName::fromRaw<PomodoroMode>(mode)) select(*m);
}

void PomodoroManager::start() {
  if (m_running) return;
  setFinished(false);
  // A phase that ran out starts again at full length; a paused one goes on from where it stopped.
  if (m_remaining == 0) reload();
  setRunning(true);
  m_timer = std::make_unique<QTimer>();
  m_timer->setInterval(kTickMs);
  m_timer->setTimerType(Qt::PreciseTimer);
  // Each firing queues one tick; a queued call dies with the model.
  connect(m_timer.get(), &QTimer::timeout, this, [this] {
    // Queueing also keeps finish() from destroying the timer inside that timer's own timeout
    // signal.
    QMetaObject::invokeMethod(this, &PomodoroManager::tick, Qt::QueuedConnection);
  });
  m_timer->start();
}

void PomodoroManager::pause() { stopTimer(); }

void PomodoroManager::tick() {
  // A tick may still be queued when the timer is stopped; it must not take a second off a paused
  // phase.
  if (!m_running) return;
  if (m_remaining > 0) setRemaining(m_remaining - 1);
  // Checked after the decrement, so the phase ends in the same tick that reaches zero.
  if (m_remaining <= 0) finish();
}

void PomodoroManager::finish() {
  stopTimer();
  setFinished(true);
  // A counter differs after each finish, so a listener can tell one finish from the next.
  ++m_finishSignal;
  emit finishSignalChanged();
  if (m_settings.pomodoroSound()) (m_sounds ? *m_sounds : platform::SystemSounds::get()).play(QStringLiteral("Glass"));
}

void PomodoroManager::dismissFinished() {
  if (!m_finished) return;
  setFinished(false);
  reload();
}

void PomodoroManager::reset() {
  setFinished(false);
  stopTimer();
  reload();
}

void PomodoroManager::restartCurrent() {
  // Stopping comes first because start() returns at once while running.
  stopTimer();
  reload();
  start();
}

void PomodoroManager::skip() {
  static constexpr PomodoroMode cycle[] = {PomodoroMode::focus, PomodoroMode::shortBreak, PomodoroMode::longBreak};
  const auto at = std::find(std::begin(cycle), std::end(cycle), m_mode);
  // Custom is not in the cycle and counts as focus. From longBreak, (2 + 1) % 3 leads back to
  // focus.
  const int position = at == std::end(cycle) ? 0 : int(at - std::begin(cycle));
  select(cycle[(position + 1) % 3]);
}

void PomodoroManager::setCustomMinutes(int minutes) {
  setCustom(minutes);
  // In another mode the new length is only remembered and the current phase goes on undisturbed.
  if (m_mode != PomodoroMode::custom) return;
  setFinished(false);
  stopTimer();
  reload();
}

void PomodoroManager::dragCustomMinutes(int minutes) {
  setFinished(false);
  setCustom(minutes);
  stopTimer();
  setMode(PomodoroMode::custom);
  // Runs after the length and mode are set: a drag to 200 is clamped to 120, giving 7200 s.
  reload();
}

void PomodoroManager::lengthChanged(PomodoroMode mode, int oldMinutes) {
  // The old length shows whether the phase is untouched: after a change from 25 to 30 minutes,
  // 1500 s left becomes 1800, while 1499 stays.
  if (mode != m_mode || m_running || m_finished || m_remaining != oldMinutes * 60) return;
  reload();
}

void PomodoroManager::lengthChanged(const QString& mode, int oldMinutes) {
  if (const auto m = enumName::fromRaw<PomodoroMode>(mode)) lengthChanged(*m, oldMinutes);
}

void PomodoroManager::stopTimer() {
  // The timer goes before the signal, so listeners to runningChanged already see hasTimer() false.
  m_timer.reset();
  setRunning(false);
}

void PomodoroManager::reload() { setRemaining(baseMinutes(m_mode) * 60); }

void PomodoroManager::setMode(PomodoroMode mode) {
  if (mode == m_mode) return;
  m_mode = mode;
  emit modeChanged();
  // Needed even though reload() usually follows: going from a 25-minute focus with 300 s left to a
  // 5-minute break keeps remaining at 300, so setRemaining() emits nothing while the fraction
  // drops from 0.8 to 0.
  emit fractionChanged();
}

void PomodoroManager::setRemaining(int seconds) {
  seconds = std::max(seconds, 0);
  if (seconds == m_remaining) return;
  m_remaining = seconds;
  emit remainingChanged();
  emit fractionChanged();
}

void PomodoroManager::setRunning(bool running) {
  if (running == m_running) return;
  m_running = running;
  emit runningChanged();
}

void PomodoroManager::setFinished(bool finished) {
  if (finished == m_finished) return;
  m_finished = finished;
  emit finishedChanged();
}

void PomodoroManager::setCustom(int minutes) {
  minutes = std::clamp(minutes, kMinMinutes, kMaxMinutes);
  if (minutes == m_customMinutes) return;
  m_customMinutes = minutes;
  emit customMinutesChanged();
  // The custom length is the total behind fraction() only while custom is the current mode.
  if (m_mode == PomodoroMode::custom) emit fractionChanged();
}

}  // namespace pebra
