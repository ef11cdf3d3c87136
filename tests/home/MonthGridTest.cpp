/*
 * Checks two pieces of calendar arithmetic: laying a month out as weeks of seven optional cells,
 * and placing an instant within a daily window of hours. A grid is built from an instant and a
 * calendar, which supplies the zone and the locale's first weekday, and is then judged by its row
 * and cell counts or by single cells. The window tests compare phase, fraction and seconds left,
 * mostly around clock changes, where hours on the clock and elapsed time differ. The last test
 * covers the wording of the remaining time per language.
 */
#include <gtest/gtest.h>

#include "CalendarSupport.h"
#include "home/MonthGrid.h"

namespace pebra {
namespace {

using test::calendarIn;
using test::local;

// A grid reduced to three numbers: its weeks, the empty cells before the first day, and the cells
// that hold a day.
struct Shape {
  int rows, leading, present;
};

// Once a day has been seen, empty cells are counted nowhere, so trailing blanks and a skipped date
// inside the month don't inflate the leading count. The width check uses EXPECT because ASSERT
// can't be used in a function that returns a value.
Shape shapeOf(const QList<monthGrid::Week>& weeks) {
  Shape s{int(weeks.size()), 0, 0};
  bool started = false;
  for (const auto& week : weeks) {
    EXPECT_EQ(week.size(), 7);
    for (const auto& cell : week) {
      if (cell) {
        started = true;
        ++s.present;
      } else if (!started) {
        ++s.leading;
      }
    }
  }
  return s;
}

TEST(MonthGridTest, WeeksOfAMonth) {
  struct Case {
    QDate day;
    const char* locale;  // en_US weeks start on Sunday, en_GB and vi_VN on Monday
    // Rows follow from the other two: June 2024 starts on a Saturday, so en_US has 6 blanks and 6
    // + 30 = 36 cells, which need a sixth row, while en_GB has 5 and fills exactly 35.
    Shape shape;
  } cases[] = {
      {{2024, 9, 17}, "en_US", {5, 0, 30}},  // 30 days from a Sunday
      {{2024, 9, 1}, "en_GB", {6, 6, 30}},
      {{2024, 9, 30}, "vi_VN", {6, 6, 30}},
      {{2015, 2, 10}, "en_US", {4, 0, 28}},  // February from the first weekday
      {{2021, 2, 10}, "vi_VN", {4, 0, 28}},
      {{2024, 2, 10}, "en_US", {5, 4, 29}},
      {{2024, 3, 10}, "en_US", {6, 5, 31}},  // 31 days from the sixth column
      {{2024, 6, 10}, "en_US", {6, 6, 30}},  // 30 days from the seventh
      {{2024, 6, 10}, "en_GB", {5, 5, 30}},
  };
  for (const Case& c : cases) {
    const DayCalendar cal = calendarIn("Europe/Berlin", c.locale);
    // The day passed in varies between first, middle and last of a month, yet the grid must depend
    // on the month alone.
    const auto weeks = monthGrid::weeks(QDateTime(c.day, QTime(15, 0), cal.zone), cal);
    const Shape s = shapeOf(weeks);
    const std::string where = c.day.toString(Qt::ISODate).toStdString() + " " + c.locale;
    EXPECT_EQ(s.rows, c.shape.rows) << where;
    EXPECT_EQ(s.leading, c.shape.leading) << where;
    EXPECT_EQ(s.present, c.shape.present) << where;
    // Stops the test here, since the check below indexes the first week.
    ASSERT_FALSE(weeks.isEmpty()) << where;
    const QDate first(c.day.year(), c.day.month(), 1);
    // The column after the blanks must hold the start of the 1st in the calendar's zone, not the
    // 15:00 passed in. An empty optional compares unequal, so a missing day fails too.
    EXPECT_EQ(weeks[0][c.shape.leading], first.startOfDay(cal.zone)) << where;
  }
}

TEST(MonthGridTest, EveryDayKeepsItsColumn) {
  // Samoa skipped 30 December 2011: the day is a gap, the 31st stays a Saturday.
  const DayCalendar apia = calendarIn("Pacific/Apia");
  // The time zone data must know of the skipped day, or the gap below would have no cause.
  ASSERT_FALSE(QDate(2011, 12, 30).startOfDay(apia.zone).isValid());
  const auto weeks = monthGrid::weeks(local("Pacific/Apia", 2011, 12, 15, 12), apia);
  ASSERT_EQ(weeks.size(), 5);
  EXPECT_EQ(shapeOf(weeks).present, 30);
  // 1 December 2011 is a Thursday, column 4 of a Sunday week, so the 30th has index 4 + 29 = 33:
  // row 4, column 5.
  EXPECT_FALSE(weeks[4][5].has_value());
  ASSERT_TRUE(weeks[4][6].has_value());
  EXPECT_EQ(apia.dayOf(*weeks[4][6]), QDate(2011, 12, 31));
  // A day whose midnight a clock change skips starts at its first moment.
  const DayCalendar havana = calendarIn("America/Havana");
  const auto march = monthGrid::weeks(local("America/Havana", 2024, 3, 20, 12), havana);
  // The 1st is in column 5, so the 10th has index 5 + 9 = 14, which is row 2, column 0.
  const auto& tenth = march[2][0];  // March 2024 starts on a Friday
  ASSERT_TRUE(tenth.has_value());
  EXPECT_EQ(havana.dayOf(*tenth), QDate(2024, 3, 10));
  EXPECT_EQ(tenth->time(), QTime(1, 0));
}

TEST(MonthGridTest, NoMonthWithoutADate) {
  // A null date gives no weeks at all, not a grid of blanks.
  EXPECT_TRUE(monthGrid::weeks(QDateTime(), calendarIn("Europe/Berlin")).isEmpty());
}

TEST(DayProgressTest, WindowsOnOrdinaryAndClockChangeDays) {
  using P = DayProgress::Phase;
  struct Case {
    int start, end, h, mi, s;
    P phase;
    // A negative value means no exact check; the range check at the end of the loop still applies.
    // The start hour belongs to the window and the end hour doesn't: 09:00 is during, 18:00 is
    // after. A window of 22 to 6 doesn't wrap past midnight, so 23:00 is after it and 05:00 before
    // it.
    double fraction, remaining;
  } cases[] = {
      {9, 18, 8, 59, 30, P::before, 0, 30},    {9, 18, 8, 15, 0, P::before, 0, 2700},
      {9, 18, 9, 0, 0, P::during, 0, 32400},   {9, 18, 13, 30, 0, P::during, 0.5, 16200},
      {9, 18, 18, 0, 0, P::after, 1, 0},       {9, 18, 23, 0, 0, P::after, 1, 0},
      {9, 24, 23, 59, 0, P::during, -1, 60},   {22, 6, 10, 0, 0, P::before, 0, 12 * 3600},
      {22, 6, 23, 0, 0, P::after, 1, 0},       {22, 6, 5, 0, 0, P::before, 0, -1},
  };
  // The clock changes on these dates are over before 05:00, the earliest time among the cases, so
  // one set of expected seconds fits every day.
  const struct Day {
    const char* zone;
    QDate date;
  } days[] = {
      {"Europe/Berlin", {2024, 6, 12}},     {"Europe/Berlin", {2024, 3, 31}},     {"Europe/Berlin", {2024, 10, 27}},
      {"America/New_York", {2024, 3, 10}},  {"America/New_York", {2024, 11, 3}},
  };
  for (const Day& day : days) {
    const DayCalendar cal = calendarIn(day.zone);
    for (const Case& c : cases) {
      const QDateTime now(day.date, QTime(c.h, c.mi, c.s), cal.zone);
      const DayProgress p(now, c.start, c.end, cal);
      const std::string where = std::string(day.zone) + " " + now.toString(Qt::ISODate).toStdString() + " in " +
                                std::to_string(c.start) + "-" + std::to_string(c.end);
      EXPECT_EQ(p.phase, c.phase) << where;
      if (c.fraction >= 0) {
        EXPECT_DOUBLE_EQ(p.fraction, c.fraction) << where;
      }
      if (c.remaining >= 0) {
        EXPECT_DOUBLE_EQ(p.remaining, c.remaining) << where;
      }
      EXPECT_TRUE(p.fraction >= 0 && p.fraction <= 1 && p.remaining >= 0) << where;
    }
  }
}

TEST(DayProgressTest, HoursAClockChangeSkipsOrRepeats) {
  using P = DayProgress::Phase;
  const DayCalendar berlin = calendarIn("Europe/Berlin");
  // 02:00 does not exist on 31 March: the window opens at 03:00 CEST, half
  // an hour after 01:30 CET.
  const DayProgress spring(local("Europe/Berlin", 2024, 3, 31, 1, 30), 2, 4, berlin);
  EXPECT_EQ(spring.phase, P::before);
  EXPECT_DOUBLE_EQ(spring.remaining, 1800);
  // 02:00 comes twice on 27 October: the first opens the window, so the
  // second 02:30 is an hour and a half in, of a three-hour window to 04:00.
  const QDateTime second = QDateTime(QDate(2024, 10, 27), QTime(1, 30), QTimeZone::utc());  // 02:30 CET
  const DayProgress fall(second, 2, 4, berlin);
  EXPECT_EQ(fall.phase, P::during);
  EXPECT_DOUBLE_EQ(fall.fraction, 0.5);
  EXPECT_DOUBLE_EQ(fall.remaining, 5400);
  // The whole day is 23 hours long in spring and 25 in autumn.
  const DayProgress short0(local("Europe/Berlin", 2024, 3, 31, 12, 0), 0, 24, berlin);
  EXPECT_DOUBLE_EQ(short0.remaining, 12 * 3600);
  // Noon is 11 elapsed hours after midnight in spring, and 13 in autumn.
  EXPECT_DOUBLE_EQ(short0.fraction, 11.0 / 23);
  const DayProgress long0(local("Europe/Berlin", 2024, 10, 27, 12, 0), 0, 24, berlin);
  EXPECT_DOUBLE_EQ(long0.fraction, 13.0 / 25);
  // New York springs forward at 02:00 too.
  const DayProgress ny(local("America/New_York", 2024, 3, 10, 1, 0), 2, 9, calendarIn("America/New_York"));
  // From 01:00 EST to 03:00 EDT, when the window opens, is one elapsed hour.
  EXPECT_DOUBLE_EQ(ny.remaining, 3600);
}

TEST(DayProgressTest, RemainingTimeText) {
  // Seconds round up to whole minutes before the split into hours: 61 s gives 2 minutes, and 3599
  // s gives 60, shown as 1h 0m and not as 60m.
  struct Case {
    double seconds;
    const char* en;
    const char* vi;
  } cases[] = {
      {0, "0m", "0 phút"},        {30, "1m", "1 phút"},           {60, "1m", "1 phút"},
      {61, "2m", "2 phút"},       {2700, "45m", "45 phút"},       {3540, "59m", "59 phút"},
      {3599, "1h 0m", "1 giờ 0 phút"}, {3600, "1h 0m", "1 giờ 0 phút"}, {3640, "1h 1m", "1 giờ 1 phút"},
      {7500, "2h 5m", "2 giờ 5 phút"}, {32400, "9h 0m", "9 giờ 0 phút"},
  };
  for (const Case& c : cases) {
    {
      // The inner scope destroys this object before the Vietnamese one is made, so the two
      // languages never overlap.
      test::Lang en("en");
      EXPECT_EQ(DayProgress::text(c.seconds), QString::fromUtf8(c.en)) << c.seconds;
    }
    test::Lang vi("vi");
    EXPECT_EQ(DayProgress::text(c.seconds), QString::fromUtf8(c.vi)) << c.seconds;
  }
  test::Lang zh("zh");
  EXPECT_EQ(DayProgress::text(7500), QString::fromUtf8("2小时5分"));
}

}  // namespace
}  // namespace pebra
