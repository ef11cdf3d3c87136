// What the engine writes on its standard output: taken only as UTF-8 text
// within the bound, and then exactly that text.
#include "FuzzMain.h"
#include "platform/ApertiumPairs.h"

using namespace pebra::platform::apertium;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = pebra::fuzz::bytes(data, size);
  const auto text = decodeOutput(bytes);
  if (!text) return 0;
  FUZZ_CHECK(bytes.size() <= kMaxOutputBytes);
  QByteArray back = text->toUtf8();
  if (!bytes.startsWith("\xef\xbb\xbf")) FUZZ_CHECK(back == bytes);
  return 0;
}
