// The Shortcuts tool's listing: every item has a UUID-form id and a name
// without blanks around it that is not empty, and its line parses back to
// the same item.
#include "FuzzMain.h"
#include "services/ShortcutsRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const pebra::ShortcutItem& item : pebra::parseShortcutListing(pebra::fuzz::bytes(data, size))) {
    FUZZ_CHECK(pebra::ShortcutItem::isUuid(item.id));
    FUZZ_CHECK(!item.name.isEmpty());
    for (QChar end : {item.name.front(), item.name.back()}) FUZZ_CHECK(end != QLatin1Char(' ') && end != QLatin1Char('\t'));
    const auto again = pebra::ShortcutItem::fromLine(item.name + " (" + item.id + ")");
    FUZZ_CHECK(again.has_value() && *again == item);
  }
  return 0;
}
