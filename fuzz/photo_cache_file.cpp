// The photo list's cache file as found on disk: what decodes is written
// back to the same bytes' meaning, and every filter keeps a subset in order.
#include <QDateTime>
#include <QTimeZone>

#include "FuzzMain.h"
#include "photos/DrivePhoto.h"

using namespace pebra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto list = photoList::decodeFile(fuzz::bytes(data, size));
  if (!list) return 0;
  const QByteArray encoded = photoList::encodeFile(*list);
  const auto back = photoList::decodeFile(encoded);
  FUZZ_CHECK(back && *back == *list);
  FUZZ_CHECK(photoList::encodeFile(*back) == encoded);
  const QDateTime now = QDateTime::fromSecsSinceEpoch(1709164800, QTimeZone::utc());
  const auto today = photoList::pick(photoList::Filter::today, *list, now, QTimeZone::utc());
  qsizetype at = 0;
  for (const DrivePhoto& p : today) {
    while (at < list->size() && !(list->at(at) == p)) ++at;
    FUZZ_CHECK(at < list->size());
    const auto moment = p.moment();
    FUZZ_CHECK(moment && moment->date().month() == 2 && moment->date().day() == 29);
    ++at;
  }
  for (const DrivePhoto& p : photoList::pick(photoList::Filter::favorites, *list, now, QTimeZone::utc()))
    FUZZ_CHECK(p.favorite);
  return 0;
}
