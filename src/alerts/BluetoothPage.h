#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace pebra {

class BluetoothManager;

// The decisions of the Bluetooth page, for its QML view (singleton
// "BluetoothPage").
class BluetoothPage : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
 public:
  using QObject::QObject;

  // Text of a key in the interface language.
  Q_INVOKABLE static QString text(const QString& key);
  // The connected devices of a device list, in order.
  Q_INVOKABLE static QVariantList connectedOf(const QVariantList& devices);
  // The disconnected devices whose names contain the search text.
  Q_INVOKABLE static QVariantList pairedOf(const QVariantList& devices, const QString& search);
  // The devices whose names contain the search text (trimmed, case ignored);
  // all of them for an empty text.
  Q_INVOKABLE static QVariantList match(const QVariantList& devices, const QString& search);
  // The connected column keeps a fixed width when two or more parts show.
  Q_INVOKABLE static bool connectedWidthFixed(const QStringList& parts) { return parts.size() >= 2; }
  // The scan chip's action.
  Q_INVOKABLE static void scanPressed(pebra::BluetoothManager* manager);
  // The page came on screen / left it.
  Q_INVOKABLE static void shown(pebra::BluetoothManager* manager);
  Q_INVOKABLE static void hidden(pebra::BluetoothManager* manager, bool editing);
};

}  // namespace pebra
