#include "alerts/ReminderClock.h"

namespace pebra {

namespace {

constexpr auto kKindNames = std::to_array<EnumName<ReminderClock::Kind>>({
    {ReminderClock::Kind::stand, "stand"},
    {ReminderClock::Kind::water, "water"},
    {ReminderClock::Kind::sleep, "sleep"},
});
static_assert(enumName::covers(kKindNames, ReminderClock::Kind::sleep));
constexpr auto kKindRaw = enumName::raws(kKindNames);

}  // namespace

EnumNameList enumNames(ReminderClock::Kind) { return kKindRaw; }

namespace {
qint64 secondsBetween(const QDateTime& from, const QDateTime& to) { return from.secsTo(to); }
}  // namespace

std::optional<ReminderClock::Kind> ReminderClock::tick(const QDateTime& now, double idle, int count,
                                                       const Plan& plan, const QTimeZone& zone) {
  // A pause of five minutes, or five minutes without ticks, ends the stretch.
  if (idle >= 300 || (lastTick && secondsBetween(*lastTick, now) > 300)) busySince.reset();
  lastTick = now;

  // A glass drunk (however logged) restarts the water interval; so does the
  // first tick.
  if (!glasses || *glasses < count) lastWater = now;
  glasses = count;

  if (idle >= 300) return std::nullopt;
  if (!busySince) busySince = now;
  if (idle >= 60) return std::nullopt;

  const QTime local = now.toTimeZone(zone).time();
  const int hour = local.isValid() ? local.hour() : 0;
  const int m = hour * 60 + (local.isValid() ? local.minute() : 0);

  // Bedtime: within the 240 minutes from bedtime, across midnight, every
  // 20 minutes.
  if (plan.sleep >= 0 && ((m - plan.sleep) % 1440 + 1440) % 1440 <= 239) {
    if (!lastSleep || secondsBetween(*lastSleep, now) >= 1200) {
      lastSleep = now;
      return Kind::sleep;
    }
  }

  if (plan.stand > 0 && (!busySince || secondsBetween(*busySince, now) >= qint64(plan.stand) * 60)) {
    busySince = now;
    return Kind::stand;
  }

  // An inverted window (end before start) holds no hour.
  if (plan.water > 0 && count < plan.waterGoal && plan.dayStart <= hour && hour < plan.dayEnd) {
    if (!lastWater || secondsBetween(*lastWater, now) >= qint64(plan.water) * 60) {
      lastWater = now;
      return Kind::water;
    }
  }
  return std::nullopt;
}

}  // namespace pebra
