#include "app/QmlTypes.h"

namespace pebra {

void registerNotchSurfaceQmlTypes() {}

}  // namespace pebra
