// Preparing files for the upload (types, pieces, fingerprint, capture date,
// HEIC copies, thumbnails, the init reply), and dropping files while signed
// out: the sign-in alert only.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <ctime>
#include <sys/stat.h>

#include "alerts/BluetoothManager.h"
#include "alerts/ManualClock.h"
#include "alerts/NotchAlertCenter.h"
#include "photos/PhotoDrive.h"
#include "settings/AppSettings.h"
#include "support/FakeBluetooth.h"
#include "support/FakePower.h"
#include "support/PhotoDriveFakes.h"
#include "platform/VideoTools.h"
#include "support/QtPrinters.h"
#include "support/TestPictures.h"
#include "support/UploadFiles.h"

using namespace pebra;

namespace {

// Built on first use and shared by the tests that need working tools; the test for missing tools
// makes its own object with other paths.
platform::VideoTools& videos() {
  static platform::FfmpegVideoTools tools;
  return tools;
}

// The code a helper fails with; none when it does not fail.
template <class F>
std::optional<PhotoUpload::Error::Code> failureOf(F f) {
  // Only PhotoUpload::Error is caught. Another exception type leaves the helper and fails the
  // test, so nullopt means that f returned normally.
  try {
    f();
  } catch (const PhotoUpload::Error& e) {
    return e.code;
  }
  return std::nullopt;
}

}  // namespace

TEST(PhotoUpload, SignedOutTheAlertAsksToSignInFirstForFiveSeconds) {
  test::PhotoDriveFakes fakes;
  auto drive = fakes.make();
  AppSettings settings(*fakes.defaults);
  test::FakeBluetooth bt;
  test::FakePower power;
  BluetoothManager manager(&bt, &power);
  auto clock = std::make_shared<test::ManualClock>();
  NotchAlertCenter alerts(settings, manager, &power, &bt, clock);
  drive->setAlerts(&alerts);
  // The fakes have to start signed out, or the checks below would say nothing about the sign-in
  // alert.
  ASSERT_FALSE(drive->signedIn());

  // Neither path is created by this test: the alert has to come from the sign-in state, whatever
  // the files are.
  drive->upload({QUrl::fromLocalFile("/data/a.jpg"), QUrl::fromLocalFile("/data/b.txt")});
  ASSERT_TRUE(alerts.current());
  EXPECT_EQ(alerts.current()->icon, "lock.fill");
  EXPECT_EQ(alerts.current()->text, "Sign in to Vistrel in Settings first");
  EXPECT_EQ(alerts.current()->tint, NotchAlert::Tint::orange);
  EXPECT_EQ(drive->upload().total, 0);
  // 4.9 seconds lies just inside the five, and 0.2 more makes 5.1, just past them. The clock is
  // moved by hand, so nothing really waits.
  clock->advance(4.9);
  EXPECT_TRUE(alerts.current());
  clock->advance(0.2);
  EXPECT_FALSE(alerts.current());
  EXPECT_TRUE(fakes.http.requests.isEmpty());
}

// --- file preparation --------------------------------------------------------

TEST(PhotoUpload, TypesComeFromTheLowerCasedExtension) {
  // An empty type stands for a file that is not accepted. The last two rows settle which dot
  // counts: in /p.jpg/README it belongs to the folder, and in archive.jpg.zip only the last
  // suffix, zip, is looked up.
  const struct {
    const char* path;
    const char* mime;
  } cases[] = {
      {"/p/IMG_0042.JPG", "image/jpeg"}, {"/p/a.jpeg", "image/jpeg"},   {"/p/b.PNG", "image/png"},
      {"/p/c.gif", "image/gif"},         {"/p/d.webp", "image/webp"},   {"/p/Beach.HEIC", "image/heic"},
      {"/p/e.heif", "image/heif"},       {"/p/f.MOV", "video/quicktime"}, {"/p/g.mp4", "video/mp4"},
      {"/p/h.m4v", "video/x-m4v"},       {"/p/scan.pdf", ""},           {"/p/README", ""},
      {"/p.jpg/README", ""},             {"/p/archive.jpg.zip", ""},
  };
  // The rows with a type use ten different extensions, jpg and jpeg counted apart, so an eleventh
  // entry in the table fails here until a row is added for it.
  EXPECT_EQ(PhotoUpload::mimes().size(), 10);
  for (const auto& c : cases) {
    EXPECT_EQ(PhotoUpload::mimeOf(QString::fromLatin1(c.path)), QLatin1String(c.mime)) << c.path;
    EXPECT_EQ(PhotoUpload::mimeOf(QUrl::fromLocalFile(QString::fromLatin1(c.path))), QLatin1String(c.mime)) << c.path;
  }
  EXPECT_TRUE(PhotoUpload::isHeif("/p/Beach.HEIC"));
  // Here heic is the whole file name and not an extension.
  EXPECT_FALSE(PhotoUpload::isHeif("/p/heic"));
}

