// What the uploads read from outside: the server's init reply, EXIF data of
// dropped pictures (a JPEG's start or a HEIC's EXIF block), and the creation
// time the video probe prints. Nothing crashes; what reads back is sound,
// and an EXIF block made upright goes into a JPEG segment and reads again.
#include <QDateTime>

#include "FuzzMain.h"
#include "photos/PhotoDrive.h"
#include "photos/PhotoUpload.h"
#include "platform/VideoTools.h"

using namespace pebra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzz::bytes(data, size);
  if (const auto reply = PhotoDrive::parseCreated(bytes)) FUZZ_CHECK(!reply->id || !reply->id->isNull());
  if (const auto date = PhotoUpload::exifDate(bytes)) FUZZ_CHECK(date->isValid());
  if (const auto upright = PhotoUpload::uprightExif(bytes)) {
    FUZZ_CHECK(upright->startsWith(QByteArray("Exif\0\0", 6)) && upright->size() <= 65533);
    const QByteArray jpeg = PhotoUpload::withExif(QByteArray("\xFF\xD8\xFF\xD9", 4), *upright);
    FUZZ_CHECK(jpeg.size() == 4 + 4 + upright->size() && jpeg.startsWith("\xFF\xD8\xFF\xE1"));
    FUZZ_CHECK(PhotoUpload::uprightExif(*upright).has_value());
    PhotoUpload::exifDate(jpeg);
  }
  if (const auto made = platform::FfmpegVideoTools::parseCreationTime(bytes))
    FUZZ_CHECK(made->isValid() && made->timeSpec() == Qt::UTC);
  return 0;
}
