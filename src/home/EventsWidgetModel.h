#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimeZone>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

#include "core/Localization.h"
#include "services/AgendaItem.h"
#include "services/CalendarManager.h"

namespace pebra {

// The agenda widget (EventsWidget.qml): which of the three access prompts
// shows, or the first two entries of the agenda with their time labels in
// the interface language's locale, rebuilt on every publication of the
// calendar and on a language change. Shown (outside the layout editor), it
// reloads the agenda. Meeting links open through the desktop only when they
// are http or https addresses.
class EventsWidgetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(pebra::CalendarManager* calendar READ calendar WRITE setCalendar NOTIFY calendarChanged)
  // The layout editor's preview: nothing reloads or opens.
  Q_PROPERTY(bool editing MEMBER m_editing NOTIFY editingChanged)
  Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
  // "notAsked", "denied" or "granted".
  Q_PROPERTY(QString access READ access NOTIFY changed)
  // At most two maps {id, title, time, color, link ("" without a pill)}.
  Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

 public:
  static constexpr int kShown = 2;

  explicit EventsWidgetModel(QObject* parent = nullptr);

  CalendarManager* calendar() const { return m_calendar; }
  void setCalendar(CalendarManager* calendar);
  bool shown() const { return m_shown; }
  void setShown(bool shown);
  QString access() const;
  QVariantList rows() const { return m_rows; }

  // The clock and zone of the tomorrow test; the wall clock and the
  // system's zone when unset.
  std::function<QDateTime()> now;
  std::optional<QTimeZone> zone;

  // The time label of an entry: "Tomorrow, " when it starts tomorrow in
  // zone, then "All day" or the short start time in the locale of lang.
  static QString time(const AgendaItem& item, const QDateTime& now, const QTimeZone& zone, AppLang lang);
  // The address a join pill may open: http or https with a host.
  static std::optional<QUrl> webAddress(const QUrl& link);

  // The "not asked" pill: asks for calendar access.
  Q_INVOKABLE void requestAccess();
  // A row's join pill: opens the link when webAddress() takes it.
  Q_INVOKABLE void join(const QString& link);

 signals:
  void calendarChanged();
  void editingChanged();
  void shownChanged();
  void changed();

 private:
  void rebuild();

  QPointer<CalendarManager> m_calendar;
  QList<QMetaObject::Connection> m_links;
  bool m_editing = false;
  bool m_shown = false;
  QVariantList m_rows;
};

}  // namespace pebra
