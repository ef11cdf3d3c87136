#pragma once

#include <QTimer>

#include "platform/CalendarStore.h"

namespace pebra::test {

// Calendars set by the test. events() gives every event that starts before
// the window's end, in the order given (what has ended is the caller's to
// drop), and records each window asked for.
class FakeCalendarStore : public platform::CalendarStore {
 public:
  Status status() const override { return current; }
  void requestAccess(std::function<void(bool)> answered) override {
    ++requests;
    QTimer::singleShot(0, this, [this, answered = std::move(answered)] {
      if (current == Status::notDetermined) current = answerWith;
      answered(current == Status::granted);
    });
  }
  QList<platform::CalendarEvent> events(const QDateTime& from, const QDateTime& to, const QTimeZone&) override {
    windows.append({from, to});
    QList<platform::CalendarEvent> out;
    for (const platform::CalendarEvent& e : all) {
      if (e.start < to) out << e;
    }
    return out;
  }
  void watch() override { ++watches; }
  void change() { emit changed(); }

  Status current = Status::granted;
  Status answerWith = Status::denied;  // what a request turns notDetermined into
  QList<platform::CalendarEvent> all;
  QList<std::pair<QDateTime, QDateTime>> windows;
  int requests = 0;
  int watches = 0;
};

}  // namespace pebra::test
