#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace pebra {

namespace platform {
class BluetoothSystem;
class PowerSources;
struct BluetoothPeer;
struct BluetoothReport;
}  // namespace platform

// Kind of a Bluetooth device.
enum class BTType { keyboard, mouse, trackpad, headphones, airpods, speaker, phone, computer, printer, gamepad, watch, other };

// Symbol name of a kind.
QString btTypeIcon(BTType type);

// One device of the list.
class BTDevice {
  Q_GADGET
  Q_PROPERTY(QString id READ id)
  Q_PROPERTY(QString address MEMBER address)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString icon READ icon)
  Q_PROPERTY(bool connected MEMBER connected)
  Q_PROPERTY(QVariant level READ levelVariant)
  Q_PROPERTY(QString levelDetail READ levelDetail)
  // Level present and at most 20.
  Q_PROPERTY(bool low READ low)

 public:
  QString address;
  QString name;
  BTType type = BTType::other;
  bool connected = false;
  std::optional<int> batteryMain;
  std::optional<int> batteryLeft;
  std::optional<int> batteryRight;
  std::optional<int> batteryCase;

  QString id() const { return address; }
  QString icon() const { return btTypeIcon(type); }
  // Main level, else the lower of left and right; the case never counts.
  std::optional<int> level() const;
  QVariant levelVariant() const;
  // "80%", or "L 80%  R 75%  Case 60%" for earbuds, or empty.
  QString levelDetail() const;
  bool low() const;

  bool operator==(const BTDevice& o) const {
    return address == o.address && name == o.name && type == o.type && connected == o.connected &&
           batteryMain == o.batteryMain && batteryLeft == o.batteryLeft && batteryRight == o.batteryRight &&
           batteryCase == o.batteryCase;
  }
  bool operator!=(const BTDevice& o) const { return !(*this == o); }
};

// The Bluetooth device list: paired devices with kind, connection state and
// merged battery levels, devices found nearby, and connect, disconnect and
// forget. All on the main thread.
class BluetoothManager : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made in C++")
  Q_PROPERTY(QVariantList devices READ devicesList NOTIFY devicesChanged)
  Q_PROPERTY(QVariantList nearby READ nearbyList NOTIFY nearbyChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
  Q_PROPERTY(bool scanAround READ scanAround WRITE setScanAround NOTIFY scanAroundChanged)

 public:
  // Uses the process's Bluetooth and power-source facilities when none is given.
  explicit BluetoothManager(platform::BluetoothSystem* system = nullptr, platform::PowerSources* power = nullptr,
                            QObject* parent = nullptr);
  ~BluetoothManager() override;

  const QList<BTDevice>& devices() const { return m_devices; }
  const QList<BTDevice>& nearby() const { return m_nearby; }
  bool loading() const { return m_loading; }
  bool scanning() const { return m_scanning; }
  bool scanAround() const { return m_scanAround; }
  void setScanAround(bool on);
  void setNearby(const QList<BTDevice>& list);
  Q_INVOKABLE void clearNearby() { setNearby({}); }

  // Reloads the device list unless a reload runs (then `onLoaded` is dropped);
  // restarts the inquiry when scanAround is set; refreshes Battery service
  // values.
  void refresh(std::function<void()> onLoaded = {});
  Q_INVOKABLE void refreshNow() { refresh(); }
  Q_INVOKABLE void readAccessoryBatteries();
  Q_INVOKABLE void startScan();
  Q_INVOKABLE void stopScan();
  void toggle(const BTDevice& device);
  void forget(const BTDevice& device);
  Q_INVOKABLE void toggleAddress(const QString& address);
  Q_INVOKABLE void forgetAddress(const QString& address);

  // Delay between a connect/disconnect and its refresh (ms); 800.
  void setToggleRefreshDelay(int ms) { m_toggleRefreshMs = ms; }
  // Longest wait for a report (ms); 10000. A report that does not come in
  // time counts as an empty one.
  void setReportBound(int ms) { m_reportBoundMs = ms; }

  // --- Steps, exposed for tests.
  static std::optional<BTType> typeFromCoD(quint32 cod);
  static BTType deviceType(const std::optional<QString>& minor, quint32 cod, const QString& name);
  static std::optional<int> pct(const QJsonValue& value);
  // Devices of a report document, sorted.
  static QList<BTDevice> scanPaired(const QHash<QString, quint32>& codMap, const QJsonObject& report);
  static QString normalizedAddress(const QString& address);
  void applyBatteryCache(BTDevice& device);
  void applyBLEBattery();
  // The Battery service value under a lower-cased device name.
  const QHash<QString, int>& bleBattery() const { return m_ble; }

  QVariantList devicesList() const;
  QVariantList nearbyList() const;

 signals:
  void devicesChanged();
  void nearbyChanged();
  void loadingChanged();
  void scanningChanged();
  void scanAroundChanged();

 private:
  struct Levels {
    std::optional<int> main, left, right, box;
  };
  void setDevices(const QList<BTDevice>& list);
  void setLoading(bool on);
  void setScanning(bool on);
  void onFound(const platform::BluetoothPeer& peer);
  void onInquiryComplete();
  void onBattery(const QString& name, int value);
  BTDevice fromPeer(const platform::BluetoothPeer& peer) const;

  platform::BluetoothSystem& m_system;
  platform::PowerSources& m_power;
  QList<BTDevice> m_devices;
  QList<BTDevice> m_nearby;
  bool m_loading = false;
  bool m_scanning = false;
  bool m_scanAround = false;
  bool m_inquiry = false;
  QHash<QString, Levels> m_battCache;
  QHash<QString, int> m_ble;
  bool m_bleStarted = false;
  int m_toggleRefreshMs = 800;
  quint64 m_reloadSerial = 0;
  quint64 m_inquirySerial = 0;
  int m_reportBoundMs = 10000;
  QTimer m_reportGuard;
  void finishReload(quint64 serial, const platform::BluetoothReport& report, std::function<void()> onLoaded);
};

}  // namespace pebra

Q_DECLARE_METATYPE(pebra::BTDevice)
