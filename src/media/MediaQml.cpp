#include "app/QmlTypes.h"

namespace pebra {

void registerMediaQmlTypes() {}

}  // namespace pebra
