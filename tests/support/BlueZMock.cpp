/*
 * Drives a mocked BlueZ over D-Bus. The constructor brings up a bus, then the mock process, then
 * an adapter, and leaves ok() false if a step fails. Adding, pairing and connecting go through
 * mockCall() to the mock's root object, while property changes go to the device's own path. Both
 * routes end in DbusMock::call(), so ok() must be true before they are used.
 */
#include "support/BlueZMock.h"

#include <QDBusVariant>

namespace pebra::test {

namespace {
const QString kAdapter = QStringLiteral("hci0");
const QString kBluezMock = QStringLiteral("org.bluez.Mock");
const QString kMock = QStringLiteral("org.freedesktop.DBus.Mock");
}  // namespace

bool BlueZMock::available() { return PrivateDbus::available() && DbusMock::available(); }

BlueZMock::BlueZMock() : m_bus(std::make_unique<PrivateDbus>(PrivateDbus::Kind::System)) {
  // Without a bus m_mock stays null.
  if (!m_bus->ok()) return;
  m_conn = m_bus->connection();
  m_mock = std::make_unique<DbusMock>(m_bus->address(), m_conn, QStringLiteral("bluez5"), QStringLiteral("org.bluez"));
  m_ok = m_mock->ok() && mockCall(QStringLiteral("AddAdapter"), {kAdapter, QStringLiteral("Laptop")});
}

QString BlueZMock::adapterPath() { return QStringLiteral("/org/bluez/") + kAdapter; }

QString BlueZMock::devicePath(const QString& address) {
  // Object paths allow no colons: "AA:BB:CC:DD:EE:FF" ends up as
  // "/org/bluez/hci0/dev_AA_BB_CC_DD_EE_FF". replace() works in place, hence the copy.
  return adapterPath() + QStringLiteral("/dev_") + QString(address).replace(QLatin1Char(':'), QLatin1Char('_'));
}

bool BlueZMock::mockCall(const QString& method, const QVariantList& args) {
  // An error or a timeout comes back as an ErrorMessage and counts as false.
  return m_mock->call(QStringLiteral("/"), kBluezMock, method, args).type() == QDBusMessage::ReplyMessage;
}

bool BlueZMock::addDevice(const QString& address, const QString& name) {
  return mockCall(QStringLiteral("AddDevice"), {kAdapter, address, name});
}

bool BlueZMock::addPaired(const QString& address, const QString& name, quint32 deviceClass) {
  // Pairing is tried only once the device exists. The cast makes Qt send a signed D-Bus integer; a
  // quint32 would go out as an unsigned one.
  return addDevice(address, name) && mockCall(QStringLiteral("PairDevice"), {kAdapter, address, int(deviceClass)});
}

void BlueZMock::setDeviceProperty(const QString& address, const QString& name, const QVariant& value) {
  // Set takes a variant as its third argument, so the value is wrapped; bare, it would be sent
  // under its own type.
  m_mock->call(devicePath(address), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
               {QStringLiteral("org.bluez.Device1"), name, QVariant::fromValue(QDBusVariant(value))});
}

void BlueZMock::addBattery(const QString& address, int percentage) {
  // The uchar cast makes the percentage a D-Bus byte inside the variant.
  m_mock->call(devicePath(address), kMock, QStringLiteral("AddProperty"),
               {QStringLiteral("org.bluez.Battery1"), QStringLiteral("Percentage"),
                QVariant::fromValue(QDBusVariant(QVariant::fromValue(uchar(percentage))))});
}

bool BlueZMock::connectDevice(const QString& address) {
  return mockCall(QStringLiteral("ConnectDevice"), {kAdapter, address});
}

bool BlueZMock::disconnectDevice(const QString& address) {
  return mockCall(QStringLiteral("DisconnectDevice"), {kAdapter, address});
}

}  // namespace pebra::test
