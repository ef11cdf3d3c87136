/*
 * Turns the current minute into the lunar widget's display strings. The base class decides when to
 * refresh and calls recompute(), which derives the lunar date and the days left from date() in the
 * calendar's zone, then looks up localized names and templates. The strings are stored, so the
 * getters do no work.
 */
#include "home/LunarWidgetModel.h"

#include "core/Format.h"

namespace pebra {

// The first refresh runs here and not in the base constructor, where the virtual call would not
// yet reach this class's recompute().
LunarWidgetModel::LunarWidgetModel(QObject* parent) : MinuteTimeline(parent) { refresh(); }

QString LunarWidgetModel::name(const QString& key, qint64 index) {
  const QStringList pieces = L(key).split(QLatin1Char(','), Qt::SkipEmptyParts);
  return index >= 0 && index < pieces.size() ? pieces.at(index) : QString();
}

QString LunarWidgetModel::cycle(qint64 stem, qint64 branch) {
  return format(L(QStringLiteral("lunar.cycle")),
                {name(QStringLiteral("lunar.stems"), stem), name(QStringLiteral("lunar.branches"), branch)});
}

void LunarWidgetModel::recompute() {
  const double zone = LunarDate::zoneFor(appLang::current() == AppLang::Chinese);
  const QTimeZone calendarZone = calendar().zone;
  const LunarDate today(date(), zone, calendarZone);
  const qint64 left = LunarDate::daysToNewYear(date(), zone, calendarZone);
  m_dayText = QString::number(today.day);
  m_monthLabel = format(L(today.leap ? QStringLiteral("lunar.leapMonth") : QStringLiteral("lunar.month")),
                        {qint64(today.month)});
  // Both cycles count from zero: year 2024 gives stem 2030 % 10 = 0 and branch 2032 % 12 = 4.
  m_yearLine = format(L(QStringLiteral("lunar.year")), {cycle((today.year + 6) % 10, (today.year + 8) % 12)});
  m_dayLine = format(L(QStringLiteral("lunar.day")), {cycle((today.julianDay + 9) % 10, (today.julianDay + 1) % 12)});
  m_newYearLine = left != 0 ? format(L(QStringLiteral("lunar.left")), {left}) : L(QStringLiteral("lunar.newYear"));
}

}  // namespace pebra
