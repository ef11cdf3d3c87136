#include <gtest/gtest.h>

#include <QTimeZone>

#include "home/LunarDate.h"

namespace pebra {
namespace {

LunarDate at(int y, int m, int d, double zone) { return LunarDate(LunarDate::number(d, m, y), y, zone); }

QDateTime noon(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(12, 0), QTimeZone::utc()); }

TEST(LunarDateTest, JulianDayNumbers) {
  EXPECT_EQ(LunarDate::number(1, 1, 1900), 2415021);
  EXPECT_EQ(LunarDate::number(1, 1, 2000), 2451545);
  EXPECT_EQ(LunarDate::number(10, 2, 2024), 2460351);
  // Proleptic Gregorian throughout: no switch to the Julian calendar.
  EXPECT_EQ(LunarDate::number(15, 10, 1582) - LunarDate::number(4, 10, 1582), 11);
  EXPECT_EQ(LunarDate::number(1, 3, 2024) - LunarDate::number(28, 2, 2024), 2);
  EXPECT_EQ(LunarDate::number(1, 3, 1900) - LunarDate::number(28, 2, 1900), 1);
}

TEST(LunarDateTest, KnownDays) {
  struct Case {
    int y, m, d;
    double zone;
    std::int64_t day, month, year;
    bool leap;
  } cases[] = {
      {1900, 1, 1, 7, 1, 12, 1899, false},  {1900, 1, 1, 8, 1, 12, 1899, false},
      {2000, 1, 1, 7, 25, 11, 1999, false}, {2000, 1, 1, 8, 25, 11, 1999, false},
      {2024, 2, 10, 7, 1, 1, 2024, false},  {2024, 2, 10, 8, 1, 1, 2024, false},
      {2024, 2, 9, 7, 30, 12, 2023, false}, {2024, 2, 9, 8, 30, 12, 2023, false},
      {2007, 2, 17, 7, 1, 1, 2007, false},  {2007, 2, 17, 8, 30, 12, 2006, false},
      {2007, 2, 18, 8, 1, 1, 2007, false},  {1985, 1, 21, 7, 1, 1, 1985, false},
      {1985, 1, 21, 8, 1, 12, 1984, false}, {1985, 2, 20, 8, 1, 1, 1985, false},
      {2023, 3, 22, 7, 1, 2, 2023, true},   {2023, 3, 22, 8, 1, 2, 2023, true},
      {2023, 3, 21, 7, 30, 2, 2023, false}, {2023, 4, 21, 7, 2, 3, 2023, false},
      {2023, 4, 21, 8, 2, 3, 2023, false},  {2024, 12, 31, 7, 1, 12, 2024, false},
      {2024, 12, 31, 8, 1, 12, 2024, false}, {2024, 9, 17, 7, 15, 8, 2024, false},
      // 1900 repeats its month 8: the lunation index of the month 11 before
      // it, in December 1899, is negative.
      {1900, 8, 25, 7, 1, 8, 1900, false},   {1900, 9, 24, 7, 1, 8, 1900, true},
      {1900, 10, 23, 7, 1, 9, 1900, false},
      // A true new moon a day after the mean one: the month began one
      // lunation before the estimate, so the day is 30, not 0.
      {2009, 3, 26, 8, 30, 2, 2009, false},  {2054, 5, 7, 7, 30, 3, 2054, false},
      {1947, 3, 22, 8, 30, 2, 1947, false},
  };
  for (const Case& c : cases) {
    const LunarDate l = at(c.y, c.m, c.d, c.zone);
    const std::string where = QDate(c.y, c.m, c.d).toString(Qt::ISODate).toStdString() + " at " + std::to_string(c.zone);
    EXPECT_EQ(l.day, c.day) << where;
    EXPECT_EQ(l.month, c.month) << where;
    EXPECT_EQ(l.year, c.year) << where;
    EXPECT_EQ(l.leap, c.leap) << where;
    EXPECT_EQ(l.julianDay, LunarDate::number(c.d, c.m, c.y)) << where;
  }
}

TEST(LunarDateTest, DaysToNewYear) {
  struct Case {
    int y, m, d;
    double zone;
    std::int64_t left;
  } cases[] = {
      {2000, 1, 1, 7, 35}, {2024, 2, 10, 7, 0}, {2024, 2, 10, 8, 0}, {2024, 2, 9, 7, 1},
      {2007, 2, 17, 7, 0}, {2007, 2, 17, 8, 1}, {2007, 2, 18, 7, 354}, {1985, 1, 21, 7, 0},
      {1985, 1, 21, 8, 30}, {2024, 12, 31, 7, 29}, {2024, 12, 31, 8, 29},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LunarDate::daysToNewYear(noon(c.y, c.m, c.d), c.zone, QTimeZone::utc()), c.left)
        << QDate(c.y, c.m, c.d).toString(Qt::ISODate).toStdString() << " at " << c.zone;
}

TEST(LunarDateTest, NewYearsDaysOfTheCentury) {
  // Vietnam's New Year's days; China's agree but for 2007 (the 18th there).
  const QDate days[] = {
      {2000, 2, 5},  {2001, 1, 24}, {2002, 2, 12}, {2003, 2, 1},  {2004, 1, 22}, {2005, 2, 9},  {2006, 1, 29},
      {2007, 2, 17}, {2008, 2, 7},  {2009, 1, 26}, {2010, 2, 14}, {2011, 2, 3},  {2012, 1, 23}, {2013, 2, 10},
      {2014, 1, 31}, {2015, 2, 19}, {2016, 2, 8},  {2017, 1, 28}, {2018, 2, 16}, {2019, 2, 5},  {2020, 1, 25},
      {2021, 2, 12}, {2022, 2, 1},  {2023, 1, 22}, {2024, 2, 10}, {2025, 1, 29}, {2026, 2, 17},
  };
  for (const QDate& d : days) {
    for (const double zone : {7.0, 8.0}) {
      const QDate day = zone == 8 && d == QDate(2007, 2, 17) ? d.addDays(1) : d;
      const LunarDate l = at(day.year(), day.month(), day.day(), zone);
      EXPECT_TRUE(l.day == 1 && l.month == 1 && !l.leap && l.year == day.year())
          << day.toString(Qt::ISODate).toStdString() << " at " << zone;
      const QDateTime eve = noon(day.year(), day.month(), day.day()).addDays(-1);
      EXPECT_EQ(LunarDate::daysToNewYear(eve, zone, QTimeZone::utc()), 1) << day.toString(Qt::ISODate).toStdString();
    }
  }
}

// Day after day from 1800 to 2100 the lunar calendar counts on by one, or
// starts a month of 29 or 30 days after the one before it: the next number,
// or the same number as a leap month; month 1 begins the next lunar year.
TEST(LunarDateTest, EveryDayFrom1800To2100FollowsTheOneBefore) {
  for (const double zone : {7.0, 8.0}) {
    LunarDate last = at(1800, 1, 1, zone);
    int failures = 0;
    for (QDate d(1800, 1, 2); d <= QDate(2100, 12, 31) && failures < 5; d = d.addDays(1)) {
      const LunarDate l = at(d.year(), d.month(), d.day(), zone);
      const bool inRange = l.day >= 1 && l.day <= 30 && l.month >= 1 && l.month <= 12;
      bool follows = false;
      if (l.day == last.day + 1) {
        follows = l.month == last.month && l.leap == last.leap && l.year == last.year;
      } else if (l.day == 1 && (last.day == 29 || last.day == 30)) {
        const bool leapRepeat = l.leap && !last.leap && l.month == last.month && l.year == last.year;
        const bool next = !l.leap && (last.month == 12 ? l.month == 1 && l.year == last.year + 1
                                                       : l.month == last.month + 1 && l.year == last.year);
        follows = leapRepeat || next;
      }
      if (!inRange || !follows || l.julianDay != last.julianDay + 1) {
        ++failures;
        ADD_FAILURE() << d.toString(Qt::ISODate).toStdString() << " at " << zone << ": " << l.day << "/" << l.month
                      << "/" << l.year << (l.leap ? " leap" : "") << " after " << last.day << "/" << last.month << "/"
                      << last.year << (last.leap ? " leap" : "");
      }
      last = l;
    }
  }
}

TEST(LunarDateTest, APointInTimeTakesItsDayInTheCalendarsZone) {
  // 16:30 UTC on 16 September 2024 is still the 16th in UTC+7 but the 17th
  // in UTC+8 and in Tokyo.
  const QDateTime moment(QDate(2024, 9, 16), QTime(16, 30), QTimeZone::utc());
  EXPECT_EQ(LunarDate(moment, 7, QTimeZone(7 * 3600)).day, 14);
  EXPECT_EQ(LunarDate(moment, 7, QTimeZone(8 * 3600)).day, 15);
  EXPECT_EQ(LunarDate(moment, 7, QTimeZone("Asia/Tokyo")).julianDay, LunarDate::number(17, 9, 2024));
  // The day before New Year in Berlin is New Year's day in Hanoi already.
  const QDateTime evening(QDate(2024, 2, 9), QTime(20, 0), QTimeZone("Europe/Berlin"));
  EXPECT_EQ(LunarDate::daysToNewYear(evening, 7, QTimeZone("Europe/Berlin")), 1);
  EXPECT_EQ(LunarDate::daysToNewYear(evening, 7, QTimeZone("Asia/Ho_Chi_Minh")), 0);
}

}  // namespace
}  // namespace pebra
