#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <optional>

#include "core/EnumNames.h"

namespace pebra {

// The decision state of the wellness reminders: which one is due at a given
// moment, from the time, the idle time and today's glass count. A plain
// value, so any clock, idle source and time zone can drive it.
struct ReminderClock {
  enum class Kind { stand, water, sleep };

  // The reminder settings, read afresh at every use.
  struct Plan {
    int stand = 0;       // minutes of uninterrupted use; <= 0 is off
    int water = 0;       // minutes between water reminders; <= 0 is off
    int sleep = -1;      // bedtime as minute of the day; negative is off
    int dayStart = 0;    // first hour of the water window
    int dayEnd = 24;     // hour the water window ends (exclusive)
    int waterGoal = 8;   // glasses per day
  };

  std::optional<QDateTime> busySince;  // start of the current stretch of use
  std::optional<QDateTime> lastTick;   // the previous tick
  std::optional<QDateTime> lastWater;  // last water reminder or glass drunk
  std::optional<QDateTime> lastSleep;  // last bedtime reminder (or shifted answer)
  std::optional<int> glasses;          // glass count seen at the previous tick

  // One check, meant to run once a minute. idle is in seconds; the hour and
  // minute of now are taken in zone. Returns the reminder due, if any, and
  // updates the state.
  std::optional<Kind> tick(const QDateTime& now, double idle, int glasses, const Plan& plan,
                           const QTimeZone& zone = QTimeZone::systemTimeZone());
};

// "stand", "water", "sleep".
EnumNameList enumNames(ReminderClock::Kind);

}  // namespace pebra
