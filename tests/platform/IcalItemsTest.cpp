// iCalendar items through libical: repeating events, zones, dates, lengths
// and the fields the agenda reads.
#include <gtest/gtest.h>

#include "support/QtPrinters.h"
#include "platform/IcalItems.h"

using pebra::platform::CalendarEvent;
using pebra::platform::IcalItems;

namespace {

const QTimeZone kBerlin("Europe/Berlin");

// Wraps components in a calendar and gives every line a CRLF ending. A bare \n becomes \r\n in the
// first replacement; a \r\n already there becomes \r\r\n and is put right by the second, so bodies
// may use either form.
QByteArray calendar(const QByteArray& body) {
  QByteArray s = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + body + "END:VCALENDAR\r\n";
  return s.replace("\n", "\r\n").replace("\r\r\n", "\r\n");
}

QDateTime utc(int y, int mo, int d, int h, int mi = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC); }
QDateTime berlin(int y, int mo, int d, int h, int mi = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi), kBerlin); }

// Berlin is passed as the local zone, which decides what floating times and plain dates mean in
// the results.
QList<CalendarEvent> read(const QByteArray& body, const QDateTime& from, const QDateTime& to) {
  return IcalItems::read(calendar(body), from, to, kBerlin);
}

// Keeps the order in which the events were returned, so comparisons with it also check that order.
QList<QDateTime> starts(const QList<CalendarEvent>& events) {
  QList<QDateTime> out;
  for (const CalendarEvent& e : events) out << e.start;
  return out;
}

}  // namespace

TEST(IcalItems, WeeklySeriesSkipsExdatesAndTakesRdatesAndOverrides) {
  // Two components share one UID. The second carries a RECURRENCE-ID, which names the occurrence
  // it replaces by its original start, the 24th at 10:00, while its DTSTART holds the new one.
  const QByteArray body =
      "BEGIN:VEVENT\nUID:weekly\nSUMMARY:Sync\nDTSTART;TZID=Europe/Berlin:20250303T100000\n"
      "DTEND;TZID=Europe/Berlin:20250303T103000\nRRULE:FREQ=WEEKLY;BYDAY=MO\n"
      "EXDATE;TZID=Europe/Berlin:20250317T100000\nRDATE;TZID=Europe/Berlin:20250319T160000\nEND:VEVENT\n"
      "BEGIN:VEVENT\nUID:weekly\nSUMMARY:Sync (moved)\nRECURRENCE-ID;TZID=Europe/Berlin:20250324T100000\n"
      "DTSTART;TZID=Europe/Berlin:20250325T090000\nDTEND;TZID=Europe/Berlin:20250325T093000\nEND:VEVENT\n";
  const auto events = read(body, utc(2025, 3, 1, 0), utc(2025, 4, 1, 0));
  // 03, 10, (17 excluded), 19 by RDATE, (24 moved to 25), 31 after the
  // change to summer time: still 10:00 local.
  EXPECT_EQ(starts(events), (QList<QDateTime>{berlin(2025, 3, 3, 10), berlin(2025, 3, 10, 10), berlin(2025, 3, 19, 16),
                                              berlin(2025, 3, 31, 10), berlin(2025, 3, 25, 9)}));
  for (const CalendarEvent& e : events) {
    // The RDATE gives only a start; its occurrence takes the 30 minutes, or 1800 seconds, of the
    // series.
    EXPECT_EQ(e.start.secsTo(e.end), 1800) << e.start.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(e.uid, "weekly");
    EXPECT_FALSE(e.allDay);
  }
  // The override comes after all occurrences of the series, although the 25th is earlier than the
  // 31st: the result is not sorted by start.
  EXPECT_EQ(events.last().title, "Sync (moved)");
  // Summer time began on 30 March, so 10:00 in Berlin is now 08:00 UTC, where it was 09:00 UTC for
  // the earlier Mondays.
  EXPECT_EQ(berlin(2025, 3, 31, 10).toUTC(), utc(2025, 3, 31, 8));
}

