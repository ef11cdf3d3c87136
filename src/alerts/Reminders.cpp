/*
 * Feeds the reminder clock with the idle time, the settings and the glass count at each timer
 * tick, and turns the kind it returns into an alert for the show callback. Answers work through
 * the same clock: they move its timestamps, so that later ticks measure from a shifted start.
 * Turning the timer on or off replaces the clock, so no interval carries over.
 */
#include "alerts/Reminders.h"

#include "core/Format.h"
#include "core/Localization.h"
#include "platform/IdleTime.h"
#include "settings/AppSettings.h"

namespace pebra {

namespace {
NotchAlert::ReminderKind alertKind(ReminderClock::Kind kind) {
  switch (kind) {
    case ReminderClock::Kind::stand: return NotchAlert::ReminderKind::stand;
    case ReminderClock::Kind::water: return NotchAlert::ReminderKind::water;
    case ReminderClock::Kind::sleep: return NotchAlert::ReminderKind::sleep;
  }
  return NotchAlert::ReminderKind::stand;
}
}  // namespace

Reminders::Reminders(AppSettings& settings, std::function<void(const NotchAlert&)> show,
                     std::function<bool()> canShow, platform::IdleTime* idle, std::function<QDateTime()> now,
                     QObject* parent)
    : QObject(parent),
      m_settings(settings),
      m_show(std::move(show)),
      m_canShow(std::move(canShow)),
      m_idle(idle ? idle : &platform::Idle::get()),
      m_now(now ? std::move(now) : [] { return QDateTime::currentDateTime(); }) {
  m_timer.setInterval(tickMs);
  // A quarter-minute of slack lets the system bundle the wake-up.
  m_timer.setTimerType(Qt::VeryCoarseTimer);
  connect(&m_timer, &QTimer::timeout, this, &Reminders::tick);
}

bool Reminders::wanted(const AppSettings& s) {
  return s.remindStand() > 0 || s.remindWater() > 0 || s.remindSleep() >= 0;
}

void Reminders::update(bool on) {
  if (m_timer.isActive() == on) return;
  m_timer.stop();
  m_clock = ReminderClock{};
  if (on) m_timer.start();
}

ReminderClock::Plan Reminders::plan() const {
  ReminderClock::Plan p;
  p.stand = m_settings.remindStand();
  p.water = m_settings.remindWater();
  p.sleep = m_settings.remindSleep();
  p.dayStart = m_settings.dayStart();
  p.dayEnd = m_settings.dayEnd();
  p.waterGoal = m_settings.waterGoal();
  return p;
}

void Reminders::tick() {
  // The clock is not ticked while alerts can't show. If that lasts over five minutes, its next
  // tick sees the gap and starts a new stretch of use.
  if (m_canShow && !m_canShow()) return;
  const double idle = m_idle->secondsSinceInput();
  const QDateTime now = m_now();
  // Must precede glassCount(), so that the first tick after midnight doesn't count yesterday's
  // glasses.
  if (m_water.refresh) m_water.refresh(now);
  const ReminderClock::Plan p = plan();
  // The zone comes from now itself, so an injected clock also decides the local hour.
  const std::optional<ReminderClock::Kind> kind = m_clock.tick(now, idle, glassCount(), p, now.timeZone());
  if (!kind) return;
  if (m_show) m_show(alert(*kind, p, glassCount()));
}

void Reminders::answer(ReminderClock::Kind kind, bool done) {
  const QDateTime now = m_now();
  const ReminderClock::Plan p = plan();
  switch (kind) {
    case ReminderClock::Kind::stand:
      // The clock fires p.stand minutes after busySince, so all but 10 of them are taken as
      // already spent. With stand 50 the start becomes 40 minutes ago; with stand 5 it lies 5
      // minutes ahead, which again makes 10.
      m_clock.busySince = done ? now : now.addSecs(qint64(10 - p.stand) * 60);
      break;
    case ReminderClock::Kind::water:
      if (done) {
        m_clock.lastWater = now;
        if (m_water.add) m_water.add(1, now);
      } else {
        m_clock.lastWater = now.addSecs(qint64(10 - p.water) * 60);
      }
      break;
    case ReminderClock::Kind::sleep:
      // Bedtime repeats 1200 seconds after lastSleep. Done moves that to 15600 seconds from now,
      // past the 240-minute window; otherwise 600 seconds remain.
      m_clock.lastSleep = done ? now.addSecs(14400) : now.addSecs(-600);
      break;
  }
}

NotchAlert Reminders::alert(ReminderClock::Kind kind, const ReminderClock::Plan& plan, int glasses) {
  switch (kind) {
    case ReminderClock::Kind::stand:
      return NotchAlert::make(QStringLiteral("figure.walk"), L(QStringLiteral("remind.stand.text")),
                              format(L(QStringLiteral("time.m")), {plan.stand}), NotchAlert::Tint::green,
                              alertKind(kind));
    case ReminderClock::Kind::water:
      return NotchAlert::make(QStringLiteral("drop.fill"), L(QStringLiteral("remind.water.text")),
                              QString::number(glasses) + QLatin1Char('/') + QString::number(plan.waterGoal),
                              NotchAlert::Tint::blue, alertKind(kind));
    case ReminderClock::Kind::sleep: {
      // Bedtime 1385 shows as 23:05 and 65 as 1:05.
      const int hour = plan.sleep / 60;
      const int minute = plan.sleep % 60;
      return NotchAlert::make(QStringLiteral("moon.zzz.fill"), L(QStringLiteral("remind.sleep.text")),
                              QString::number(hour) + QLatin1Char(':') +
                                  QString::number(minute).rightJustified(2, QLatin1Char('0')),
                              NotchAlert::Tint::orange, alertKind(kind));
    }
  }
  return {};
}

}  // namespace pebra
