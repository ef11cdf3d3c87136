/*
 * Each user action follows one path: current() reads the bound moment as a date-time in m_zone, a
 * static rule computes a new one, and write() hands it to the setter. A rule with no answer
 * returns nullopt, and write() then leaves the moment as it was. A write emits no dateChanged, so
 * the owner has to call refresh() before the view reads the texts again.
 */
#include "productivity/InlineCalendar.h"

#include <QLocale>
#include <algorithm>

#include "core/Moments.h"

namespace pebra {

InlineCalendar::InlineCalendar(Binding date, std::function<double()> now, QTimeZone zone, QObject* parent)
    : QObject(parent), m_date(std::move(date)), m_now(std::move(now)), m_zone(std::move(zone)) {}

// The moment stays the same, but all three texts are computed in the zone and must be read again.
void InlineCalendar::setZone(const QTimeZone& zone) {
  m_zone = zone;
  emit dateChanged();
}

QDateTime InlineCalendar::current() const { return dateTimeOf2001Seconds(m_date.get()).toTimeZone(m_zone); }

void InlineCalendar::write(const std::optional<QDateTime>& date) {
  if (date && date->isValid()) m_date.set(secondsSince2001(*date));
}

QString InlineCalendar::dayText() const {
  return QLocale::system().toString(current(), QStringLiteral("ddd, MMM d, yyyy"));
}

QString InlineCalendar::hourText() const { return QString::asprintf("%02d", current().time().hour()); }

QString InlineCalendar::minuteText() const { return QString::asprintf("%02d", current().time().minute()); }

// The order must match the case numbers in chip().
QStringList InlineCalendar::chips() {
  return {QStringLiteral("Today"), QStringLiteral("Tomorrow"), QStringLiteral("+1w"), QStringLiteral("+1mo")};
}

void InlineCalendar::chip(int index) {
  const QDateTime now = dateTimeOf2001Seconds(m_now()).toTimeZone(m_zone);
  switch (index) {
    case 0:
      write(setDayOf(current(), now, m_zone));
      break;
    case 1:
      // Tomorrow counts from now, while the two chips below step from the moment being edited.
      write(setDayOf(current(), addDays(now, 1, m_zone).value_or(current()), m_zone));
      break;
    case 2:
      addDay(7);
      break;
    case 3:
      addMonth();
      break;
    default:
      break;
  }
}

void InlineCalendar::setDay(double day) {
  // `day` supplies only the date it falls on in m_zone; hour and minute come from the current
  // moment.
  write(setDayOf(current(), dateTimeOf2001Seconds(day), m_zone));
}

void InlineCalendar::addDay(int days) { write(addDays(current(), days, m_zone)); }

void InlineCalendar::addMonth() { write(addMonths(current(), 1, m_zone)); }

void InlineCalendar::adjust(Component component, int step) { write(adjusted(current(), component, step)); }

std::optional<QDateTime> InlineCalendar::setDayOf(const QDateTime& date, const QDateTime& day, const QTimeZone& zone) {
  if (!date.isValid() || !day.isValid()) return std::nullopt;
  const QTime t = date.toTimeZone(zone).time();
  return wallTime(day.toTimeZone(zone).date(), QTime(t.hour(), t.minute(), 0), zone);
}

std::optional<QDateTime> InlineCalendar::addDays(const QDateTime& date, int days, const QTimeZone& zone) {
  // These are calendar days, not blocks of 24 hours: the clock time is kept, so a step across a
  // clock change can last 23 or 25 hours.
  const QDateTime out = date.toTimeZone(zone).addDays(days);
  if (!out.isValid()) return std::nullopt;
  return out;
}

std::optional<QDateTime> InlineCalendar::addMonths(const QDateTime& date, int months, const QTimeZone& zone) {
  // A day the target month lacks becomes its last day: January 31 plus one month gives February 28
  // or 29.
  const QDateTime out = date.toTimeZone(zone).addMonths(months);
  if (!out.isValid()) return std::nullopt;
  return out;
}

std::optional<QDateTime> InlineCalendar::adjusted(const QDateTime& date, Component component, int step) {
  // This moves elapsed time, so 23:30 plus one hour is 00:30 on the next day. The 64-bit product
  // keeps large steps from overflowing.
  const QDateTime out = date.addSecs(qint64(step) * (component == Component::hour ? 3600 : 60));
  if (!out.isValid()) return std::nullopt;
  return out;
}

std::optional<QDateTime> InlineCalendar::wallTime(QDate date, QTime time, const QTimeZone& zone) {
  if (!date.isValid() || !time.isValid() || !zone.isValid()) return std::nullopt;
  // The wall time read as UTC; a moment shows it where the zone's offset
  // then equals the offset taken off.
  const qint64 wall = QDateTime(date, time, QTimeZone::utc()).toMSecsSinceEpoch();
  constexpr qint64 kDay = 86'400'000;
  const auto offsetAt = [&](qint64 ms) {
    return zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()));
  };
  // The offsets a day before and after are there even when no transition falls between, so the
  // list is never empty for max_element below.
  QList<int> offsets{offsetAt(wall - kDay), offsetAt(wall + kDay)};
  for (const QTimeZone::OffsetData& t : zone.transitions(QDateTime::fromMSecsSinceEpoch(wall - kDay, QTimeZone::utc()),
                                                       QDateTime::fromMSecsSinceEpoch(wall + kDay, QTimeZone::utc())))
    offsets << t.offsetFromUtc;
  std::optional<qint64> first;
  for (int offset : std::as_const(offsets)) {
    // When clocks go back from +2h to +1h at 01:00 UTC, 02:30 gives the candidates 00:30 and 01:30
    // UTC. Both pass the check, and the earlier one wins.
    const qint64 at = wall - qint64(offset) * 1000;
    if (offsetAt(at) == offset && (!first || at < *first)) first = at;
  }
  if (first) return QDateTime::fromMSecsSinceEpoch(*first, QTimeZone::utc()).toTimeZone(zone);
  // In a gap: the clocks jump over the wall time at the transition that
  // follows it read with the larger offset.
  const int largest = *std::max_element(offsets.cbegin(), offsets.cend());
  // When clocks go forward from +1h to +2h at 01:00 UTC, 02:30 fits neither offset. Read with +2h
  // it is 00:30 UTC; the next transition is 01:00 UTC, shown as 03:00.
  const QTimeZone::OffsetData next =
      zone.nextTransition(QDateTime::fromMSecsSinceEpoch(wall - qint64(largest) * 1000, QTimeZone::utc()));
  if (!next.atUtc.isValid()) return std::nullopt;
  return next.atUtc.toTimeZone(zone);
}

}  // namespace pebra
