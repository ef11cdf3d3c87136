#pragma once

#include <QDateTime>
#include <QTimeZone>
#include <cstdint>

namespace pebra {

// A day of the lunisolar calendar of Vietnam and China, worked out
// astronomically (new moons and the sun's 30-degree longitude sectors at local
// midnight) for a zone given in hours east of Greenwich: 7 for Vietnam, 8 for
// China. The zone decides on which day a new moon or a solar term counts.
// Every call computes from scratch; any thread.
struct LunarDate {
  std::int64_t day = 1;    // 1...30
  std::int64_t month = 1;  // 1...12
  std::int64_t year = 0;   // the Gregorian year in which this lunar year began
  bool leap = false;       // the month repeats the number of the one before it
  std::int64_t julianDay = 0;  // of the Gregorian day it was made from

  // The Julian day number of a day of the proleptic Gregorian calendar.
  static std::int64_t number(std::int64_t day, std::int64_t month, std::int64_t year);

  // The lunar date of the day `number`, which lies in Gregorian year
  // `solarYear`.
  LunarDate(std::int64_t number, std::int64_t solarYear, double zone);
  // The lunar date of the calendar day of `moment` in `calendarZone`.
  LunarDate(const QDateTime& moment, double zone, const QTimeZone& calendarZone);

  // Days from the calendar day of `moment` in `calendarZone` to the next
  // lunar New Year's day; 0 on that day itself.
  static std::int64_t daysToNewYear(const QDateTime& moment, double zone, const QTimeZone& calendarZone);

  // The zone of the lunar calendar for the interface language: 8 for
  // Chinese, 7 otherwise.
  static double zoneFor(bool chinese) { return chinese ? 8.0 : 7.0; }

  bool operator==(const LunarDate&) const = default;

 private:
  static std::int64_t newMoon(std::int64_t k, double zone);
  static std::int64_t sunArc(std::int64_t day, double zone);
  static std::int64_t month11(std::int64_t year, double zone);
  static std::int64_t leapOffset(std::int64_t a11, double zone);
};

}  // namespace pebra
