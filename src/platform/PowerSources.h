#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "platform/Facility.h"
#include "platform/SystemFiles.h"

namespace pebra::platform {

// The machine's power sources, each as a description map with the keys
// "Type" ("InternalBattery" for the machine's own battery, "Accessory"
// otherwise), "Name", "Current Capacity" and "Max Capacity" (integers),
// "Power Source State" ("AC Power" or "Battery Power") and, for parts of one
// device, "Part Identifier".
class PowerSources : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~PowerSources() override = default;
  // False when the sources cannot be read at all.
  virtual bool available() const = 0;
  virtual QList<QVariantMap> sources() const = 0;

 signals:
  // Something about the sources changed.
  void changed();
};

// UPower over D-Bus, falling back to /sys/class/power_supply when UPower is
// not on the bus (read on demand then; no change events).
class UPowerSources : public PowerSources {
  Q_OBJECT
 public:
  UPowerSources();
  // `sysfsRoot` stands for /sys/class/power_supply.
  UPowerSources(const QDBusConnection& bus, const QString& sysfsRoot, int timeoutMs = 10000,
                QObject* parent = nullptr);
  ~UPowerSources() override;

  bool available() const override;
  QList<QVariantMap> sources() const override;

  // Descriptions from /sys/class/power_supply-like folder `root`.
  static QList<QVariantMap> readSysfs(const QString& root);
  // The same from `folder` of `files`. Batteries also carry, where the
  // kernel reports them: "Is Charging" (bool), "Time to Full Charge" and
  // "Time to Empty" (minutes), "Cycle Count", "Watts" (double, negative
  // while discharging), "Temperature" (°C), "Maximum Capacity" (full over
  // design capacity, per cent) and, while plugged into a USB-C source that
  // rates its power, "Adapter Watts".
  static QList<QVariantMap> readSysfs(const SystemFiles& files, const QString& folder);
  // The description of one UPower device from its properties; empty when
  // the device is no battery of any kind. `onBattery` is the daemon's flag.
  static QVariantMap describeUPower(const QVariantMap& props, bool onBattery);

 private slots:
  void reload();

 private:
  bool upowerPresent() const;

  QDBusConnection m_bus;
  QString m_sysfs;
  int m_timeoutMs;
  bool m_upower = false;
  QList<QVariantMap> m_cache;
  quint64 m_serial = 0;
};

using Power = Facility<PowerSources, UPowerSources>;

}  // namespace pebra::platform
