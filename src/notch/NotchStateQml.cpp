/*
 * Registers two types in the "Pebra" 1.0 QML module: a controller that QML can name but not
 * create, and a singleton that the engine builds through a factory and then owns.
 */
#include <QtQml>

#include "app/QmlTypes.h"
#include "notch/NotchController.h"
#include "notch/SideItem.h"

namespace pebra {

void registerNotchStateQmlTypes() {
  qmlRegisterUncreatableType<NotchController>("Pebra", 1, 0, "NotchController",
                                              QStringLiteral("The notch controller is made by the application."));
  qmlRegisterSingletonType<SideItems>("Pebra", 1, 0, "SideItems",
                                      [](QQmlEngine*, QJSEngine*) -> QObject* { return new SideItems; });
}

}  // namespace pebra