TEST(PhotoUpload, PiecesAreEighteenMebibytesAndAShortFileFails) {
  QTemporaryDir dir;
  const QString path = dir.filePath("big.mp4");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  // Growing the empty file gives it exactly one piece of length without writing the content. The z
  // put in the last position then shows that the piece reaches the end of the file.
  ASSERT_TRUE(f.resize(PhotoUpload::kPieceBytes));
  ASSERT_TRUE(f.seek(PhotoUpload::kPieceBytes - 1) && f.putChar('z'));
  // PhotoUpload works from the path, not from this QFile, so bytes still in the buffer of f would
  // be missing from what it reads.
  f.flush();
  // 18 × 1,048,576 = 18,874,368. The literal keeps the constant from changing unnoticed.
  EXPECT_EQ(PhotoUpload::kPieceBytes, 18874368);
  EXPECT_EQ(PhotoUpload::size(path), 18874368);
  const QByteArray one = PhotoUpload::piece(0, path, PhotoUpload::kPieceBytes);
  EXPECT_EQ(one.size(), 18874368);
  EXPECT_EQ(one.back(), 'z');

  // The position is just behind the z, so this becomes byte 18,874,369 and starts a second piece.
  ASSERT_TRUE(f.putChar('!'));
  f.flush();
  const qint64 size = PhotoUpload::size(path);
  EXPECT_EQ(size, 18874369);
  // Piece 0 covers offsets 0 to 18,874,367. Piece 1 starts at 18,874,368 and is cut to the one
  // byte that the measured size leaves for it.
  EXPECT_EQ(PhotoUpload::piece(0, path, size).size(), 18874368);
  EXPECT_EQ(PhotoUpload::piece(1, path, size), QByteArray("!"));

  // Shrunk after it was measured: no short piece.
  ASSERT_TRUE(f.resize(PhotoUpload::kPieceBytes + 1 - 100));
  // The size passed in is still 18,874,369, but the file now has 18,874,269 bytes. Piece 0 would
  // come out 99 bytes short and piece 1 would start past the end, and both have to fail with the
  // same code.
  for (qint64 index : {0, 1}) {
    const std::optional<PhotoUpload::Error::Code> code = failureOf([&] { PhotoUpload::piece(index, path, size); });
    EXPECT_EQ(code, PhotoUpload::Error::Code::corruptFile) << index;
  }
}

