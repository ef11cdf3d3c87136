// The inline date picker's arithmetic in Berlin time, its texts and chips.
#include <gtest/gtest.h>

#include "core/Moments.h"
#include "productivity/InlineCalendar.h"

namespace pebra {
namespace {

const QTimeZone kBerlin("Europe/Berlin");

double at(int y, int mo, int d, int h, int mi, int s = 0) {
  return secondsSince2001(QDateTime(QDate(y, mo, d), QTime(h, mi, s), kBerlin));
}
// Ends with the zone's abbreviation, so two equal wall times on either side of a clock change
// differ as text. Comparing texts also ignores fractions of a second and makes failures readable.
QString shown(double moment) {
  return dateTimeOf2001Seconds(moment).toTimeZone(kBerlin).toString("yyyy-MM-dd HH:mm:ss t");
}

// The calendar reads and writes value through lambdas that hold this, so a Picker must stay where
// it was built: in a copy they would still point at the first one.
struct Picker {
  double value;
  double now;
  InlineCalendar calendar{{[this] { return value; }, [this](double v) { value = v; }}, [this] { return now; }, kBerlin};
  // An n of 0 means that now equals the value, so the first moment of 2001 cannot be given as now.
  Picker(double v, double n = 0) : value(v), now(n ? n : v) {}
};

TEST(InlineCalendar, ControlsCarryIntoLargerUnitsAndKeepSeconds) {
  struct Case {
    const char* what;
    double start;
    std::function<void(InlineCalendar&)> press;
    double expected;
  };
  // Minutes are added as they are, so 08:01 becomes 08:06 and is not rounded to a multiple of
  // five. A month added to a day that the next month lacks ends on its last day: January 31 gives
  // February 28, or 29 in 2028. Chips go by index, 2 for a week and 3 for a month.
  const QList<Case> cases = {
      {"hour + at 23:40", at(2026, 3, 4, 23, 40, 7), [](auto& c) { c.adjustHour(1); }, at(2026, 3, 5, 0, 40, 7)},
      {"hour - at 00:10", at(2026, 3, 4, 0, 10), [](auto& c) { c.adjustHour(-1); }, at(2026, 3, 3, 23, 10)},
      {"min + at 12:57", at(2026, 3, 4, 12, 57), [](auto& c) { c.adjustMinute(5); }, at(2026, 3, 4, 13, 2)},
      {"min - at 00:03", at(2026, 3, 4, 0, 3), [](auto& c) { c.adjustMinute(-5); }, at(2026, 3, 3, 23, 58)},
      {"min + not snapped", at(2026, 3, 4, 8, 1), [](auto& c) { c.adjustMinute(5); }, at(2026, 3, 4, 8, 6)},
      {"+1mo on Jan 31", at(2026, 1, 31, 9, 15), [](auto& c) { c.chip(3); }, at(2026, 2, 28, 9, 15)},
      {"+1mo on Jan 31, leap year", at(2028, 1, 31, 9, 15), [](auto& c) { c.chip(3); }, at(2028, 2, 29, 9, 15)},
      {"+1w twice", at(2026, 5, 1, 9, 0), [](auto& c) { c.chip(2), c.chip(2); }, at(2026, 5, 15, 9, 0)},
      {"chevrons", at(2026, 5, 1, 9, 0), [](auto& c) { c.addDay(-1), c.addDay(-1), c.addDay(1); },
       at(2026, 4, 30, 9, 0)},
  };
  for (const Case& c : cases) {
    Picker p(c.start, at(2026, 12, 1, 12, 0));  // "today" far away: nothing counts from it
    c.press(p.calendar);
    EXPECT_EQ(shown(p.value), shown(c.expected)) << c.what;
  }
}

TEST(InlineCalendar, TodayAndTomorrowKeepTheTimeWithSecondsZero) {
  // The date comes from now, the hour and minute from the value, and the seconds from neither: 33
  // and 12 both have to become 0.
  Picker p(at(2026, 2, 10, 7, 45, 33), at(2026, 3, 4, 18, 0, 12));
  p.calendar.chip(0);
  EXPECT_EQ(shown(p.value), shown(at(2026, 3, 4, 7, 45)));  // earlier than now, kept
  p.value = at(2026, 2, 10, 7, 45, 33);
  p.calendar.chip(1);
  EXPECT_EQ(shown(p.value), shown(at(2026, 3, 5, 7, 45)));
}

TEST(InlineCalendar, DaylightSavingDays) {
  // 2026: clocks jump 02:00 -> 03:00 on March 29 and go back 03:00 -> 02:00 on October 25.
  Picker gap(at(2026, 3, 1, 2, 30), at(2026, 3, 29, 12, 0));
  // 02:30 does not exist on March 29. The result is the first moment after the gap, 03:00, and not
  // 03:30 as shifting by the missing hour would give.
  gap.calendar.chip(0);
  EXPECT_EQ(shown(gap.value), "2026-03-29 03:00:00 CEST");

  Picker repeated(at(2026, 10, 1, 2, 30), at(2026, 10, 25, 12, 0));
  repeated.calendar.chip(0);
  const QDateTime moment = dateTimeOf2001Seconds(repeated.value);
  EXPECT_EQ(moment.toTimeZone(kBerlin).toString("HH:mm"), "02:30");
  // "02:30" reads the same for both occurrences, so only the offset tells them apart; the second
  // one would be at 3600.
  EXPECT_EQ(kBerlin.offsetFromUtc(moment), 7200);  // the first occurrence, +02:00

  // Tomorrow from the day before the gap, too.
  Picker before(at(2026, 3, 1, 2, 30), at(2026, 3, 28, 12, 0));
  before.calendar.chip(1);
  EXPECT_EQ(shown(before.value), "2026-03-29 03:00:00 CEST");
}

TEST(InlineCalendar, TextsTwoDigitTwentyFourHourAndDayFollowsTheDate) {
  Picker p(at(2026, 3, 4, 7, 5));
  EXPECT_EQ(p.calendar.hourText(), "07");
  EXPECT_EQ(p.calendar.minuteText(), "05");
  // The texts follow value at each call, so setting it directly is enough to change them.
  p.value = at(2026, 3, 4, 19, 0);
  EXPECT_EQ(p.calendar.hourText(), "19");
  EXPECT_EQ(p.calendar.minuteText(), "00");
  p.value = at(2026, 3, 4, 23, 40);
  const QString day = p.calendar.dayText();
  p.calendar.adjustHour(1);
  EXPECT_NE(p.calendar.dayText(), day);
  // The pattern is fixed but the day and month names come from the system's locale, so the
  // expected text is built with that locale too.
  EXPECT_EQ(p.calendar.dayText(), QLocale::system().toString(QDate(2026, 3, 5), "ddd, MMM d, yyyy"));
}

}  // namespace
}  // namespace pebra
