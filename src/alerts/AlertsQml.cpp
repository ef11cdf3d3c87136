/*
 * Registers the alert and Bluetooth types with Qt's meta-type system and the QML module Pebra 1.0,
 * so it has to run before QML that uses these names is loaded. The two managers can be named in
 * QML but not created there.
 */
#include <QQmlEngine>

#include "alerts/BluetoothManager.h"
#include "alerts/BluetoothPage.h"
#include "alerts/NotchAlert.h"
#include "alerts/NotchAlertCenter.h"
#include "alerts/NotchAlertLook.h"

namespace pebra {

// The alert centre, the Bluetooth list and the helpers of their views.
void registerAlertsQmlTypes() {
  qRegisterMetaType<NotchAlert>();
  qRegisterMetaType<BTDevice>();
  qmlRegisterUncreatableType<NotchAlertCenter>("Pebra", 1, 0, "NotchAlertCenter", QStringLiteral("made in C++"));
  qmlRegisterUncreatableType<BluetoothManager>("Pebra", 1, 0, "BluetoothManager", QStringLiteral("made in C++"));
  qmlRegisterUncreatableMetaObject(NotchAlert::staticMetaObject, "Pebra", 1, 0, "NotchAlertTint",
                                   QStringLiteral("enumeration"));
  // The engine calls this function on first use and then owns the object it returns.
  qmlRegisterSingletonType<BluetoothPage>("Pebra", 1, 0, "BluetoothPage",
                                          [](QQmlEngine*, QJSEngine*) -> QObject* { return new BluetoothPage; });
  qmlRegisterSingletonType<NotchAlertLook>("Pebra", 1, 0, "NotchAlertLook",
                                           [](QQmlEngine*, QJSEngine*) -> QObject* { return new NotchAlertLook; });
}

}  // namespace pebra
