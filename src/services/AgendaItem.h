#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <optional>

namespace pebra {

// One entry of the agenda: one occurrence of a calendar event.
struct AgendaItem {
  QString id;     // see idFor()
  QString title;  // empty when the event has none
  QDateTime start;
  QDateTime end;
  bool allDay = false;
  QColor color;   // the calendar's colour, grey() when it has none
  std::optional<QUrl> link;  // the online meeting's address

  bool operator==(const AgendaItem&) const = default;

  // The event's identifier, "-", and its start as seconds since 1970 in
  // decimalText() form ("uid-1741852800.0"); distinct per occurrence.
  static QString idFor(const QString& uid, const QDateTime& start);
  // The colour of an event without a calendar colour.
  static QColor grey();

  // For QML: id, title, start, end, allDay, color, link ("" when none).
  QVariantMap toMap() const;
};

}  // namespace pebra