TEST(IcalItems, OnlyOccurrencesOverlappingTheWindow) {
  const QByteArray body =
      "BEGIN:VEVENT\nUID:d\nDTSTART:20250301T090000Z\nDTEND:20250301T110000Z\nRRULE:FREQ=DAILY\nEND:VEVENT\n";
  // From 10:00 on the 5th to 10:00 on the 7th: the 5th (still running), the 6th.
  const auto events = read(body, utc(2025, 3, 5, 10), utc(2025, 3, 7, 9));
  // The occurrence on the 5th began before the window but runs until 11:00, so it counts. The one
  // on the 7th starts at 09:00, just as the window ends, and is left out: the end is exclusive.
  EXPECT_EQ(starts(events), (QList<QDateTime>{utc(2025, 3, 5, 9), utc(2025, 3, 6, 9)}));
  // A series begun long ago is not walked from its start.
  const auto later = read(body, utc(2045, 3, 5, 10), utc(2045, 3, 6, 9));
  EXPECT_EQ(starts(later), (QList<QDateTime>{utc(2045, 3, 5, 9)}));
}

TEST(IcalItems, ZonesDatesAndLengths) {
  struct Case {
    const char* name;
    QByteArray lines;
    QDateTime start;
    QDateTime end;
    bool allDay;
  };
  // A zone defined inside the calendar, under a name the system's zone database does not have,
  // with a fixed offset of three hours.
  const QByteArray customZone =
      "BEGIN:VTIMEZONE\nTZID:Office Time\nBEGIN:STANDARD\nDTSTART:19700101T000000\nTZOFFSETFROM:+0300\n"
      "TZOFFSETTO:+0300\nTZNAME:OT\nEND:STANDARD\nEND:VTIMEZONE\n";
  // New York is four hours behind UTC on this date, so 08:00 becomes 12:00. For dates the end is
  // the midnight after the last day: a DTEND of the 13th covers the 10th to the 12th, and P2D from
  // the 10th ends at the start of the 12th. An end before the start is replaced by the start,
  // giving a length of zero.
  const Case cases[] = {
      {"utc", "DTSTART:20250310T080000Z\nDTEND:20250310T090000Z\n", utc(2025, 3, 10, 8), utc(2025, 3, 10, 9), false},
      {"floating is local", "DTSTART:20250310T080000\nDTEND:20250310T090000\n", berlin(2025, 3, 10, 8),
       berlin(2025, 3, 10, 9), false},
      {"system zone", "DTSTART;TZID=America/New_York:20250310T080000\nDURATION:PT45M\n", utc(2025, 3, 10, 12),
       utc(2025, 3, 10, 12, 45), false},
      {"no end, no duration", "DTSTART:20250310T080000Z\n", utc(2025, 3, 10, 8), utc(2025, 3, 10, 8), false},
      {"date", "DTSTART;VALUE=DATE:20250310\n", berlin(2025, 3, 10, 0), berlin(2025, 3, 11, 0), true},
      {"dates with an end", "DTSTART;VALUE=DATE:20250310\nDTEND;VALUE=DATE:20250313\n", berlin(2025, 3, 10, 0),
       berlin(2025, 3, 13, 0), true},
      {"date with a duration", "DTSTART;VALUE=DATE:20250310\nDURATION:P2D\n", berlin(2025, 3, 10, 0),
       berlin(2025, 3, 12, 0), true},
      {"end before start", "DTSTART:20250310T080000Z\nDTEND:20250310T070000Z\n", utc(2025, 3, 10, 8),
       utc(2025, 3, 10, 8), false},
  };
  for (const Case& c : cases) {
    const auto events =
        read("BEGIN:VEVENT\nUID:x\n" + c.lines + "END:VEVENT\n", utc(2025, 3, 9, 0), utc(2025, 3, 20, 0));
    // Asserted before indexing; the window from the 9th to the 20th is wide enough for all cases,
    // including those of zero length.
    ASSERT_EQ(events.size(), 1) << c.name;
    EXPECT_EQ(events[0].start, c.start) << c.name;
    EXPECT_EQ(events[0].end, c.end) << c.name;
    EXPECT_EQ(events[0].allDay, c.allDay) << c.name;
  }
  const auto office = read(customZone + "BEGIN:VEVENT\nUID:o\nDTSTART;TZID=Office Time:20250310T120000\nEND:VEVENT\n",
                           utc(2025, 3, 9, 0), utc(2025, 3, 20, 0));
  ASSERT_EQ(office.size(), 1);
  // 12:00 at an offset of +0300 is 09:00 UTC, which shows that the embedded definition was used
  // and not the local zone.
  EXPECT_EQ(office[0].start, utc(2025, 3, 10, 9));
}

