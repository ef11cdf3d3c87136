/*
 * Keeps a sorted list of upcoming calendar events and calls onStartingSoon shortly before a timed
 * one begins. Everything passes through reload(), which reads the access, rebuilds the list,
 * signals what changed and arms one timer. When that timer fires, soonFired() announces the event
 * if it is close enough and reloads, which arms the next timer. The cycle runs while access is
 * granted; without access the timer is dropped until a store change, a wake-up or a caller
 * reloads.
 */
#include "services/CalendarManager.h"

#include <QPointer>
#include <algorithm>

#include "core/UserDefaults.h"
#include "core/WorkQueue.h"
#include "platform/SleepWake.h"
#include "services/MeetingLink.h"

namespace pebra {

namespace {

// Brings an address to one form for comparing: " MAILTO:ABC " becomes "abc".
QString address(QString a) {
  a = a.trimmed();
  if (a.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) a.remove(0, 7);
  return a.toCaseFolded();
}

QStringList userAddresses(const UserDefaults& defaults) {
  QStringList out;
  for (const QVariant& v : defaults.value(QStringLiteral("calendarAddresses")).toList()) {
    if (UserDefaults::typeOf(v) == UserDefaults::Type::String) out << v.toString();
  }
  return out;
}

}  // namespace

CalendarManager::CalendarManager() : CalendarManager(Environment{}) {}

// The initialisers read m_env, so it must stay the first member declared. The store is moved out
// of it, leaving m_env.store null; use m_store from here on. Folder and zone are read once here,
// the user's addresses on each reload.
CalendarManager::CalendarManager(Environment env)
    : m_env(std::move(env)),
      m_store(m_env.store ? std::move(m_env.store)
                          : std::make_unique<platform::VdirCalendarStore>(
                                folder(m_env.defaults ? *m_env.defaults : UserDefaults::standard()))),
      m_queue(m_env.queue ? *m_env.queue : WorkQueue::main()),
      m_zone(m_env.zone.value_or(QTimeZone::systemTimeZone())) {}

// Defined here because the header only forward-declares WorkItem, and destroying m_soon needs the
// complete type.
CalendarManager::~CalendarManager() = default;

QString CalendarManager::folder(const UserDefaults& defaults) {
  const QVariant v = defaults.value(QStringLiteral("calendarFolder"));
  if (UserDefaults::typeOf(v) == UserDefaults::Type::String && !v.toString().isEmpty())
    return v.toString();
  return platform::VdirCalendarStore::defaultFolder();
}

QDateTime CalendarManager::now() const { return m_env.now ? m_env.now() : QDateTime::currentDateTime(); }

QVariantList CalendarManager::itemList() const {
  QVariantList out;
  out.reserve(m_items.size());
  for (const AgendaItem& item : m_items) out << item.toMap();
  return out;
}

void CalendarManager::start() {
  if (m_started) return;
  m_started = true;
  // Connected before the first reading, so a change reported during it is not missed.
  connect(m_store.get(), &platform::CalendarStore::changed, this, &CalendarManager::reload);
  connect(&platform::Sleep::get(), &platform::SleepWake::woke, this, &CalendarManager::reload);
  m_store->watch();
  reload();
}

bool CalendarManager::declined(const platform::CalendarEvent& event, const QStringList& userAddresses) {
  QStringList mine;
  for (const QString& a : userAddresses) mine << address(a);
  // Both sides go through address(), so case and "mailto:" make no difference. With no addresses
  // configured nothing counts as declined.
  return std::any_of(event.attendees.begin(), event.attendees.end(), [&mine](const platform::CalendarAttendee& a) {
    return a.declined && mine.contains(address(a.address));
  });
}

QDateTime CalendarManager::windowEnd(const QDateTime& now, const QTimeZone& zone) {
  const QDate today = now.toTimeZone(zone).date();
  // Any time on 13 March gives the start of 15 March. Counting in dates rather than 48 hours stays
  // right when the clocks change.
  const QDateTime end = today.addDays(2).startOfDay(zone);
  return end.isValid() ? end : now;
}

QList<AgendaItem> CalendarManager::agenda(const QList<platform::CalendarEvent>& events, const QDateTime& now,
                                          const QStringList& userAddresses) {
  QList<const platform::CalendarEvent*> kept;
  for (const platform::CalendarEvent& e : events) {
    // Tests the end, not the start, so a running event stays listed; one ending exactly now is
    // dropped.
    if (e.end > now && !e.cancelled && !declined(e, userAddresses)) kept << &e;
  }
  std::stable_sort(kept.begin(), kept.end(), [](const platform::CalendarEvent* a, const platform::CalendarEvent* b) {
    if (a->start != b->start) return a->start < b->start;
    return a->title < b->title;
  });
  QList<AgendaItem> out;
  out.reserve(kept.size());
  for (const platform::CalendarEvent* e : kept) {
    AgendaItem item;
    item.id = AgendaItem::idFor(e->uid, e->start);
    item.title = e->title;
    item.start = e->start;
    item.end = e->end;
    item.allDay = e->allDay;
    item.color = e->color.isValid() ? e->color : AgendaItem::grey();
    // The order sets the priority: a meeting address in the event's own URL field wins over one in
    // the location or the notes.
    item.link = MeetingLink::find({e->url, e->location, e->notes});
    out << item;
  }
  return out;
}

void CalendarManager::reload() {
  Access access = Access::denied;
  switch (m_store->status()) {
    case platform::CalendarStore::Status::notDetermined: access = Access::notAsked; break;
    case platform::CalendarStore::Status::granted: access = Access::granted; break;
    case platform::CalendarStore::Status::denied: access = Access::denied; break;
  }
  if (access != m_access) {
    m_access = access;
    emit accessChanged();
  }
  // Stays empty without access, so losing access also clears a list shown before.
  QList<AgendaItem> items;
  if (access == Access::granted) {
    const QDateTime t = now();
    const UserDefaults& defaults = m_env.defaults ? *m_env.defaults : UserDefaults::standard();
    items = agenda(m_store->events(t, windowEnd(t, m_zone), m_zone), t, userAddresses(defaults));
  }
  if (items != m_items) {
    m_items = items;
    emit itemsChanged();
  }
  if (access == Access::granted) {
    // Re-armed even when the list is unchanged, because the time left until the next event has
    // moved on.
    scheduleSoon();
  } else {
    m_soon.reset();
    m_soonAt.reset();
  }
}

void CalendarManager::requestAccess(std::function<void()> answered) {
  // The answer may come after the manager is gone; then neither the reload nor `answered` runs.
  // Reloading first lets `answered` see the new agenda.
  QPointer<CalendarManager> self(this);
  m_store->requestAccess([self, answered = std::move(answered)](bool) {
    if (!self) return;
    self->reload();
    if (answered) answered();
  });
}

void CalendarManager::scheduleSoon() {
  m_soon.reset();
  const QDateTime t = now();
  std::optional<AgendaItem> chosen;
  // The list is sorted by start, so the first match is the next event.
  for (const AgendaItem& item : m_items) {
    if (!item.allDay && item.start > t && !m_announced.contains(item.id)) {
      chosen = item;
      break;
    }
  }
  // Worked from 10:00: an event at 10:30 fires at 10:25; one at 10:03 is already inside the lead
  // time and fires half a second from now; one at 12:00 would fire at 11:55 but is capped at
  // 11:00, where soonFired() finds it too far off and just reloads.
  QDateTime fire = t.addMSecs(qint64(kMaxWait * 1000));
  if (chosen) {
    const QDateTime candidate = std::max(t.addMSecs(qint64(kSoonest * 1000)), chosen->start.addSecs(-qint64(kLead)));
    fire = std::min(fire, candidate);
  }
  m_soonAt = fire;
  m_soon = m_queue.after(double(t.msecsTo(fire)) / 1000.0, [this, chosen] { soonFired(chosen); });
}

void CalendarManager::soonFired(std::optional<AgendaItem> carried) {
  m_soonAt.reset();
  const QDateTime t = now();
  // The timer aims at 300 seconds before the start, and the limit of 301 leaves a second for
  // firing slightly early. An event that has begun meanwhile is not announced.
  if (carried && carried->start > t && t.msecsTo(carried->start) <= qint64(kAnnounceWithin * 1000)) {
    // Recorded before the reload below, or scheduleSoon() would choose the same event again.
    m_announced.insert(carried->id);
    if (onStartingSoon) onStartingSoon(*carried);
  }
  reload();
}

}  // namespace pebra
