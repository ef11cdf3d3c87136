/*
 * Builds the agenda entry's identifier, its fallback colour and its QML map.
 */
#include "services/AgendaItem.h"

#include "services/DecimalText.h"

namespace pebra {

// Dividing by 1000.0 keeps the milliseconds: a start of 1500 ms ends the id in "-1.5", one of 2000
// ms in "-2.0".
QString AgendaItem::idFor(const QString& uid, const QDateTime& start) {
  return uid + QLatin1Char('-') + decimalText(double(start.toMSecsSinceEpoch()) / 1000.0);
}

QColor AgendaItem::grey() { return QColor::fromRgbF(0.557f, 0.557f, 0.576f); }

QVariantMap AgendaItem::toMap() const {
  return {{QStringLiteral("id"), id},
          {QStringLiteral("title"), title},
          {QStringLiteral("start"), start},
          {QStringLiteral("end"), end},
          {QStringLiteral("allDay"), allDay},
          {QStringLiteral("color"), color},
          {QStringLiteral("link"), link ? link->toString() : QString()}};
}

}  // namespace pebra
