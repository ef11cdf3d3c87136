#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <memory>

#include "platform/Facility.h"
#include "platform/SystemFiles.h"
#include "platform/Uevents.h"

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

// UPower over D-Bus, falling back to /sys/class/power_supply, followed by
// the kernel's power_supply uevents, when UPower is not on the bus. Nothing
// waits: which of the two serves is decided by an asynchronous question to
// the bus, and every reading (the first one too) arrives with changed().
// Until then there are no sources and available() is false.
class UPowerSources : public PowerSources {
  Q_OBJECT
 public:
  enum class Backend { deciding, upower, sysfs };

  UPowerSources();
  // `sysfsRoot` stands for /sys/class/power_supply; `uevents` for the
  // kernel's power_supply uevents (its socket is opened when none is given).
  // D-Bus calls are bounded by `timeoutMs`.
  UPowerSources(const QDBusConnection& bus, const QString& sysfsRoot, int timeoutMs = 10000,
                std::unique_ptr<UeventMonitor> uevents = nullptr, QObject* parent = nullptr);
  ~UPowerSources() override;

  Backend backend() const { return m_backend; }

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
  void decide(bool upower);
  void readSysfsAsync();

  QDBusConnection m_bus;
  QString m_sysfs;
  int m_timeoutMs;
  std::unique_ptr<UeventMonitor> m_uevents;
  Backend m_backend = Backend::deciding;
  bool m_sysfsPresent = false;
  bool m_sysfsRead = false;  // the first sysfs reading has arrived
  bool m_reading = false;    // a sysfs read is under way
  bool m_readAgain = false;  // a change came in during it
  QList<QVariantMap> m_cache;
  quint64 m_serial = 0;
};

using Power = Facility<PowerSources, UPowerSources>;

}  // namespace pebra::platform
