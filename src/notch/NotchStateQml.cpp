#include "app/QmlTypes.h"

namespace pebra {

void registerNotchStateQmlTypes() {}

}  // namespace pebra
