/*
 * Registers the HUD's QML types in the module Pebra 1.0, to be called before QML that uses them is
 * loaded.
 */
#include <QQmlEngine>

#include "alerts/HUDActivity.h"
#include "alerts/LiquidBar.h"
#include "alerts/SystemHUDManager.h"
#include "notch/SidesActivity.h"

namespace pebra {

void registerHudQmlTypes() {
  // Makes repeated calls harmless; the flag has no lock, so calls belong on one thread.
  static bool done = false;
  if (done) return;
  done = true;
  qmlRegisterSingletonType<HUDActivity>("Pebra", 1, 0, "HUDLook",
                                        [](QQmlEngine*, QJSEngine*) -> QObject* { return new HUDActivity; });
  qmlRegisterType<LiquidBar>("Pebra", 1, 0, "LiquidBar");
  qmlRegisterType<SidesActivity>("Pebra", 1, 0, "SidesActivity");
  qmlRegisterUncreatableType<SystemHUDManager>("Pebra", 1, 0, "SystemHUDManager",
                                               QStringLiteral("made by the application"));
}

}  // namespace pebra
