// The stored window-layout shortcuts: decoded maps encode and decode again to
// the same map.
#include "FuzzMain.h"
#include "snapping/Shortcut.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto map = pebra::decodeShortcuts(pebra::fuzz::bytes(data, size));
  if (!map) return 0;
  const auto again = pebra::decodeShortcuts(pebra::encodeShortcuts(*map));
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(*again == *map);
  return 0;
}