TEST(IcalItems, FieldsTheAgendaReads) {
  // The doubled backslash is one in the calendar text, where it escapes the comma; the title has
  // to come out with the comma alone.
  const QByteArray body =
      "BEGIN:VEVENT\nUID:f\nSUMMARY:Review\\, part 2\nLOCATION:Room 1\nDESCRIPTION:Join: https://zoom.us/j/1\n"
      "URL:https://example.org/e\nSTATUS:CANCELLED\nDTSTART:20250310T080000Z\n"
      "ATTENDEE;PARTSTAT=DECLINED:mailto:Me@Example.org\nATTENDEE;PARTSTAT=ACCEPTED:MAILTO:you@example.org\n"
      "ATTENDEE:mailto:them@example.org\nEND:VEVENT\n";
  const auto events = read(body, utc(2025, 3, 9, 0), utc(2025, 3, 20, 0));
  ASSERT_EQ(events.size(), 1);
  const CalendarEvent& e = events[0];
  EXPECT_EQ(e.title, "Review, part 2");
  EXPECT_EQ(e.location, "Room 1");
  EXPECT_EQ(e.notes, "Join: https://zoom.us/j/1");
  EXPECT_EQ(e.url, "https://example.org/e");
  // A cancelled event is still returned, with a flag, so leaving it out is up to the caller.
  EXPECT_TRUE(e.cancelled);
  // The mailto prefix is dropped whatever its case, while the address keeps its own. The flag is
  // true only for DECLINED; an attendee without PARTSTAT counts as not having declined.
  EXPECT_EQ(e.attendees, (QList<pebra::platform::CalendarAttendee>{
                             {"Me@Example.org", true}, {"you@example.org", false}, {"them@example.org", false}}));
  EXPECT_FALSE(e.color.isValid());
}

TEST(IcalItems, BrokenAndHostileInput) {
  // Parsing fails not only for text that is no calendar but also for a well-formed one without a
  // usable event: one lacks DTSTART, the other holds just a VTODO.
  EXPECT_FALSE(IcalItems::parse("not a calendar"));
  EXPECT_FALSE(IcalItems::parse(""));
  EXPECT_FALSE(IcalItems::parse(calendar("BEGIN:VEVENT\nUID:nostart\nSUMMARY:x\nEND:VEVENT\n")));
  EXPECT_FALSE(IcalItems::parse(calendar("BEGIN:VTODO\nUID:t\nDTSTART:20250310T080000Z\nEND:VTODO\n")));
  // A start that cannot be read yields an empty list from read.
  EXPECT_TRUE(read("BEGIN:VEVENT\nUID:bad\nDTSTART:2025XX10T080000Z\nEND:VEVENT\n", utc(2025, 3, 9, 0),
                   utc(2025, 3, 20, 0))
                  .isEmpty());
  // Stray END lines (which libical would report on stderr) are left out.
  const QByteArray stray = "END:VEVENT\r\nend;x=1:VCALENDAR\r\n" +
                           calendar("BEGIN:VEVENT\nUID:s\nDTSTART:20250310T080000Z\nEND:VEVENT\n") + "END:VCALENDAR\r\n";
  EXPECT_EQ(IcalItems::read(stray, utc(2025, 3, 9, 0), utc(2025, 3, 20, 0), kBerlin).size(), 1);
  // A rule with a step every second since 1970 and no count: bounded.
  const auto many = read("BEGIN:VEVENT\nUID:s\nDTSTART:19700101T000000Z\nRRULE:FREQ=SECONDLY\nEND:VEVENT\n",
                         utc(2025, 3, 9, 0), utc(2025, 3, 11, 0));
  EXPECT_LE(many.size(), IcalItems::kMaxOccurrences);
  // Not being empty matters as much as the bound: the steps allowed are not used up between 1970
  // and the window.
  EXPECT_FALSE(many.isEmpty());
  // And with a count, which cannot skip ahead.
  const auto counted =
      read("BEGIN:VEVENT\nUID:c\nDTSTART:19700101T000000Z\nRRULE:FREQ=SECONDLY;COUNT=100000000\nEND:VEVENT\n",
           utc(2025, 3, 9, 0), utc(2025, 3, 11, 0));
  // A hundred million one-second steps last about 1157 days, so the series itself is over in 1973.
  EXPECT_TRUE(counted.isEmpty());  // the steps run out long before 2025
}
