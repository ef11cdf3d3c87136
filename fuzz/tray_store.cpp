// What the tray reads from outside: its stored list of files (each entry
// decoded alone, and the whole list loaded by the model) and the PNG text
// keys of the desktop's thumbnail cache. The last byte picks which; the
// thumbnail case reads the URI from the front, the time from the last four
// bytes before it (little-endian) and the PNG from what is left.
#include <QBuffer>
#include <QImage>

#include "FuzzMain.h"
#include "core/UserDefaults.h"
#include "shelf/ThumbnailCache.h"
#include "shelf/TrayManager.h"

using namespace pebra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0: {
      const QByteArray entry = QByteArray::fromStdString(in.ConsumeRemainingBytesAsString());
      if (const auto url = trayBookmark::resolve(entry)) {
        FUZZ_CHECK(url->isLocalFile());
        FUZZ_CHECK(url->toLocalFile().startsWith(QLatin1Char('/')));
        // What is stored again resolves to the same file.
        const auto again = trayBookmark::make(*url);
        FUZZ_CHECK(again.has_value());
        const auto back = trayBookmark::resolve(*again);
        FUZZ_CHECK(back && back->toLocalFile() == url->toLocalFile());
      }
      break;
    }
    case 1: {
      // A stored list of entries; loading keeps only existing local files.
      QVariantList list;
      while (in.remaining_bytes() > 0 && list.size() < 16)
        list.append(QByteArray::fromStdString(in.ConsumeRandomLengthString(256)));
      UserDefaults defaults{QString()};
      defaults.setValue(TrayManager::key, list);
      TrayManager tray(defaults);
      FUZZ_CHECK(tray.count() <= list.size());
      for (const TrayItem& i : tray.items()) FUZZ_CHECK(i.url.isLocalFile());
      break;
    }
    default: {
      const QByteArray uri = QByteArray::fromStdString(in.ConsumeRandomLengthString(64));
      const qint64 mtime = in.ConsumeIntegral<uint32_t>();
      const QByteArray png = QByteArray::fromStdString(in.ConsumeRemainingBytesAsString());
      const QImage image = thumbnailCache::decode(png, uri, mtime);
      if (!image.isNull()) FUZZ_CHECK(image.width() <= 4096 && image.height() <= 4096);
      break;
    }
  }
  return 0;
}
