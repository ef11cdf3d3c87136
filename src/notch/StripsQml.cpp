/*
 * Registers the strips singleton and the creatable drop type with the "Pebra" 1.0 QML module; a
 * static flag makes repeated calls harmless.
 */
#include <QQmlEngine>

#include "notch/StripDrop.h"
#include "notch/Strips.h"

namespace pebra {

void registerStripsQmlTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  qmlRegisterSingletonType<Strips>("Pebra", 1, 0, "Strips",
                                   [](QQmlEngine*, QJSEngine*) -> QObject* { return new Strips; });
  qmlRegisterType<StripDrop>("Pebra", 1, 0, "StripDrop");
}

}  // namespace pebra
