#include "app/QmlTypes.h"

namespace pebra {

void registerPanelBlocksQmlTypes() {}

}  // namespace pebra
