// What other clients put on their windows and desktop entries: WM_CLASS
// bytes split into two strings, and a localized Name for any locale is
// the entry's Name or one of its translations.
#include "FuzzMain.h"
#include "platform/FrontmostApp.h"
#include "platform/DesktopEntries.h"

using pebra::platform::FrontmostApp;
using pebra::platform::DesktopEntries;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string wm = in.ConsumeRandomLengthString(256);
  const auto [instance, cls] = FrontmostApp::splitWmClass(QByteArray(wm.data(), qsizetype(wm.size())));
  FUZZ_CHECK(!instance.contains(QChar(0)) && !cls.contains(QChar(0)));
  FUZZ_CHECK(instance.size() + cls.size() <= qsizetype(wm.size()));

  const QString locale = pebra::fuzz::text(in, 24);
  const std::string rest = in.ConsumeRemainingBytesAsString();
  const auto entry = DesktopEntries::parse(QByteArray(rest.data(), qsizetype(rest.size())));
  if (!entry) return 0;
  const QString name = entry->nameFor(locale);
  FUZZ_CHECK(name == entry->name || entry->localizedNames.values().contains(name));
  return 0;
}
