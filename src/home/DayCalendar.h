#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <optional>

#include "core/Localization.h"

namespace pebra {

// The calendar the home widgets count days with: the Gregorian calendar in a
// time zone, with a locale for the first weekday, the weekend and the names.
struct DayCalendar {
  QTimeZone zone = QTimeZone::systemTimeZone();
  QLocale locale;

  // The user's: the system's zone and locale.
  static DayCalendar current() { return {}; }
  // The locale of an interface language: "en_US", "vi_VN", or simplified
  // Chinese.
  static QLocale localeOf(AppLang lang);

  // 1 = Sunday ... 7 = Saturday.
  static int weekday(const QDate& date) { return date.dayOfWeek() % 7 + 1; }
  // The locale's first day of the week, 1 = Sunday ... 7 = Saturday.
  int firstWeekday() const { return int(locale.firstDayOfWeek()) % 7 + 1; }
  // A day the locale does not count among its working days.
  bool isWeekend(const QDate& date) const;

  QDate dayOf(const QDateTime& moment) const { return moment.toTimeZone(zone).date(); }
  // The first moment of a day (later than midnight when midnight is
  // skipped); invalid when the zone cannot place the day.
  QDateTime startOfDay(const QDate& date) const { return date.startOfDay(zone); }
  // The moment a day's clock shows hour:00:00. An hour a clock change skips
  // gives the next time that exists, an hour it repeats its first
  // occurrence; none when the zone cannot tell.
  std::optional<QDateTime> at(const QDate& date, int hour) const;
};

}  // namespace pebra
