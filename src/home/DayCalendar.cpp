#include "home/DayCalendar.h"

#include <algorithm>

namespace pebra {

QLocale DayCalendar::localeOf(AppLang lang) {
  switch (lang) {
    case AppLang::Vietnamese:
      return QLocale(QLocale::Vietnamese, QLocale::Vietnam);
    case AppLang::Chinese:
      return QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::AnyTerritory);
    case AppLang::English:
      break;
  }
  return QLocale(QLocale::English, QLocale::UnitedStates);
}

bool DayCalendar::isWeekend(const QDate& date) const {
  return !locale.weekdays().contains(Qt::DayOfWeek(date.dayOfWeek()));
}

std::optional<QDateTime> DayCalendar::at(const QDate& date, int hour) const {
  if (!date.isValid() || !zone.isValid() || hour < 0 || hour > 23) return std::nullopt;
  constexpr qint64 kDayMs = 86'400'000;
  // The wall time read as if it were UTC; a moment shows it when the zone's
  // offset there moves UTC onto it.
  const qint64 wall = QDateTime(date, QTime(hour, 0), QTimeZone::utc()).toMSecsSinceEpoch();
  auto offsetAt = [&](qint64 utcMs) {
    return qint64(zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utcMs, QTimeZone::utc()))) * 1000;
  };
  std::optional<qint64> first;
  for (const qint64 probe : {wall - kDayMs, wall, wall + kDayMs}) {
    const qint64 candidate = wall - offsetAt(probe);
    if (offsetAt(candidate) + candidate != wall) continue;
    first = first ? std::min(*first, candidate) : candidate;
  }
  if (first) return QDateTime::fromMSecsSinceEpoch(*first, zone);
  // Skipped: the clock jumps over it at a transition, the first moment after.
  const qint64 before = wall - offsetAt(wall - kDayMs);
  const QTimeZone::OffsetData jump =
      zone.nextTransition(QDateTime::fromMSecsSinceEpoch(before - kDayMs, QTimeZone::utc()));
  if (!jump.atUtc.isValid() || jump.atUtc.toMSecsSinceEpoch() > before) return std::nullopt;
  return jump.atUtc.toTimeZone(zone);
}

}  // namespace pebra
