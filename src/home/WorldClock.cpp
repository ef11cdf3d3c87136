/*
 * Formats how far one time zone is ahead of or behind another at a given instant.
 */
#include "home/WorldClock.h"

#include <cstdlib>

namespace pebra {

QString WorldClock::offset(const QTimeZone& zone, const QTimeZone& from, const QDateTime& at) {
  const qint64 difference = qint64(zone.offsetFromUtc(at)) - qint64(from.offsetFromUtc(at));
  const qint64 minutes = difference / 60;  // truncated toward zero
  const qint64 whole = std::llabs(minutes);
  const qint64 hours = whole / 60;
  const qint64 rest = whole - hours * 60;
  QString text = (minutes < 0 ? QStringLiteral("-") : QStringLiteral("+")) + QString::number(hours) + u'h';
  // 19800 seconds are 330 minutes, so 5 hours and a rest of 30: "+5h30".
  if (rest != 0) text += QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0'));
  return text;
}

}  // namespace pebra
