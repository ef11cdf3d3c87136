#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "home/DayCalendar.h"

namespace pebra {

// A month as weeks of seven cells, starting at the calendar's first weekday.
namespace monthGrid {

using Week = QList<std::optional<QDateTime>>;

// The month of `date` in the calendar: rows of exactly seven cells, each the
// start of one day of the month or a gap (before the first day, after the
// last, or a day the zone cannot place). Empty when the calendar cannot give
// the month.
QList<Week> weeks(const QDateTime& date, const DayCalendar& calendar);

}  // namespace monthGrid

// Where a moment stands in the working day between two whole hours.
struct DayProgress {
  enum class Phase { before, during, after };

  Phase phase = Phase::before;
  double fraction = 0;   // 0...1 of the window passed
  double remaining = 0;  // seconds: until the start (before), the end (during); 0 after

  // End hour 24 or more is the next midnight. An hour the zone cannot place
  // is that day's midnight. A window whose end is not after its start is
  // before until the start and after from then on.
  DayProgress(const QDateTime& now, int startHour, int endHour, const DayCalendar& calendar);

  // "45m" under an hour, "2h 5m" from one on, in the interface language; the
  // minutes rounded up.
  static QString text(double seconds);
};

}  // namespace pebra
