#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "alerts/BluetoothManager.h"

namespace pebra {

// What the Bluetooth widget shows of the device list: with nothing
// connected the paired audio devices to connect ("offers", at most three,
// or a note), one connected device in detail ("single"), or the first three
// connected devices as rows ("rows"). A level of 20 % or less is low.
// QML: "BluetoothWidgetModel".
class BluetoothWidgetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(pebra::BluetoothManager* bluetooth READ bluetooth WRITE setBluetooth NOTIFY bluetoothChanged)
  Q_PROPERTY(QString layout READ layout NOTIFY changed)
  // Rows: {address, name, icon, connected, levelText, low, titleKey}.
  Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
  // The single device: {address, name, icon, levelText, fraction, low,
  // detail}; `detail` only for a device with a left or right level.
  Q_PROPERTY(QVariantMap single READ single NOTIFY changed)
  // The note's text key, empty when rows or a device show.
  Q_PROPERTY(QString noteKey READ noteKey NOTIFY changed)

 public:
  static constexpr int kMaxRows = 3;
  static constexpr int kLowLevel = 20;

  explicit BluetoothWidgetModel(QObject* parent = nullptr);

  BluetoothManager* bluetooth() const { return m_bluetooth; }
  void setBluetooth(BluetoothManager* manager);
  QString layout() const { return m_layout; }
  QVariantList rows() const { return m_rows; }
  QVariantMap single() const { return m_single; }
  QString noteKey() const { return m_noteKey; }

  // The widget came on screen: the list is asked for afresh.
  Q_INVOKABLE void shown();
  // Connects or disconnects the device of a row.
  Q_INVOKABLE void toggle(const QString& address);

  static bool isAudio(BTType type);
  static bool isLow(int level) { return level <= kLowLevel; }

 signals:
  void bluetoothChanged();
  void changed();

 private:
  void update();

  QPointer<BluetoothManager> m_bluetooth;
  QString m_layout = QStringLiteral("offers");
  QVariantList m_rows;
  QVariantMap m_single;
  QString m_noteKey = QStringLiteral("widget.bluetooth.none");
};

}  // namespace pebra
