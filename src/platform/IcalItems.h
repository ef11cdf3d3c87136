#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QTimeZone>
#include <memory>

#include "platform/CalendarEvent.h"

namespace pebra::platform {

// One iCalendar object (a ".ics" item of a calendar folder) read with
// libical. Main thread only: libical's zone cache is not shared safely.
class IcalItems {
 public:
  // At most this many occurrences come out of one item, and a repeating rule
  // is followed for at most kMaxSteps steps.
  static constexpr int kMaxOccurrences = 10000;
  static constexpr int kMaxSteps = 50000;

  // Parses the text; none when it holds no event with a start.
  static std::unique_ptr<IcalItems> parse(const QByteArray& bytes);
  ~IcalItems();

  // Every occurrence that starts before `to` and ends after `from`, repeating
  // events expanded (RRULE, RDATE, EXDATE, overrides by RECURRENCE-ID).
  // Times with a TZID take it from the item's VTIMEZONE or the system's zone
  // database; floating times and dates are in `local`. An event without an
  // end lasts its DURATION, else nothing (a whole day for a date).
  QList<CalendarEvent> occurrences(const QDateTime& from, const QDateTime& to, const QTimeZone& local) const;

  // parse() then occurrences(); empty for text that is not an event.
  static QList<CalendarEvent> read(const QByteArray& bytes, const QDateTime& from, const QDateTime& to,
                                   const QTimeZone& local);

 private:
  struct Impl;
  explicit IcalItems(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> m;
};

}  // namespace pebra::platform
