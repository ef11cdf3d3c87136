/*
 * Compares zone temperatures with trip points gathered once by discover(). That scan keeps the
 * lowest usable "hot" and "critical" trip of each zone, and state() reports the worst level found
 * across the zones.
 */
#include "platform/ThermalState.h"

#include <algorithm>

#include "platform/SystemFiles.h"

namespace pebra::platform {

namespace {
const QString kThermal = QStringLiteral("/sys/class/thermal/");
}  // namespace

std::optional<long long> parseMillidegrees(const QByteArray& text) {
  bool ok = false;
  const long long v = text.trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return v;
}

void ThermalZones::discover() {
  // The list is set before the scan, so even a failed or empty scan is remembered and not
  // repeated.
  m_zones.emplace();
  QStringList names = m_files.list(kThermal).value_or(QStringList());
  std::sort(names.begin(), names.end());
  for (const QString& name : names) {
    if (!name.startsWith(QLatin1String("thermal_zone"))) continue;
    const QString dir = kThermal + name + QLatin1Char('/');
    Zone zone{dir + QStringLiteral("temp"), std::nullopt, std::nullopt};
    for (const QString& entry : m_files.list(dir).value_or(QStringList())) {
      if (!entry.startsWith(QLatin1String("trip_point_")) || !entry.endsWith(QLatin1String("_type"))) continue;
      const QByteArray type = m_files.read(dir + entry, 64).value_or(QByteArray()).trimmed();
      std::optional<long long>* slot = type == "hot" ? &zone.hot : type == "critical" ? &zone.critical : nullptr;
      if (!slot) continue;
      // sizeof counts the closing zero, so 4 characters go: "trip_point_0_type" becomes
      // "trip_point_0_temp".
      const QString tempFile = dir + entry.chopped(int(sizeof("type") - 1)) + QStringLiteral("temp");
      const auto t = parseMillidegrees(m_files.read(tempFile, 64).value_or(QByteArray()));
      // A trip at or below 0 is a placeholder some firmware leaves.
      if (!t || *t <= 0) continue;
      // The lowest trip wins: with 90000 and 85000, the zone counts from 85000.
      if (!*slot || *t < **slot) *slot = t;
    }
    if (zone.hot || zone.critical) m_zones->append(zone);
  }
}

ThermalState ThermalZones::state() {
  if (!m_zones) discover();
  ThermalState state = ThermalState::nominal;
  for (const Zone& z : *m_zones) {
    const auto t = parseMillidegrees(m_files.read(z.temp, 64).value_or(QByteArray()));
    // An unreadable temperature arrives here as empty text, fails to parse and leaves the other
    // zones to decide.
    if (!t) continue;
    // Critical ends the search, while serious does not, because a later zone may still be
    // critical.
    if (z.critical && *t >= *z.critical) return ThermalState::critical;
    if (z.hot && *t >= *z.hot) state = ThermalState::serious;
  }
  return state;
}

}  // namespace pebra::platform
