#pragma once

#include <QDBusConnection>
#include <QString>
#include <QVariant>
#include <memory>

#include "support/DbusMock.h"
#include "support/PrivateDbus.h"

namespace pebra::test {

// BlueZ as python3-dbusmock's bluez5 template plays it, on a private system
// bus of its own, with one adapter "hci0" ("Laptop"). Devices are named by
// their address; every call blocks until the mock has answered.
class BlueZMock {
 public:
  BlueZMock();
  BlueZMock(const BlueZMock&) = delete;
  BlueZMock& operator=(const BlueZMock&) = delete;

  // Whether dbus-daemon and python3-dbusmock are installed.
  static bool available();

  // The bus is up, the template serves it and the adapter is there.
  bool ok() const { return m_ok; }
  QDBusConnection connection() const { return m_conn; }
  DbusMock& mock() { return *m_mock; }

  static QString adapterPath();
  static QString devicePath(const QString& address);

  // A device as discovery finds it: known, not paired. Whether it was added.
  bool addDevice(const QString& address, const QString& name);
  // A paired device of that class of device. Whether both steps were answered.
  bool addPaired(const QString& address, const QString& name, quint32 deviceClass);
  // Sets a property of the device's org.bluez.Device1 interface.
  void setDeviceProperty(const QString& address, const QString& name, const QVariant& value);
  // Gives the device an org.bluez.Battery1 with that percentage.
  void addBattery(const QString& address, int percentage);
  bool connectDevice(const QString& address);
  bool disconnectDevice(const QString& address);

 private:
  bool mockCall(const QString& method, const QVariantList& args);

  std::unique_ptr<PrivateDbus> m_bus;
  QDBusConnection m_conn{QString()};
  std::unique_ptr<DbusMock> m_mock;
  bool m_ok = false;
};

}  // namespace pebra::test
