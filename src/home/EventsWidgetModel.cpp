/*
 * Turns the calendar's agenda into at most two display rows and opens their meeting links.
 * rebuild() is the only writer of the rows; it runs when the calendar is replaced, when it reports
 * new access or items, and when the language changes. Reloading is separate: it is requested when
 * the widget becomes shown or gets a calendar while shown, and the new entries arrive through
 * itemsChanged.
 */
#include "home/EventsWidgetModel.h"

#include "core/LanguageWatch.h"
#include "home/DayCalendar.h"
#include "notch/sides/SidesActivity.h"
#include "platform/UrlOpener.h"

namespace pebra {

EventsWidgetModel::EventsWidgetModel(QObject* parent) : QObject(parent) {
  connect(&LanguageWatch::shared(), &LanguageWatch::changed, this, &EventsWidgetModel::rebuild);
}

void EventsWidgetModel::setCalendar(CalendarManager* calendar) {
  if (calendar == m_calendar) return;
  // The previous calendar may live on, and its signals would otherwise keep triggering rebuild().
  for (const auto& c : m_links) disconnect(c);
  m_links.clear();
  m_calendar = calendar;
  if (calendar) {
    m_links << connect(calendar, &CalendarManager::accessChanged, this, &EventsWidgetModel::rebuild)
            << connect(calendar, &CalendarManager::itemsChanged, this, &EventsWidgetModel::rebuild);
  }
  emit calendarChanged();
  // Comes before the reload, so the previous calendar's rows are gone without waiting for new
  // entries.
  rebuild();
  if (m_shown && !m_editing && calendar) calendar->reload();
}

void EventsWidgetModel::setShown(bool shown) {
  if (shown == m_shown) return;
  m_shown = shown;
  emit shownChanged();
  // The editing flag is tested at this moment, so a preview has to set it before `shown` to
  // prevent the reload.
  if (shown && !m_editing && m_calendar) m_calendar->reload();
}

QString EventsWidgetModel::access() const {
  if (!m_calendar) return QStringLiteral("notAsked");
  switch (m_calendar->access()) {
    case CalendarManager::Access::granted: return QStringLiteral("granted");
    case CalendarManager::Access::denied: return QStringLiteral("denied");
    case CalendarManager::Access::notAsked: break;
  }
  return QStringLiteral("notAsked");
}

QString EventsWidgetModel::time(const AgendaItem& item, const QDateTime& now, const QTimeZone& zone, AppLang lang) {
  QString prefix;
  const QDateTime start = item.start.toTimeZone(zone);
  // Both moments are moved into the zone before their dates are compared. At 23:30 an entry
  // starting at 00:15 counts as tomorrow, though it is 45 minutes away; one starting two days
  // ahead gets no prefix.
  if (start.date() == now.toTimeZone(zone).date().addDays(1))
    prefix = L(QStringLiteral("home.tomorrow"), lang) + QStringLiteral(", ");
  if (item.allDay) return prefix + L(QStringLiteral("home.allDay"), lang);
  return prefix + SidesActivity::clockText(start.time(), DayCalendar::localeOf(lang));
}

std::optional<QUrl> EventsWidgetModel::webAddress(const QUrl& link) {
  if (!link.isValid() || link.isRelative() || link.host().isEmpty()) return std::nullopt;
  const QString scheme = link.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return std::nullopt;
  return link;
}

void EventsWidgetModel::requestAccess() {
  if (m_calendar && !m_editing) m_calendar->requestAccess();
}

void EventsWidgetModel::join(const QString& link) {
  if (m_editing) return;
  // The text comes back from QML, so it is checked again although rebuild() filtered it. Strict
  // parsing makes a malformed text an invalid URL, which webAddress() refuses.
  if (const auto url = webAddress(QUrl(link, QUrl::StrictMode))) platform::Urls::get().open(*url);
}

void EventsWidgetModel::rebuild() {
  QVariantList rows;
  // Without a calendar or access the rows end up empty, and changed() is still emitted below,
  // because `access` shares that signal.
  if (m_calendar && m_calendar->access() == CalendarManager::Access::granted) {
    // Clock, zone and language are read once, so both rows are labelled on the same basis.
    const QDateTime at = now ? now() : QDateTime::currentDateTime();
    const QTimeZone z = zone.value_or(QTimeZone::systemTimeZone());
    const AppLang lang = appLang::current();
    for (const AgendaItem& item : m_calendar->items()) {
      if (rows.size() >= kShown) break;
      // A link that is refused costs the entry its pill, not its row.
      const auto link = item.link ? webAddress(*item.link) : std::nullopt;
      rows << QVariantMap{{QStringLiteral("id"), item.id},
                          {QStringLiteral("title"), item.title},
                          {QStringLiteral("time"), time(item, at, z, lang)},
                          {QStringLiteral("color"), item.color},
                          {QStringLiteral("link"), link ? link->toString() : QString()}};
    }
  }
  m_rows = rows;
  emit changed();
}

}  // namespace pebra
