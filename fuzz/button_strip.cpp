// The button-strip decoder (buttons and their actions): a decoded strip
// encodes and decodes to itself; labels and titles of any action are safe to
// compute.
#include "FuzzMain.h"
#include "notch/strips/NotchButton.h"

using namespace pebra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QString error;
  const auto strip = decodeStrip(fuzz::bytes(data, size), &error);
  if (!strip) {
    FUZZ_CHECK(!error.isEmpty());
    return 0;
  }
  const auto again = decodeStrip(encodeStrip(*strip));
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(*again == *strip);
  for (const NotchButton& b : *strip) {
    (void)b.action.label();
    if (b.action.kind() == NotchAction::Kind::openView) (void)NotchAction::pageTitle(b.action.payload());
    const auto placed = placing(*strip, b, int(strip->size()) / 2, 8);
    if (placed) FUZZ_CHECK(placed->size() <= std::max<qsizetype>(strip->size(), 8));
  }
  return 0;
}
