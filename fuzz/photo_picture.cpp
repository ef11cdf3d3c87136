// Picture bytes as the photo server sends them (thumbnails and full files),
// decoded at the sizes the views ask: a picture never has a longer side
// above the asked size.
#include <algorithm>

#include "FuzzMain.h"
#include "photos/PhotoDrive.h"

using namespace pebra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzz::bytes(data, size);
  for (int pixels : {240, 1400}) {
    const QImage image = PhotoDrive::shrink(bytes, pixels);
    if (image.isNull()) continue;
    FUZZ_CHECK(std::max(image.width(), image.height()) <= pixels);
  }
  return 0;
}
