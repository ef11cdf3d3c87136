#include "app/QmlTypes.h"

namespace pebra {

void registerAppQmlTypes() {}

}  // namespace pebra
