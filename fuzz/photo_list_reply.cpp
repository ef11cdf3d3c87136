// The photo server's replies: the list of "api/list" and the text of a
// refused post that may name a wait. A list that decodes survives the cache
// file unchanged, and every date of it can be taken apart.
#include <QDateTime>
#include <QTimeZone>

#include "FuzzMain.h"
#include "photos/DrivePhoto.h"
#include "photos/PhotoDrive.h"

using namespace pebra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzz::bytes(data, size);
  if (const auto list = photoList::parseReply(bytes)) {
    const auto back = photoList::decodeFile(photoList::encodeFile(*list));
    FUZZ_CHECK(back && *back == *list);
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1709164800, QTimeZone::utc());  // 29 February 2024
    for (const auto filter : {photoList::Filter::all, photoList::Filter::today, photoList::Filter::favorites})
      FUZZ_CHECK(photoList::pick(filter, *list, now, QTimeZone("Pacific/Kiritimati")).size() <= list->size());
  }
  for (int attempt = 0; attempt < PhotoDrive::kPostAttempts; ++attempt) {
    const double wait = PhotoDrive::retryWait(bytes, attempt);
    FUZZ_CHECK(wait == double(2 << attempt) || (wait >= 1 && wait <= 120));
  }
  return 0;
}
