// The screen-time file reader: any bytes either decode whole or are refused,
// and what decodes writes back to a file that decodes to the same store and
// writes the same bytes again.
#include "FuzzMain.h"
#include "productivity/ScreenTimeManager.h"

using pebra::ScreenTimeManager;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto store = ScreenTimeManager::decode(pebra::fuzz::bytes(data, size));
  if (!store) return 0;
  const QByteArray file = ScreenTimeManager::encode(*store);
  const auto again = ScreenTimeManager::decode(file);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(*again == *store);
  FUZZ_CHECK(ScreenTimeManager::encode(*again) == file);
  for (const auto& day : again->apps)
    for (const auto& rec : day) {
      (void)ScreenTimeManager::isSystemProc(rec.bundleID, rec.name);
      (void)ScreenTimeManager::category(rec.bundleID, rec.name);
    }
  return 0;
}
