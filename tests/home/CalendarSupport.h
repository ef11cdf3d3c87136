/*
 * Gives calendar tests a scoped interface language and short builders for zoned times and
 * calendars, so a case states its own zone and locale instead of taking the machine's.
 */
#pragma once

#include <QDateTime>
#include <QTimeZone>

#include "core/UserDefaults.h"
#include "home/DayCalendar.h"

namespace pebra::test {

// The interface language for one scope.
struct Lang {
  explicit Lang(const char* code) { UserDefaults::standard().setValue("pebra.lang", QString::fromLatin1(code)); }
  // The key is removed, not set back to an earlier value, so scopes must not nest.
  ~Lang() { UserDefaults::standard().remove("pebra.lang"); }
};

inline QDateTime local(const char* zone, int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone(zone));
}

inline DayCalendar calendarIn(const char* zone, const char* locale = "en_US") {
  return DayCalendar{QTimeZone(zone), QLocale(QString::fromLatin1(locale))};
}

}  // namespace pebra::test
