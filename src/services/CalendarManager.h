#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimeZone>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

#include "platform/CalendarStore.h"
#include "services/AgendaItem.h"

namespace pebra {

class UserDefaults;
class WorkItem;
class WorkQueue;

// The agenda of the rest of today and all of tomorrow, read from the user's
// calendars, and a call about five minutes before each timed event starts.
// One instance for the process, made by the application delegate. Main
// thread only.
//
// Defaults keys: "calendarFolder" (text, the calendars' folder; default
// VdirCalendarStore::defaultFolder()) and "calendarAddresses" (list of the
// user's own addresses, which tell the events the user declined).
class CalendarManager : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the application")
  Q_PROPERTY(Access access READ access NOTIFY accessChanged)
  // The agenda for QML: AgendaItem::toMap() of each entry.
  Q_PROPERTY(QVariantList items READ itemList NOTIFY itemsChanged)

 public:
  enum class Access { notAsked, granted, denied };
  Q_ENUM(Access)

  // The timer fires at most this long after it is armed, and this long
  // before an event starts.
  static constexpr double kMaxWait = 3600;
  static constexpr double kLead = 300;
  static constexpr double kSoonest = 0.5;
  // An event is announced when it starts within this many seconds.
  static constexpr double kAnnounceWithin = 301;

  struct Environment {
    // The calendars; a VdirCalendarStore on "calendarFolder" when none.
    std::unique_ptr<platform::CalendarStore> store;
    WorkQueue* queue = nullptr;        // the event loop's timers when none
    std::function<QDateTime()> now;    // the wall clock when none
    std::optional<QTimeZone> zone;     // the system's zone when none
    UserDefaults* defaults = nullptr;  // the standard defaults when none
  };

  CalendarManager();
  explicit CalendarManager(Environment env);
  ~CalendarManager() override;

  // The folder "calendarFolder" names, or the default one.
  static QString folder(const UserDefaults& defaults);

  Access access() const { return m_access; }
  const QList<AgendaItem>& items() const { return m_items; }
  QVariantList itemList() const;
  const QSet<QString>& announced() const { return m_announced; }
  platform::CalendarStore& store() { return *m_store; }

  // Called when a timed event is about to start, at most once per entry id.
  std::function<void(const AgendaItem&)> onStartingSoon;

  // Follows the calendars' changes and waking from sleep, then reloads.
  void start();
  // Reads the access and, with it, the agenda; re-arms the starting-soon
  // timer.
  Q_INVOKABLE void reload();
  // Asks for access; reloads when the answer comes, then runs `answered`.
  Q_INVOKABLE void requestAccess() { requestAccess({}); }
  void requestAccess(std::function<void()> answered);

  // Arms the starting-soon timer for the next timed entry not yet announced.
  void scheduleSoon();
  // When the armed timer fires; none when none is armed.
  std::optional<QDateTime> soonAt() const { return m_soonAt; }

  // Whether the user declined: some attendee is one of the user's
  // addresses (any case, "mailto:" ignored) and declined.
  static bool declined(const platform::CalendarEvent& event, const QStringList& userAddresses);
  // The end of the agenda's window: the start of the day after tomorrow in
  // the zone.
  static QDateTime windowEnd(const QDateTime& now, const QTimeZone& zone);
  // The events that belong in the agenda, as entries in agenda order.
  static QList<AgendaItem> agenda(const QList<platform::CalendarEvent>& events, const QDateTime& now,
                                  const QStringList& userAddresses);

 signals:
  void accessChanged();
  void itemsChanged();

 private:
  QDateTime now() const;
  void soonFired(std::optional<AgendaItem> carried);

  Environment m_env;
  std::unique_ptr<platform::CalendarStore> m_store;
  WorkQueue& m_queue;
  QTimeZone m_zone;
  Access m_access = Access::notAsked;
  QList<AgendaItem> m_items;
  QSet<QString> m_announced;
  std::unique_ptr<WorkItem> m_soon;
  std::optional<QDateTime> m_soonAt;
  bool m_started = false;
};

}  // namespace pebra
