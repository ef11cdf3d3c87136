/*
 * Converts a Gregorian day to its lunar date and counts the days to the next lunar New Year. The
 * constructor finds the new moon that began the current month, then the two month 11s around it,
 * and numbers the month by its distance from the earlier one. A span of thirteen months holds a
 * leap month, which leapOffset() locates. Days are whole Julian day numbers throughout, and the
 * zone shifts the astronomical moments to local days, so all steps of one conversion must use the
 * same zone.
 */
#include "home/LunarDate.h"

#include <cmath>

namespace pebra {

namespace {

constexpr double kRadians = 0.017453292519943295;
constexpr double kLunation = 29.530588853;
constexpr double kEpoch = 2415021.076998695;  // Julian date of the new moon of 1 January 1900
constexpr std::int64_t kEpochDay = 2415021;   // Julian day number of 1 January 1900

double sine(double degrees) { return std::sin(degrees * kRadians); }

std::int64_t trunc(double v) { return std::int64_t(std::trunc(v)); }
std::int64_t floor(double v) { return std::int64_t(std::floor(v)); }

// Lunation indices are rounded down, also before the epoch, where they are
// negative: toward zero they would land one lunation late there.
std::int64_t lunation(double lunations) { return floor(lunations); }

}  // namespace

std::int64_t LunarDate::number(std::int64_t day, std::int64_t month, std::int64_t year) {
  // Counts the year from March, which puts the leap day at its end. January and February belong to
  // the year before: for 1 January 2000, a is 1, y is 6799 and m is 10, giving 2451545.
  const std::int64_t a = (14 - month) / 12;
  const std::int64_t y = year + 4800 - a;
  const std::int64_t m = month + 12 * a - 3;
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

std::int64_t LunarDate::newMoon(std::int64_t k, double zone) {
  const double kd = double(k);
  const double T = kd / 1236.85;
  const double T2 = T * T;
  const double T3 = T2 * T;
  const double jd1 = 2415020.75933 + 29.53058868 * kd + 0.0001178 * T2 - 0.000000155 * T3 +
                     0.00033 * sine(166.56 + 132.87 * T - 0.009173 * T2);
  const double M = 359.2242 + 29.10535608 * kd - 0.0000333 * T2 - 0.00000347 * T3;
  const double Mpr = 306.0253 + 385.81691806 * kd + 0.0107306 * T2 + 0.00001236 * T3;
  const double F = 21.2964 + 390.67050646 * kd - 0.0016528 * T2 - 0.00000239 * T3;
  const double c1 = (0.1734 - 0.000393 * T) * sine(M) + 0.0021 * sine(2 * M) - 0.4068 * sine(Mpr) +
                    0.0161 * sine(2 * Mpr) - 0.0004 * sine(3 * Mpr) + 0.0104 * sine(2 * F) -
                    0.0051 * sine(M + Mpr) - 0.0074 * sine(M - Mpr) + 0.0004 * sine(2 * F + M) -
                    0.0004 * sine(2 * F - M) - 0.0006 * sine(2 * F + Mpr) + 0.0010 * sine(2 * F - Mpr) +
                    0.0005 * sine(2 * Mpr + M);
  const double deltaT = -0.000278 + 0.000265 * T + 0.000262 * T2;
  // Mean new moon k, corrected by the periodic terms, as a local day. Julian dates change at noon,
  // so the half day moves the change to midnight before rounding down.
  return floor(jd1 + c1 - deltaT + 0.5 + zone / 24);
}

std::int64_t LunarDate::sunArc(std::int64_t day, double zone) {
  // Centuries since the start of 2000, measured at the local midnight that begins the day.
  const double T = (double(day) - 0.5 - zone / 24 - 2451545) / 36525;
  const double T2 = T * T;
  const double M = 357.5291 + 35999.0503 * T - 0.0001559 * T2 - 0.00000048 * T * T2;
  const double L0 = 280.46645 + 36000.76983 * T + 0.0003032 * T2;
  const double DL = (1.9146 - 0.004817 * T - 0.000014 * T2) * sine(M) + (0.019993 - 0.000101 * T) * sine(2 * M) +
                    0.00029 * sine(3 * M);
  double L = L0 + DL;
  // Brings the longitude into 0 up to 360, also from below zero: -30 becomes 330. The result is
  // then a sector from 0 to 11.
  L = L - 360 * std::floor(L / 360);
  return trunc(L / 30);
}

std::int64_t LunarDate::month11(std::int64_t year, double zone) {
  const std::int64_t k = lunation(double(number(31, 12, year) - kEpochDay) / kLunation);
  std::int64_t nm = newMoon(k, zone);
  // Month 11 is the one containing the winter solstice, at 270 degrees, where sector 9 begins. If
  // the sun is already there when the month starts, the solstice fell in the month before. A
  // solstice later on that first day still reads 8 and keeps the month.
  if (sunArc(nm, zone) >= 9) nm = newMoon(k - 1, zone);
  return nm;
}

std::int64_t LunarDate::leapOffset(std::int64_t a11, double zone) {
  // a11 is a whole day, not the exact moment of the new moon, so the half rounds to the nearest
  // lunation instead of down.
  const std::int64_t k = lunation((double(a11) - kEpoch) / kLunation + 0.5);
  std::int64_t arc = sunArc(newMoon(k + 1, zone), zone);
  for (std::int64_t i = 1; i <= 12; ++i) {
    const std::int64_t next = sunArc(newMoon(k + i + 1, zone), zone);
    // Two new moons in a row in the same sector mean that the sun entered no new one during month
    // i, which makes it the leap month. The first such month counts.
    if (arc == next) return i;
    arc = next;
  }
  return 13;
}

LunarDate::LunarDate(std::int64_t number, std::int64_t solarYear, double zone) {
  const std::int64_t k = lunation((double(number) - kEpoch) / kLunation);
  std::int64_t monthStart = newMoon(k + 1, zone);
  // The month start has to be the latest new moon on or before the day, so the later candidate is
  // tried first.
  if (number < monthStart) monthStart = newMoon(k, zone);
  // The mean lunation runs up to a day ahead of a true new moon: the month
  // may have begun one lunation earlier still.
  if (number < monthStart) monthStart = newMoon(k - 1, zone);
  std::int64_t a11 = month11(solarYear, zone);
  std::int64_t b11 = a11;
  std::int64_t lunarYear = solarYear;
  // Picks the span between two month 11s that holds the month: from this year's to the next, or
  // from last year's to this one. lunarYear is the year in which the span ends.
  if (a11 < monthStart) {
    lunarYear = solarYear + 1;
    b11 = month11(solarYear + 1, zone);
  } else {
    a11 = month11(solarYear - 1, zone);
  }
  // Months last 29 or 30 days, so dividing by 29 gives the exact count over a span this short: 12
  // months of 354 days give 12.
  const std::int64_t diff = (monthStart - a11) / 29;
  std::int64_t lunarMonth = diff + 11;
  bool isLeap = false;
  // Twelve lunar months take about 354 days and thirteen about 384, so 366 separates the two.
  if (b11 - a11 >= 366) {
    const std::int64_t off = leapOffset(a11, zone);
    // From the leap month on, numbers lag by one. With off at 3, diff 2 is month 13, thus 1, and
    // diff 3 is 13 again, the leap month 1.
    if (diff >= off) {
      lunarMonth = diff + 10;
      isLeap = diff == off;
    }
  }
  day = number - monthStart + 1;
  if (lunarMonth >= 13) lunarMonth -= 12;
  // Months 11 and 12 at the start of the span still belong to the lunar year before. 1 January
  // 2024 lies in a month 11 that began in December 2023, so its year is 2023. The day limit leaves
  // out the month 11 that closes a span.
  if (lunarMonth >= 11 && monthStart - a11 < 116) lunarYear -= 1;
  month = lunarMonth;
  year = lunarYear;
  leap = isLeap;
  julianDay = number;
}

namespace {

// Year, month and day of the moment's calendar day in a zone, in the
// Gregorian calendar.
QDate calendarDay(const QDateTime& moment, const QTimeZone& zone) { return moment.toTimeZone(zone).date(); }

}  // namespace

LunarDate::LunarDate(const QDateTime& moment, double zone, const QTimeZone& calendarZone)
    : LunarDate([&] {
        const QDate d = calendarDay(moment, calendarZone);
        return LunarDate(number(d.day(), d.month(), d.year()), d.year(), zone);
      }()) {}

std::int64_t LunarDate::daysToNewYear(const QDateTime& moment, double zone, const QTimeZone& calendarZone) {
  const QDate d = calendarDay(moment, calendarZone);
  const std::int64_t today = number(d.day(), d.month(), d.year());
  for (const std::int64_t y : {std::int64_t(d.year()), std::int64_t(d.year()) + 1}) {
    // Lunar New Year is looked for from 20 January to 22 February. From 1 March 2024 the whole
    // first window is past, and the search finds 29 January 2025, 334 days ahead.
    for (std::int64_t n = number(20, 1, y), last = number(22, 2, y); n <= last; ++n) {
      if (n < today) continue;
      const LunarDate l(n, y, zone);
      // A leap month 1 also has a day 1, but it does not open the year.
      if (l.day == 1 && l.month == 1 && !l.leap) return n - today;
    }
  }
  return 0;
}

}  // namespace pebra