TEST(PhotoUpload, FingerprintIsTheFilesOwnSha256AndOnlyRegularFilesAreRead) {
  QTemporaryDir dir;
  const QString path = dir.filePath("abc.jpg");
  ASSERT_TRUE(test::writeBytes(path, "abc"));
  // A fixed digest for three known bytes, in lower-case hex. Unlike the comparison further down,
  // it does not depend on QCryptographicHash being used correctly here.
  EXPECT_EQ(PhotoUpload::hash(path), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(PhotoUpload::size(path), 3);

  // Larger than one read block: the digest of the whole file.
  QByteArray big(int(PhotoUpload::kHashBlock) * 2 + 17, 'q');
  // Two full blocks and 17 bytes need at least three reads, the last one partial. A hash that
  // stopped after the first block or lost the tail would differ.
  ASSERT_TRUE(test::writeBytes(path, big));
  EXPECT_EQ(PhotoUpload::hash(path),
            QString::fromLatin1(QCryptographicHash::hash(big, QCryptographicHash::Sha256).toHex()));

  // Gone, a folder, a FIFO with no writer (which would block a plain open):
  // all fail at once.
  const QString fifo = dir.filePath("pipe.jpg");
  // The FIFO gets a .jpg name, so its extension cannot be the reason for turning it down.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // For the same bad input, size, hash and piece throw, while thumbnail returns an empty optional
  // and must not throw.
  for (const QString& bad : {dir.filePath("gone.jpg"), dir.path(), fifo}) {
    EXPECT_THROW(PhotoUpload::size(bad), PhotoUpload::Error) << bad.toStdString();
    EXPECT_THROW(PhotoUpload::hash(bad), PhotoUpload::Error) << bad.toStdString();
    EXPECT_THROW(PhotoUpload::piece(0, bad, 3), PhotoUpload::Error) << bad.toStdString();
    EXPECT_FALSE(PhotoUpload::thumbnail(bad, false, videos()));
  }
}

// The local time zone for one test.
struct Zone {
  // Members are initialised before the constructor body runs, so the outer value is kept before TZ
  // is replaced.
  QByteArray was = qgetenv("TZ");
  // An unset TZ and an empty one compare equal in was; this flag keeps them apart for the
  // destructor.
  bool had = qEnvironmentVariableIsSet("TZ");
  explicit Zone(const char* zone) {
    // The C library may go on using the zone it read earlier until tzset makes it look at TZ
    // again.
    qputenv("TZ", zone);
    ::tzset();
  }
  // This also runs when an ASSERT leaves the test early, so later tests in the process get their
  // own zone back.
  ~Zone() {
    if (had)
      qputenv("TZ", was);
    else
      qunsetenv("TZ");
    ::tzset();
  }
};

TEST(PhotoUpload, CaptureDateIsTheExifWallClockThenTheModificationTimeThenNow) {
  // The sign in Etc names is reversed, so GMT-2 is UTC+2. The EXIF text here names no zone and is
  // read as local time: 18:30:05 becomes 16:30:05 UTC. On a machine set to UTC, a missing
  // conversion would go unnoticed without this.
  Zone zone("Etc/GMT-2");  // two hours east of UTC
  QTemporaryDir dir;
  const QDateTime modified(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);
  // The two rows with a valid date have to give it. The others offer none that can be used: no
  // EXIF, an orientation alone, month 13 with day 45, plain words, a false GIF and an empty file.
  // Each of them falls through to the modification time.
  const struct {
    const char* name;
    QByteArray bytes;
    QDateTime taken;
  } cases[] = {
      {"exif.jpg", test::jpegBytes(test::halves(8, 8), test::exifBlock("2023:07:14 18:30:05")),
       QDateTime(QDate(2023, 7, 14), QTime(16, 30, 5), Qt::UTC)},
      // The extension does not decide: the content does.
      {"exif.png", test::jpegBytes(test::halves(8, 8), test::exifBlock("2023:07:14 18:30:05")),
       QDateTime(QDate(2023, 7, 14), QTime(16, 30, 5), Qt::UTC)},
      {"none.jpg", test::jpegBytes(test::halves(8, 8)), modified},
      {"orientation-only.jpg", test::jpegBytes(test::halves(8, 8), test::exifBlock(nullptr, 6)), modified},
      {"bad.jpg", test::jpegBytes(test::halves(8, 8), test::exifBlock("2023:13:45 18:30:05")), modified},
      {"words.jpg", test::jpegBytes(test::halves(8, 8), test::exifBlock("yesterday evening")), modified},
      {"text.gif", "GIF89a not really", modified},
      {"empty.jpg", "", modified},
  };
  for (const auto& c : cases) {
    const QString path = dir.filePath(c.name);
    ASSERT_TRUE(test::writeBytes(path, c.bytes));
    QFile f(path);
    // The time is set after the content is written, because a later write would move it to now.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.setFileTime(modified, QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(PhotoUpload::taken(path, videos()).toUTC(), c.taken) << c.name;
  }

  const QByteArray heic = test::heicBytes(test::halves(16, 16), test::exifBlock("2021:02:03 04:05:06"));
  // The bytes are empty where HEIC cannot be encoded, and then only this part is left out. With
  // the zone above, 04:05:06 local time is 02:05:06 UTC.
  if (!heic.isEmpty()) {
    ASSERT_TRUE(test::writeBytes(dir.filePath("a.heic"), heic));
    EXPECT_EQ(PhotoUpload::taken(dir.filePath("a.heic"), videos()).toUTC(),
              QDateTime(QDate(2021, 2, 3), QTime(2, 5, 6), Qt::UTC));
  }

  // A file removed after the drop: now, while size and fingerprint fail.
  const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
  const QString gone = dir.filePath("gone.jpg");
  // The result comes from the running clock, so it is held between two limits with a second of
  // slack on each side.
  EXPECT_GE(PhotoUpload::taken(gone, videos()), before);
  EXPECT_LE(PhotoUpload::taken(gone, videos()), QDateTime::currentDateTimeUtc().addSecs(1));
  EXPECT_THROW(PhotoUpload::size(gone), PhotoUpload::Error);
  EXPECT_THROW(PhotoUpload::hash(gone), PhotoUpload::Error);
}

TEST(PhotoUpload, HeicBecomesAnUprightJpegOnlyItsOwnerMayRead) {
  // Orientation 6 is given twice, in the EXIF block and to heicBytes. The copy has to be turned
  // once only: a second quarter turn would make it 40 × 20 again.
  const QByteArray exif = test::exifBlock("2021:02:03 04:05:06", 6);
  // Stored 40 × 20, shown turned a quarter clockwise: 20 × 40.
  const QByteArray heic = test::heicBytes(test::halves(40, 20), exif, 6);
  if (heic.isEmpty()) GTEST_SKIP() << "no HEVC encoder";
  QTemporaryDir dir;
  const QString source = dir.filePath("Beach.HEIC");
  ASSERT_TRUE(test::writeBytes(source, heic));

  const QString first = PhotoUpload::jpeg(source);
  const QString second = PhotoUpload::jpeg(source);
  // Two copies of one source need names of their own, or discarding one would delete the file that
  // the other still uses.
  EXPECT_NE(first, second);
  for (const QString& copy : {first, second}) {
    const QFileInfo info(copy);
    EXPECT_EQ(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    // The fixed prefix and suffix are also what the pebra-*.jpg listings at the end of this test
    // go by.
    EXPECT_TRUE(QRegularExpression("^pebra-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.jpg$")
                    .match(info.fileName())
                    .hasMatch())
        << info.fileName().toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(copy).constData(), &st), 0);
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky,
    // so one right for the group or for others is enough to fail.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
  }

  const QByteArray jpeg = test::readBytes(first);
  // The EXIF segment right after SOI, its orientation 1, the date kept.
  ASSERT_TRUE(jpeg.startsWith("\xFF\xD8\xFF\xE1"));
  // Offset 6 skips the SOI marker, the APP1 marker and the segment length, two bytes each. The
  // explicit length keeps the two NUL bytes in the comparison.
  EXPECT_EQ(jpeg.mid(6, 6), QByteArray("Exif\0\0", 6));
  ExifData* ed = exif_data_new_from_data(reinterpret_cast<const unsigned char*>(jpeg.constData()), jpeg.size());
  ASSERT_TRUE(ed);
  // The entry belongs to ed, so it has to be read before ed is released below.
  ExifEntry* o = exif_content_get_entry(ed->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
  ASSERT_TRUE(o);
  EXPECT_EQ(exif_get_short(o->data, exif_data_get_byte_order(ed)), 1);
  exif_data_unref(ed);
  // exifDate gives the wall clock as written, without the shift to UTC that the tests of taken
  // apply to their results.
  EXPECT_EQ(PhotoUpload::exifDate(jpeg), QDateTime(QDate(2021, 2, 3), QTime(4, 5, 6)));

  QImageReader reader(first);
  // The reader now obeys the orientation tag. Had it stayed 6, the upright pixels would be turned
  // once more and the size would read 40 × 20.
  reader.setAutoTransform(true);
  const QImage image = reader.read();
  EXPECT_EQ(image.size(), QSize(20, 40));
  // Both points lie well inside their half, and the limit is 200 instead of 255 because JPEG is
  // lossy. A turn the other way would put blue above.
  EXPECT_GT(qRed(image.pixel(10, 5)), 200);    // red above
  EXPECT_GT(qBlue(image.pixel(10, 35)), 200);  // blue below

  PhotoUpload::discard(first);
  PhotoUpload::discard(second);
  EXPECT_FALSE(QFile::exists(first));
  EXPECT_FALSE(QFile::exists(second));

  // Not a HEIC inside: fails, leaving nothing behind.
  const QStringList before = QDir(QDir::tempPath()).entryList({"pebra-*.jpg"});
  // The name still ends in .HEIC, so it is the content that makes the conversion fail.
  ASSERT_TRUE(test::writeBytes(source, "not a picture"));
  EXPECT_THROW(PhotoUpload::jpeg(source), PhotoUpload::Error);
  // Listing the folder before and after lets copies that were already there drop out of the
  // comparison.
  EXPECT_EQ(QDir(QDir::tempPath()).entryList({"pebra-*.jpg"}), before);
}

TEST(PhotoUpload, ThumbnailsAreUprightJpegsWithin480) {
  QTemporaryDir dir;
  // The longer side is limited to 480: 1200 × 600 shrinks by 0.4 to 480 × 240, while 100 × 50
  // stays as it is. The turned picture is shown as 480 × 960, so it is halved to 240 × 480; the
  // limit applies to the upright size.
  const struct {
    const char* name;
    QByteArray bytes;
    QSize size;
  } pictures[] = {
      {"wide.jpg", test::jpegBytes(test::halves(1200, 600)), QSize(480, 240)},
      {"small.png", [] {
         QByteArray b;
         QBuffer buf(&b);
         buf.open(QIODevice::WriteOnly);
         test::halves(100, 50).save(&buf, "PNG");
         return b;
       }(), QSize(100, 50)},
      {"turned.jpg", test::turnedJpeg(960, 480), QSize(240, 480)},
  };
  for (const auto& p : pictures) {
    const QString path = dir.filePath(p.name);
    ASSERT_TRUE(test::writeBytes(path, p.bytes));
    const auto thumb = PhotoUpload::thumbnail(path, false, videos());
    ASSERT_TRUE(thumb) << p.name;
    // Every thumbnail is a JPEG, also the one made from the PNG.
    EXPECT_TRUE(thumb->startsWith("\xFF\xD8")) << p.name;
    EXPECT_EQ(QImage::fromData(*thumb, "JPEG").size(), p.size) << p.name;
  }
  ASSERT_TRUE(test::writeBytes(dir.filePath("junk.jpg"), "junk"));
  EXPECT_FALSE(PhotoUpload::thumbnail(dir.filePath("junk.jpg"), false, videos()));
  ASSERT_TRUE(test::writeBytes(dir.filePath("empty.jpg"), ""));
  EXPECT_FALSE(PhotoUpload::thumbnail(dir.filePath("empty.jpg"), false, videos()));
}

TEST(PhotoUpload, VideosGiveTheirCreationTimeAndAnUprightFrame) {
  if (!test::hasFfmpeg()) GTEST_SKIP() << "ffmpeg missing";
  QTemporaryDir dir;
  // Stored landscape, shown portrait.
  const QString portrait = dir.filePath("portrait.mp4");
  ASSERT_TRUE(test::videoFile(portrait, 640, 360, 90, "2023-07-14T18:30:05Z"));
  // The creation time carries its own UTC mark, so this test needs no fixed zone, unlike the EXIF
  // dates.
  EXPECT_EQ(PhotoUpload::taken(portrait, videos()), QDateTime(QDate(2023, 7, 14), QTime(18, 30, 5), Qt::UTC));
  const auto thumb = PhotoUpload::thumbnail(portrait, true, videos());
  ASSERT_TRUE(thumb);
  EXPECT_TRUE(thumb->startsWith("\xFF\xD8"));
  // Turned by 90 degrees, 640 × 360 is shown as 360 × 640, and 480 / 640 = 0.75 makes it 270 ×
  // 480.
  EXPECT_EQ(QImage::fromData(*thumb, "JPEG").size(), QSize(270, 480));

  // Small and without a creation time: never enlarged; the modification time.
  const QString small = dir.filePath("small.mov");
  ASSERT_TRUE(test::videoFile(small, 160, 90));
  const QDateTime modified(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);
  QFile f(small);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.setFileTime(modified, QFileDevice::FileModificationTime));
  f.close();
  EXPECT_EQ(PhotoUpload::taken(small, videos()), modified);
  EXPECT_EQ(QImage::fromData(*PhotoUpload::thumbnail(small, true, videos()), "JPEG").size(), QSize(160, 90));

  // Names that would be protocols or options to the tools are files.
  for (const char* odd : {"concat:small.mov", "-i.mov"}) {
    const QString path = dir.filePath(odd);
    ASSERT_TRUE(QFile::copy(small, path));
    EXPECT_TRUE(PhotoUpload::thumbnail(path, true, videos())) << odd;
  }
  ASSERT_TRUE(test::writeBytes(dir.filePath("junk.mp4"), "junk"));
  EXPECT_FALSE(PhotoUpload::thumbnail(dir.filePath("junk.mp4"), true, videos()));
}

