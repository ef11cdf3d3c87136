#pragma once

namespace pebra {

// Registers every C++ type that QML uses, under the module "Pebra" 1.0.
// Called once before the first QML engine is made; safe to call again.
void registerQmlTypes();

// One registration function per area; each lives beside the types it
// registers.
void registerAppQmlTypes();
void registerNotchStateQmlTypes();
void registerNotchSurfaceQmlTypes();
void registerPanelBlocksQmlTypes();
void registerMediaQmlTypes();
void registerMediaViewsQmlTypes();
void registerRootViewQmlTypes();
void registerStripsQmlTypes();
void registerAlertsQmlTypes();
void registerHudQmlTypes();
void registerKeyboardLockQmlTypes();
void registerServicesQmlTypes();
void registerTranslateQmlTypes();
void registerPhotosQmlTypes();

}  // namespace pebra
