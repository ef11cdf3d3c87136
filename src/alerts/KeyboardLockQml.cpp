/*
 * Registers the lock's two types with QML as Pebra 1.0; a static flag makes later calls return
 * before they register anything again.
 */
#include <QJSEngine>
#include <QQmlEngine>

#include "alerts/KeyboardLockController.h"
#include "alerts/KeyboardLockHold.h"

namespace pebra {

void registerKeyboardLockQmlTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  // The one lock, for the views that offer it (isLocked, lock()).
  qmlRegisterSingletonType<KeyboardLockController>(
      "Pebra", 1, 0, "KeyboardLock", [](QQmlEngine*, QJSEngine*) -> QObject* {
        KeyboardLockController* c = &KeyboardLockController::shared();
        // Without this the engine would own the object it gets here and delete it with itself,
        // while shared() still hands it out.
        QJSEngine::setObjectOwnership(c, QJSEngine::CppOwnership);
        return c;
      });
  qmlRegisterUncreatableType<KeyboardLockHold>("Pebra", 1, 0, "KeyboardLockHold",
                                               QStringLiteral("Made by the keyboard lock for its overlays."));
}

}  // namespace pebra
