/*
 * Reduces the manager's device list to one of three layouts and the ready-made maps that QML
 * draws. A change of manager and the manager's two signals all lead to update(), which rebuilds
 * the whole state and announces it only when something differs. shown() and toggle() merely
 * forward to the manager and change nothing here themselves.
 */
#include "home/BluetoothWidgetModel.h"

namespace pebra {

namespace {

QString levelText(const BTDevice& d) {
  const std::optional<int> level = d.level();
  return level ? QString::number(*level) + QLatin1Char('%') : QString();
}

// An unknown level counts as not low; 20 is low and 21 is not.
bool lowLevel(const BTDevice& d) {
  const std::optional<int> level = d.level();
  return level && BluetoothWidgetModel::isLow(*level);
}

QVariantMap row(const BTDevice& d, const char* titleKey) {
  return {{QStringLiteral("address"), d.address},     {QStringLiteral("name"), d.name},
          {QStringLiteral("icon"), d.icon()},         {QStringLiteral("connected"), d.connected},
          {QStringLiteral("levelText"), levelText(d)}, {QStringLiteral("low"), lowLevel(d)},
          {QStringLiteral("titleKey"), QString::fromLatin1(titleKey)}};
}

}  // namespace

BluetoothWidgetModel::BluetoothWidgetModel(QObject* parent) : QObject(parent) {}

bool BluetoothWidgetModel::isAudio(BTType type) {
  return type == BTType::headphones || type == BTType::airpods || type == BTType::speaker;
}

void BluetoothWidgetModel::setBluetooth(BluetoothManager* manager) {
  if (m_bluetooth == manager) return;
  // Without this the previous manager's signals would go on triggering update().
  if (m_bluetooth) disconnect(m_bluetooth, nullptr, this, nullptr);
  m_bluetooth = manager;
  if (manager) {
    connect(manager, &BluetoothManager::devicesChanged, this, &BluetoothWidgetModel::update);
    connect(manager, &BluetoothManager::loadingChanged, this, &BluetoothWidgetModel::update);
  }
  emit bluetoothChanged();
  update();
}

void BluetoothWidgetModel::shown() {
  if (m_bluetooth) m_bluetooth->refresh();
}

void BluetoothWidgetModel::toggle(const QString& address) {
  if (m_bluetooth) m_bluetooth->toggleAddress(address);
}

void BluetoothWidgetModel::update() {
  // No manager is treated as an empty list, which ends in the "offers" layout with the "none"
  // note.
  const QList<BTDevice> devices = m_bluetooth ? m_bluetooth->devices() : QList<BTDevice>();
  QList<BTDevice> connected;
  for (const BTDevice& d : devices)
    if (d.connected) connected << d;

  QString layout;
  QVariantList rows;
  QVariantMap single;
  QString note;
  if (connected.size() == 1) {
    const BTDevice& d = connected.first();
    layout = QStringLiteral("single");
    const std::optional<int> level = d.level();
    // A level of 45 gives a fraction of 0.45, while an unknown level gives an invalid QVariant, so
    // QML can tell it from an empty battery at 0.
    single = {{QStringLiteral("address"), d.address},
              {QStringLiteral("name"), d.name},
              {QStringLiteral("icon"), d.icon()},
              {QStringLiteral("levelText"), levelText(d)},
              {QStringLiteral("fraction"), level ? QVariant(*level / 100.0) : QVariant()},
              {QStringLiteral("low"), lowLevel(d)},
              {QStringLiteral("detail"), d.batteryLeft || d.batteryRight ? d.levelDetail() : QString()}};
  } else if (connected.size() > 1) {
    layout = QStringLiteral("rows");
    // mid() stops at the end of the list, so two devices give two rows and five give the first
    // three.
    for (const BTDevice& d : connected.mid(0, kMaxRows)) rows << row(d, "bt.disconnect");
  } else {
    layout = QStringLiteral("offers");
    for (const BTDevice& d : devices) {
      // The type is tested before the limit, so other devices ahead in the list take no place from
      // audio ones.
      if (!isAudio(d.type)) continue;
      if (rows.size() == kMaxRows) break;
      rows << row(d, "bt.connect");
    }
    if (rows.isEmpty())
      note = m_bluetooth && m_bluetooth->loading() ? QStringLiteral("weather.loading")
                                                   : QStringLiteral("widget.bluetooth.none");
  }
  // The manager may signal without altering anything shown here; the comparison spares QML a
  // rebuild of its rows then. All four members are set before the signal, so a reader never sees a
  // mixed state.
  if (layout == m_layout && rows == m_rows && single == m_single && note == m_noteKey) return;
  m_layout = layout;
  m_rows = rows;
  m_single = single;
  m_noteKey = note;
  emit changed();
}

}  // namespace pebra
