/*
 * Registers the notch's shape item, which QML can create freely, and its window type, which QML
 * can refer to but gets an error message for creating.
 */
#include <QtQml/qqml.h>

#include "app/QmlTypes.h"
#include "notch/NotchShapeItem.h"
#include "notch/NotchWindow.h"

namespace pebra {

void registerNotchSurfaceQmlTypes() {
  qmlRegisterType<NotchShapeItem>("Pebra", 1, 0, "NotchShapeItem");
  qmlRegisterUncreatableType<NotchWindow>("Pebra", 1, 0, "NotchWindow",
                                          QStringLiteral("The notch window is made in C++"));
}

}  // namespace pebra
