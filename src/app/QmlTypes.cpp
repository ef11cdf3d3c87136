/*
 * Runs the registration function of every area in a fixed sequence, behind a function-local flag
 * that turns any later call into a no-op.
 */
#include "app/QmlTypes.h"

namespace pebra {

void registerQmlTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  registerAppQmlTypes();
  registerNotchStateQmlTypes();
  registerNotchSurfaceQmlTypes();
  registerPanelBlocksQmlTypes();
  registerMediaQmlTypes();
  registerMediaViewsQmlTypes();
  registerRootViewQmlTypes();
  registerStripsQmlTypes();
  registerAlertsQmlTypes();
  registerHudQmlTypes();
  registerKeyboardLockQmlTypes();
  registerServicesQmlTypes();
  registerTranslateQmlTypes();
  registerPhotosQmlTypes();
}

}  // namespace pebra
