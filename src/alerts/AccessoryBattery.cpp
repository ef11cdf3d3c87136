/*
 * Groups power-source descriptions into battery levels per accessory. fromSources() checks each
 * description, works out the percentage and hands it to set(), which files it under the matching
 * part; all() does the same for the sources the platform reports.
 */
#include "alerts/AccessoryBattery.h"

#include <cmath>

#include "platform/PowerSources.h"

namespace pebra {

// Goes by the stored type, so a double, a boolean or numeric text is refused even if it could be
// converted.
bool isIntegerValue(const QVariant& v) {
  switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
      return true;
    default:
      return false;
  }
}

// 1 of 8 is 12.5 and gives 13. The caller must rule out a max of zero, as fromSources() does.
int roundedPercent(qint64 current, qint64 max) {
  return int(std::round(double(current) / double(max) * 100.0));  // std::round: halves away from zero
}

void AccessoryBattery::set(int value, const QString& part) {
  const QString p = part.toLower();
  if (p == QLatin1String("left")) left = value;
  else if (p == QLatin1String("right")) right = value;
  else if (p == QLatin1String("case")) box = value;
  else main = value;
}

QHash<QString, AccessoryBattery> AccessoryBattery::fromSources(const QList<QVariantMap>& sources) {
  QHash<QString, AccessoryBattery> out;
  for (const QVariantMap& d : sources) {
    const QVariant name = d.value(QStringLiteral("Name"));
    const QVariant cur = d.value(QStringLiteral("Current Capacity"));
    const QVariant max = d.value(QStringLiteral("Max Capacity"));
    if (name.metaType().id() != QMetaType::QString || !isIntegerValue(cur) || !isIntegerValue(max) || max.toLongLong() <= 0)
      continue;
    const QVariant part = d.value(QStringLiteral("Part Identifier"));
    const QString partText = part.metaType().id() == QMetaType::QString ? part.toString() : QString();
    // Sources sharing a name, whatever its case, fill one entry: "Buds" with part "Left" at 45 of
    // 50 sets left to 90. A repeated part overwrites the earlier level.
    out[name.toString().toLower()].set(roundedPercent(cur.toLongLong(), max.toLongLong()), partText);
  }
  return out;
}

QHash<QString, AccessoryBattery> AccessoryBattery::all(platform::PowerSources& sources) {
  if (!sources.available()) return {};
  return fromSources(sources.sources());
}

}  // namespace pebra
