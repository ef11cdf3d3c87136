#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

namespace pebra::platform {

// One attendee of an event: the address without "mailto:" and whether the
// attendee declined.
struct CalendarAttendee {
  QString address;
  bool declined = false;
  bool operator==(const CalendarAttendee&) const = default;
};

// One occurrence of a calendar event, as a calendar store gives it.
struct CalendarEvent {
  QString uid;       // empty when absent
  QString title;     // empty when absent
  QDateTime start;
  QDateTime end;
  bool allDay = false;
  bool cancelled = false;
  QString url;       // the event's address, empty when none
  QString location;
  QString notes;
  QColor color;      // the calendar's colour; invalid when it has none
  QList<CalendarAttendee> attendees;
  bool operator==(const CalendarEvent&) const = default;
};

}  // namespace pebra::platform
