#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

#include "platform/Facility.h"

namespace pebra::platform {

// A Bluetooth device as the system knows it.
struct BluetoothPeer {
  QString address;       // as the system writes it
  QString name;          // alias, else name; empty when it has none
  quint32 classOfDevice = 0;
  bool connected = false;
  bool paired = false;
};

// What one reading of the system's device list gives: the paired devices
// (for their classes of device) and the report document
//   {"SPBluetoothDataType": [{"device_connected": [{name: {props}}],
//                             "device_not_connected": [...]}]}
// with the properties "device_address", "device_minorType" and
// "device_batteryLevelMain" ("80%").
struct BluetoothReport {
  QList<BluetoothPeer> paired;
  QJsonObject document;
};

// The system's Bluetooth stack.
class BluetoothSystem : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~BluetoothSystem() override = default;

  // Reads the device list off the main thread of control; `done` runs on the
  // main thread, with an empty report when the stack fails or does not
  // answer in time.
  virtual void readReport(std::function<void(BluetoothReport)> done) = 0;
  // The device object for an address, from what the stack last told.
  virtual std::optional<BluetoothPeer> device(const QString& address) const = 0;
  virtual void openConnection(const QString& address) = 0;
  virtual void closeConnection(const QString& address) = 0;
  // Unpairs; false when the device or the operation is missing.
  virtual bool remove(const QString& address) = 0;
  // Starts an inquiry of `seconds`; `started` runs on the main thread with
  // whether it started.
  virtual void startInquiry(int seconds, std::function<void(bool started)> started) = 0;
  virtual void stopInquiry() = 0;
  // Starts connection events; the devices already connected are reported
  // as connecting first.
  virtual void watchConnections() = 0;
  // Re-reads the Battery service values of connected devices (batteryValue).
  virtual void refreshBatteries() = 0;

 signals:
  void inquiryDeviceFound(const pebra::platform::BluetoothPeer& peer);
  void inquiryComplete();
  void deviceConnected(const pebra::platform::BluetoothPeer& peer);
  void deviceDisconnected(const pebra::platform::BluetoothPeer& peer);
  // A Battery service value of a connected, named device.
  void batteryValue(const QString& name, int value);
};

// BlueZ over D-Bus (the system bus by default). Every call is bounded by
// `timeoutMs`.
class BlueZBluetooth : public BluetoothSystem {
  Q_OBJECT
 public:
  BlueZBluetooth();
  explicit BlueZBluetooth(const QDBusConnection& bus, int timeoutMs = 10000, QObject* parent = nullptr);
  ~BlueZBluetooth() override;

  void readReport(std::function<void(BluetoothReport)> done) override;
  std::optional<BluetoothPeer> device(const QString& address) const override;
  void openConnection(const QString& address) override;
  void closeConnection(const QString& address) override;
  bool remove(const QString& address) override;
  void startInquiry(int seconds, std::function<void(bool started)> started) override;
  void stopInquiry() override;
  void watchConnections() override;
  void refreshBatteries() override;

  // "input-keyboard" → "Keyboard" and the like; empty when unknown.
  static QString minorTypeFromIcon(const QString& icon);
  // Builds a report from GetManagedObjects' answer (paths → interfaces → properties).
  static BluetoothReport reportFromObjects(const QHash<QString, QVariantMap>& devices,
                                           const QHash<QString, int>& batteries);

 private slots:
  void onInterfacesAdded(const QDBusMessage& msg);
  void onInterfacesRemoved(const QDBusMessage& msg);
  void onPropertiesChanged(const QDBusMessage& msg);

 private:
  struct Known {
    QString path;
    QString adapter;
    QVariantMap props;
    std::optional<int> battery;
  };
  void ensureSignals();
  void fetchObjects(std::function<void(bool ok)> done);
  BluetoothPeer peerOf(const Known& k) const;
  QString pathFor(const QString& address) const;
  QString adapterPath() const;
  void call(const QString& path, const QString& iface, const QString& method, const QVariantList& args = {});

  QDBusConnection m_bus;
  int m_timeoutMs;
  bool m_signals = false;
  bool m_watching = false;
  bool m_inquiry = false;
  QTimer m_inquiryTimer;
  QHash<QString, Known> m_known;  // path → device
  QStringList m_adapters;
};

using Bluetooth = Facility<BluetoothSystem, BlueZBluetooth>;

}  // namespace pebra::platform

Q_DECLARE_METATYPE(pebra::platform::BluetoothPeer)
