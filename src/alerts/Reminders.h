#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>

#include "alerts/NotchAlert.h"
#include "alerts/ReminderClock.h"

namespace pebra {

class AppSettings;

namespace platform {
class IdleTime;
}

// The stand, water and bedtime reminders: a one-minute tick that asks the
// reminder clock what is due and shows the alert, and the user's answers.
class Reminders : public QObject {
  Q_OBJECT

 public:
  // Today's glass count (the water log).
  struct Water {
    std::function<void(const QDateTime&)> refresh;  // starts a new day at 0
    std::function<int()> count;
    std::function<void(int, const QDateTime&)> add;
  };

  // show gets each due alert; canShow is false while the panel is open.
  // idle defaults to the process's idle source, now to the wall clock.
  Reminders(AppSettings& settings, std::function<void(const NotchAlert&)> show, std::function<bool()> canShow,
            platform::IdleTime* idle = nullptr, std::function<QDateTime()> now = {}, QObject* parent = nullptr);

  void setWater(Water water) { m_water = std::move(water); }

  // Whether the settings ask for any reminder: stand > 0, water > 0 or
  // bedtime >= 0.
  static bool wanted(const AppSettings& settings);

  // Starts (one tick a minute) or stops the reminders; each change of state
  // starts from an empty clock. Nothing when already in that state.
  void update(bool on);
  bool isOn() const { return m_timer.isActive(); }

  // Applies the answer to a reminder alert: done, or again in 10 minutes.
  void answer(ReminderClock::Kind kind, bool done);

  // The alert of a due reminder.
  static NotchAlert alert(ReminderClock::Kind kind, const ReminderClock::Plan& plan, int glasses);

  ReminderClock::Plan plan() const;
  const ReminderClock& clock() const { return m_clock; }

  // One check, as the timer runs it.
  void tick();

  static constexpr int tickMs = 60000;

 private:
  int glassCount() const { return m_water.count ? m_water.count() : 0; }

  AppSettings& m_settings;
  std::function<void(const NotchAlert&)> m_show;
  std::function<bool()> m_canShow;
  platform::IdleTime* m_idle;
  std::function<QDateTime()> m_now;
  Water m_water;
  ReminderClock m_clock;
  QTimer m_timer;
};

}  // namespace pebra
