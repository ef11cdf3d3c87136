#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace pebra {

namespace platform {
class PowerSources;
}

// Battery levels (per cent) of one accessory, by part.
struct AccessoryBattery {
  std::optional<int> main;
  std::optional<int> left;
  std::optional<int> right;
  std::optional<int> box;  // charging case

  // "left", "right", "case" (any case) name their part; anything else is main.
  void set(int value, const QString& part);

  bool operator==(const AccessoryBattery& o) const {
    return main == o.main && left == o.left && right == o.right && box == o.box;
  }

  // Lower-cased source name → levels, from power-source descriptions.
  static QHash<QString, AccessoryBattery> fromSources(const QList<QVariantMap>& sources);
  // From `sources`; empty when it is unavailable.
  static QHash<QString, AccessoryBattery> all(platform::PowerSources& sources);
};

// Whole per cent of current / max, halves away from zero.
int roundedPercent(qint64 current, qint64 max);

// Whether a power-source value holds an integer (of any width).
bool isIntegerValue(const QVariant& v);

}  // namespace pebra
