/*
 * Turns the Bluetooth page's events into calls on the manager and filters its device lists for the
 * view. The functions keep no state; scanning state lives in the manager.
 */
#include "alerts/BluetoothPage.h"

#include "alerts/BluetoothManager.h"
#include "core/Localization.h"

namespace pebra {

QString BluetoothPage::text(const QString& key) { return L(key); }

QVariantList BluetoothPage::connectedOf(const QVariantList& devices) {
  QVariantList out;
  for (const QVariant& v : devices)
    if (v.value<BTDevice>().connected) out << v;
  return out;
}

QVariantList BluetoothPage::match(const QVariantList& devices, const QString& search) {
  const QString needle = search.trimmed();
  // A search of blanks only counts as empty and keeps the whole list.
  if (needle.isEmpty()) return devices;
  QVariantList out;
  for (const QVariant& v : devices)
    if (v.value<BTDevice>().name.contains(needle, Qt::CaseInsensitive)) out << v;
  return out;
}

QVariantList BluetoothPage::pairedOf(const QVariantList& devices, const QString& search) {
  QVariantList disconnected;
  for (const QVariant& v : devices)
    if (!v.value<BTDevice>().connected) disconnected << v;
  return match(disconnected, search);
}

void BluetoothPage::scanPressed(BluetoothManager* manager) {
  if (!manager) return;
  const bool was = manager->scanAround();
  // Switched before the scan stops, so that late finds are dropped and the cleared list stays
  // empty.
  manager->setScanAround(!was);
  if (was) {
    manager->stopScan();
    manager->setNearby({});
  } else {
    manager->startScan();
  }
}

void BluetoothPage::shown(BluetoothManager* manager) {
  if (manager) manager->refresh();
}

void BluetoothPage::hidden(BluetoothManager* manager, bool editing) {
  // The scan continues while editing. scanAround is left alone, so shown() resumes scanning
  // through refresh().
  if (manager && !editing) manager->stopScan();
}

}  // namespace pebra