TEST(PhotoUpload, MissingVideoToolsGiveNoDateAndNoFrame) {
  QTemporaryDir dir;
  const QString path = dir.filePath("v.mp4");
  ASSERT_TRUE(test::writeBytes(path, "video"));
  // Neither program exists in the new folder, so starting one fails. That has to read as no date
  // and a null image, not as an exception.
  platform::FfmpegVideoTools missing(dir.filePath("no-ffprobe"), dir.filePath("no-ffmpeg"));
  EXPECT_FALSE(missing.creationTime(path));
  EXPECT_TRUE(missing.frame(path, 0.5, 480).isNull());
  EXPECT_FALSE(PhotoUpload::thumbnail(path, true, missing));
  const QDateTime modified(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.setFileTime(modified, QFileDevice::FileModificationTime));
  f.close();
  // Without a creation time from the tools, taken falls back to the modification time, as it does
  // for pictures.
  EXPECT_EQ(PhotoUpload::taken(path, missing), modified);
}

TEST(PhotoUpload, CreationTimeTextOfTheProbe) {
  // A text without a zone counts as UTC, and an offset is converted: 18:30:05+02:00 is 16:30:05
  // UTC. A space instead of the T and a final newline are accepted. February 30, hour 25 and two
  // dates in one output give nothing, rather than a date shifted to fit.
  const struct {
    const char* printed;
    std::optional<QDateTime> date;
  } cases[] = {
      {"2023-07-14T18:30:05.000000Z\n", QDateTime(QDate(2023, 7, 14), QTime(18, 30, 5), Qt::UTC)},
      {"2023-07-14T18:30:05.250Z", QDateTime(QDate(2023, 7, 14), QTime(18, 30, 5, 250), Qt::UTC)},
      {"2023-07-14 18:30:05+02:00", QDateTime(QDate(2023, 7, 14), QTime(16, 30, 5), Qt::UTC)},
      {"2023-07-14T18:30:05", QDateTime(QDate(2023, 7, 14), QTime(18, 30, 5), Qt::UTC)},
      {"", std::nullopt},
      {"2023-02-30T18:30:05Z", std::nullopt},
      {"2023-07-14T25:30:05Z", std::nullopt},
      {"2023-07-14T18:30:05Z\n2024-01-01T00:00:00Z", std::nullopt},
      {"yesterday", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::FfmpegVideoTools::parseCreationTime(c.printed), c.date) << c.printed;
}

TEST(PhotoUpload, InitRepliesReadTextOrNothing) {
  using Created = PhotoDrive::Created;
  // nullopt means that the reply cannot be used, which differs from an empty Created. Null and
  // absent fields stay empty and unknown ones are ignored, but a wrong type in a known field
  // rejects the whole reply, even next to a good id.
  const struct {
    const char* body;
    std::optional<Created> reply;
  } cases[] = {
      {R"({"id":"u1"})", Created{"u1", std::nullopt, std::nullopt}},
      {R"({"id":"a/1","duplicate":"hash","origId":"o","other":5})", Created{"a/1", "hash", "o"}},
      {R"({"id":null,"duplicate":null})", Created{}},
      {R"({})", Created{}},
      {R"({"id":"u1","duplicate":true})", std::nullopt},
      {R"({"id":7})", std::nullopt},
      {R"({"origId":{}})", std::nullopt},
      {R"(["u1"])", std::nullopt},
      {R"("u1")", std::nullopt},
      {"", std::nullopt},
      {R"({"id":"u1")", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(PhotoDrive::parseCreated(c.body), c.reply) << c.body;
}

// Run by the test below in a child of this program: a copy made and never
// discarded, then the ordinary end of the program.
TEST(PhotoUploadAtExit, DISABLED_LeaveACopy) {
  // The parent passes the source path in this variable; without it there is nothing to convert and
  // the test skips.
  const QString source = qEnvironmentVariable("PEBRA_HEIC_SOURCE");
  if (source.isEmpty()) GTEST_SKIP() << "run by CopiesLeftAtExitAreDeleted only";
  const QString copy = PhotoUpload::jpeg(source);
  ASSERT_TRUE(QFile::exists(copy));
  // The parent learns the name of the copy from this line of output and looks for the file after
  // the child has ended.
  std::printf("copy=%s\n", qPrintable(copy));
  std::fflush(stdout);
}

TEST(PhotoUpload, CopiesLeftAtExitAreDeleted) {
  const QByteArray heic = test::heicBytes(test::halves(32, 16));
  if (heic.isEmpty()) GTEST_SKIP() << "no HEVC encoder";
  QTemporaryDir dir;
  const QString source = dir.filePath("Left.heic");
  ASSERT_TRUE(test::writeBytes(source, heic));
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PEBRA_HEIC_SOURCE", source);
  child.setProcessEnvironment(env);
  // Failure messages of the child then end up in out, whichever stream they use, and show in the
  // asserts below.
  child.setProcessChannelMode(QProcess::MergedChannels);
  // Deletion at exit can only be observed from outside, so this program starts itself again with a
  // filter for the one test. Its DISABLED_ prefix keeps it out of normal runs, and the second flag
  // is needed to run it.
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=PhotoUploadAtExit.DISABLED_LeaveACopy", "--gtest_also_run_disabled_tests"});
  ASSERT_TRUE(child.waitForFinished(test::kPatienceMs));
  const QString out = QString::fromUtf8(child.readAll());
  // A skipped child also exits with 0, so it is the printed name, matched below, that proves a
  // copy was made.
  ASSERT_EQ(child.exitCode(), 0) << out.toStdString();
  const QRegularExpressionMatch m = QRegularExpression("copy=(\\S+)").match(out);
  ASSERT_TRUE(m.hasMatch()) << out.toStdString();
  EXPECT_TRUE(m.captured(1).contains("/pebra-")) << out.toStdString();
  // The child checked that the copy existed before it printed the name, so its absence now means
  // that it was deleted at the end of the program.
  EXPECT_FALSE(QFile::exists(m.captured(1)));
}
