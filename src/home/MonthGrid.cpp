/*
 * Lays out a month as rows of seven optional day starts, and places a moment within a window of
 * working hours. Both take day boundaries from the calendar, so its zone decides which day a
 * moment belongs to.
 */
#include "home/MonthGrid.h"

#include <cmath>

#include "core/Format.h"

namespace pebra {

QList<monthGrid::Week> monthGrid::weeks(const QDateTime& date, const DayCalendar& calendar) {
  const QDate day = date.isValid() ? calendar.dayOf(date) : QDate();
  if (!day.isValid()) return {};
  const QDate first(day.year(), day.month(), 1);
  if (!calendar.startOfDay(first).isValid()) return {};
  const int days = first.daysInMonth();
  if (days <= 0) return {};
  // Adding 7 keeps the result in 0...6: weekday 1 with a first weekday of 2 gives 6 leading gaps.
  const int gaps = (DayCalendar::weekday(first) - calendar.firstWeekday() + 7) % 7;
  Week cells(gaps);
  for (int d = 1; d <= days; ++d) {
    const QDateTime start = calendar.startOfDay(first.addDays(d - 1));
    // A day without a valid start still takes its cell, so the days after it stay in their weekday
    // columns.
    cells.append(start.isValid() ? std::optional(start) : std::nullopt);
  }
  while (cells.size() % 7 != 0) cells.append(std::nullopt);
  QList<Week> rows;
  for (qsizetype i = 0; i < cells.size(); i += 7) rows.append(cells.mid(i, 7));
  return rows;
}

DayProgress::DayProgress(const QDateTime& now, int startHour, int endHour, const DayCalendar& calendar) {
  const QDate day = calendar.dayOf(now);
  const QDateTime midnight = calendar.startOfDay(day);
  const QDateTime start = calendar.at(day, startHour).value_or(midnight);
  QDateTime end;
  if (endHour <= 23) {
    end = calendar.at(day, endHour).value_or(midnight);
  } else {
    end = calendar.startOfDay(day.addDays(1));
    if (!end.isValid()) end = midnight;
  }
  const auto seconds = [](const QDateTime& from, const QDateTime& to) {
    return double(to.toMSecsSinceEpoch() - from.toMSecsSinceEpoch()) / 1000;
  };
  // Testing the start and then the end leaves the last branch only when start <= now < end, so its
  // division is never by zero. From 9 to 18 at noon on an ordinary day, fraction is 3/9 and
  // remaining 21600.
  if (now < start) {
    phase = Phase::before;
    fraction = 0;
    remaining = seconds(now, start);
  } else if (now >= end) {
    phase = Phase::after;
    fraction = 1;
    remaining = 0;
  } else {
    phase = Phase::during;
    fraction = seconds(start, now) / seconds(start, end);
    remaining = seconds(now, end);
  }
}

QString DayProgress::text(double seconds) {
  // Rounding up comes before the split into hours: 3601 s becomes 61 minutes, shown as 1 hour and
  // 1 minute.
  const auto minutes = qint64(std::ceil(seconds / 60));
  if (minutes < 60) return format(L(QStringLiteral("time.m")), {qint64(minutes)});
  return format(L(QStringLiteral("time.hm")), {minutes / 60, minutes % 60});
}

}  // namespace pebra
