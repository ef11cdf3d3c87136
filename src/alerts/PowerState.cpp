/*
 * Reduces the list of power sources to one battery reading, or to none when the facility is
 * unavailable or no entry qualifies.
 */
#include "alerts/PowerState.h"

#include "alerts/AccessoryBattery.h"
#include "platform/PowerSources.h"

namespace pebra {


std::optional<PowerState> PowerState::fromSources(const QList<QVariantMap>& sources) {
  for (const QVariantMap& d : sources) {
    const QVariant type = d.value(QStringLiteral("Type"));
    if (type.metaType().id() != QMetaType::QString || type.toString() != QLatin1String("InternalBattery")) continue;
    const QVariant cur = d.value(QStringLiteral("Current Capacity"));
    const QVariant max = d.value(QStringLiteral("Max Capacity"));
    // Skips just this entry, so a later battery can still qualify, and ensures a maximum above
    // zero for the percentage.
    if (!isIntegerValue(cur) || !isIntegerValue(max) || max.toLongLong() <= 0) continue;
    PowerState s;
    s.percent = roundedPercent(cur.toLongLong(), max.toLongLong());
    const QVariant state = d.value(QStringLiteral("Power Source State"));
    // A missing or non-string state counts as unplugged and does not reject the entry.
    s.plugged = state.metaType().id() == QMetaType::QString && state.toString() == QLatin1String("AC Power");
    return s;
  }
  return std::nullopt;
}

std::optional<PowerState> PowerState::current(platform::PowerSources& sources) {
  if (!sources.available()) return std::nullopt;
  return fromSources(sources.sources());
}

std::optional<PowerState> PowerState::current() { return current(platform::Power::get()); }

}  // namespace pebra
