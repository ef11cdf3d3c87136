// The defaults file decoder: any bytes either decode (less the entries that
// do not) or are refused, and what decodes writes back to a file that
// decodes whole to the same values.
#include "FuzzMain.h"
#include "core/UserDefaults.h"

using pebra::UserDefaults;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<QVariantMap> values = UserDefaults::decode(pebra::fuzz::bytes(data, size));
  if (!values) return 0;
  const QByteArray file = UserDefaults::encode(*values);
  bool dropped = true;
  const std::optional<QVariantMap> again = UserDefaults::decode(file, &dropped);
  FUZZ_CHECK(again.has_value() && !dropped);
  FUZZ_CHECK(again->keys() == values->keys());
  // Compared in file form: NaN is unequal to itself as a value.
  FUZZ_CHECK(UserDefaults::encode(*again) == file);
  for (auto it = again->cbegin(); it != again->cend(); ++it)
    FUZZ_CHECK(UserDefaults::typeOf(it.value()) == UserDefaults::typeOf(values->value(it.key())));
  return 0;
}
