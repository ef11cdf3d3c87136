/*
 * Serves power sources as property maps that the test builds with the static helpers or writes by
 * hand. Filling the list directly is silent, so listeners hear of it only once announce() is
 * called.
 */
#pragma once

#include <QList>
#include <QVariantMap>

#include "platform/PowerSources.h"

namespace pebra::test {

// Power sources set by the test.
class FakePower : public platform::PowerSources {
 public:
  bool isAvailable = true;
  QList<QVariantMap> list;

  bool available() const override { return isAvailable; }
  QList<QVariantMap> sources() const override { return list; }

  // Sets the internal battery and announces the change.
  void setBattery(int percent, bool plugged, bool announce = true) {
    // Replaces the whole list, so accessories have to be appended after this call.
    list = {battery(percent, plugged)};
    if (announce) emit changed();
  }
  static QVariantMap battery(int percent, bool plugged) {
    return {{"Type", QStringLiteral("InternalBattery")},
            {"Name", QStringLiteral("BAT0")},
            {"Current Capacity", percent},
            {"Max Capacity", 100},
            {"Power Source State", plugged ? QStringLiteral("AC Power") : QStringLiteral("Battery Power")}};
  }
  static QVariantMap accessory(const QString& name, qint64 cur, qint64 max, const QVariant& part = {}) {
    QVariantMap m{{"Type", QStringLiteral("Accessory")}, {"Name", name}, {"Current Capacity", cur}, {"Max Capacity", max}};
    // Without a valid part the key is absent, not present with an empty value.
    if (part.isValid()) m.insert("Part Identifier", part);
    return m;
  }
  void announce() { emit changed(); }
};

}  // namespace pebra::test
