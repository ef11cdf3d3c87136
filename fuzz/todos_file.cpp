// The tasks file reader: any bytes either decode whole or are refused, and
// what decodes writes back to a file that decodes to the same tasks and
// writes the same bytes again; each task is in exactly one of the trash and
// "All", and in "All" in exactly one of "Active" and "Done".
#include "FuzzMain.h"
#include "productivity/TodoManager.h"

using pebra::TodoFilter;
using pebra::TodoManager;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto tasks = TodoManager::decode(pebra::fuzz::bytes(data, size));
  if (!tasks) return 0;
  const QByteArray file = TodoManager::encode(*tasks);
  const auto again = TodoManager::decode(file);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(*again == *tasks);
  FUZZ_CHECK(TodoManager::encode(*again) == file);
  for (const auto& t : *again) {
    FUZZ_CHECK(t.belongsTo(TodoFilter::all) != t.belongsTo(TodoFilter::trash));
    FUZZ_CHECK(!t.belongsTo(TodoFilter::all) ||
               t.belongsTo(TodoFilter::active) != t.belongsTo(TodoFilter::done));
    (void)TodoManager::reminderRequest(t, QTimeZone::utc());
  }
  return 0;
}
