// Tray thumbnails on real files: images decoded upright at the shown size,
// other files from a fixture thumbnail cache (current entries only) or made
// by the thumbnailer, the cache key, and what is kept.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "shelf/ThumbnailCache.h"
#include "shelf/TrayThumbnailLoader.h"
#include "support/FakeThumbnailer.h"
#include "support/PngText.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"

using namespace pebra;
using test::kPatienceMs;

namespace {

// A JPEG of a wide image (red left half, blue right half) whose EXIF
// orientation says "rotate 90° clockwise to show".
QByteArray rotatedJpeg() {
  QImage image(80, 40, QImage::Format_RGB32);
  // Blue covers everything first, then columns 0 to 39 are painted red, so the colours meet at
  // column 40. Turned clockwise, the left edge becomes the top, which is why the test looks for
  // red there.
  image.fill(Qt::blue);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) image.setPixel(x, y, qRgb(255, 0, 0));
  QByteArray jpeg;
  QBuffer b(&jpeg);
  b.open(QIODevice::WriteOnly);
  image.save(&b, "JPEG", 95);
  // APP1 "Exif": a big-endian TIFF header and one IFD entry, Orientation = 6.
  QByteArray exif("Exif\0\0", 6);
  // The sizes are given because these literals hold zero bytes: without them the constructor would
  // stop at the first one and the header would come out short.
  exif += QByteArray("MM\0\x2a\0\0\0\x08", 8);
  exif += QByteArray("\0\x01", 2);
  exif += QByteArray("\x01\x12\0\x03\0\0\0\x01\0\x06\0\0", 12);
  exif += QByteArray("\0\0\0\0", 4);
  QByteArray segment("\xff\xe1", 2);
  // The length field counts its own two bytes but not the marker before it. Here exif is 6 + 8 + 2
  // + 12 + 4 = 32 bytes, so the length is 34, written high byte first.
  const quint16 length = quint16(exif.size() + 2);
  segment += char(length >> 8);
  segment += char(length & 0xff);
  segment += exif;
  // The segment goes in right behind the two-byte start marker of the JPEG, ahead of everything
  // the writer produced.
  return jpeg.left(2) + segment + jpeg.mid(2);
}

class TrayThumbnailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    auto t = std::make_unique<test::FakeThumbnailer>();
    // The plain pointer is taken before the unique_ptr is moved away. Tests use it to read the
    // requests and to set the answer, and it must not be used after TearDown's reset.
    thumbnailer = t.get();
    platform::Thumbnails::install(std::move(t));
  }
  void TearDown() override { platform::Thumbnails::reset(); }

  QUrl write(const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Leaving the function closes the file, so the bytes are on disk before a test hands the URL
    // to the loader.
    return QUrl::fromLocalFile(f.fileName());
  }
  // A cache entry for a file, naming `uri` and `mtime`.
  static void cacheEntry(const QString& path, const QColor& color, qint64 mtime, QByteArray uri = {},
                         const QString& flavor = "normal") {
    // An empty uri means the file's own. The entry's place is worked out from the uri, so passing
    // a different one also moves the entry to a different path.
    if (uri.isEmpty()) uri = thumbnailCache::uriOf(path);
    const QString at = thumbnailCache::pathOf(uri, flavor);
    // QFile::open makes no directories, and the cache folder need not exist yet.
    QDir().mkpath(QFileInfo(at).absolutePath());
    QImage image(128, 96, QImage::Format_ARGB32);
    image.fill(color);
    QFile f(at);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << at.toStdString();
    f.write(test::pngWithText(image, {{"Thumb::URI", uri}, {"Thumb::MTime", QByteArray::number(mtime)}}));
  }
  // Whole seconds, the unit in which Thumb::MTime is written and compared.
  static qint64 mtimeOf(const QUrl& url) { return QFileInfo(url.toLocalFile()).lastModified().toSecsSinceEpoch(); }

  QImage load(TrayThumbnailLoader& loader, const QUrl& url, qreal size = 64) {
    // A flag of its own is needed because a null image is a proper answer too, so `out` alone
    // cannot tell "none" from "not yet".
    bool done = false;
    QImage out;
    loader.thumbnail(url, size, &context, [&](const QImage& image) {
      out = image;
      done = true;
    });
    // The callback may run inside the thumbnail() call or later from the event loop; the wait
    // covers both.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kPatienceMs));
    return out;
  }

  QTemporaryDir dir;
  QObject context;
  test::FakeThumbnailer* thumbnailer = nullptr;
};

}  // namespace

TEST_F(TrayThumbnailTest, SizesShareTheirWholeNumberKey) {
  const QUrl url = QUrl::fromLocalFile("/data/a b.png");
  // The fraction is cut off: 64.7 and 64 both give 64, while 65 is a key of its own. The path goes
  // into the key as it is, with its space unescaped.
  EXPECT_EQ(TrayThumbnailLoader::cacheKey(url, 64.7), TrayThumbnailLoader::cacheKey(url, 64));
  EXPECT_EQ(TrayThumbnailLoader::cacheKey(url, 64), "/data/a b.png#64");
  EXPECT_NE(TrayThumbnailLoader::cacheKey(url, 65), TrayThumbnailLoader::cacheKey(url, 64));
}

TEST_F(TrayThumbnailTest, AnExifRotatedJpegComesUprightAtTheShownSize) {
  TrayThumbnailLoader loader;
  const QUrl url = write("photo.jpg", rotatedJpeg());
  const QImage image = load(loader, url);
  ASSERT_FALSE(image.isNull());
  // The size asked for is in logical pixels and the image in device pixels: at a scale of 1 the
  // limit is 64, at 2 it is 128.
  const int maxPx = int(64 * TrayThumbnailLoader::scale());
  // Turned upright: tall, red on top.
  EXPECT_GT(image.height(), image.width());
  EXPECT_LE(image.height(), maxPx);
  // Sampled two rows in from the edge. The checks ask for a strong channel instead of an exact
  // colour, because JPEG is lossy and scaling blends neighbouring pixels.
  const QColor top = image.pixelColor(image.width() / 2, 2);
  // Rows run from 0 to height - 1, so height - 3 is as far from the bottom edge as row 2 is from
  // the top.
  const QColor bottom = image.pixelColor(image.width() / 2, image.height() - 3);
  EXPECT_GT(top.red(), 200) << top.name().toStdString();
  EXPECT_GT(bottom.blue(), 200) << bottom.name().toStdString();
  // Kept under its key; a second ask answers at once, from the cache.
  EXPECT_FALSE(loader.cached(url, 64.7).isNull());
  bool now = false;
  // No event loop runs between this call and the check, so `now` becomes true just when the
  // callback is called inside thumbnail() with an image.
  loader.thumbnail(url, 64, &context, [&](const QImage& i) { now = !i.isNull(); });
  EXPECT_TRUE(now);
  EXPECT_TRUE(thumbnailer->requests.isEmpty());
}

TEST_F(TrayThumbnailTest, AnImageThatDoesNotDecodeGivesNoneAndIsNotKept) {
  TrayThumbnailLoader loader;
  const QUrl url = write("broken.png", "not a png");
  EXPECT_TRUE(load(loader, url).isNull());
  // A failure leaves no entry behind, so a null image is never mistaken for a kept thumbnail.
  EXPECT_EQ(loader.cacheSize(), 0);
  // A file named as an image is not passed on to the thumbnailer when its decoding fails.
  EXPECT_TRUE(thumbnailer->requests.isEmpty());
}

TEST_F(TrayThumbnailTest, AFileWithACurrentCacheEntryUsesIt) {
  TrayThumbnailLoader loader;
  // The space, brackets and # all need escaping in the URI. The entry is found only if the loader
  // escapes them just as uriOf does.
  const QUrl url = write("Report [final] #1.pdf", "%PDF-1.4");
  cacheEntry(url.toLocalFile(), Qt::green, mtimeOf(url));
  const QImage image = load(loader, url);
  ASSERT_FALSE(image.isNull());
  // One solid colour in a lossless PNG survives scaling unchanged, so an exact comparison works
  // here, unlike for the JPEG.
  EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::green));
  // The entry is 128 wide, so at a scale of 1 the loader has to shrink it to 64.
  EXPECT_LE(image.width(), int(64 * TrayThumbnailLoader::scale()));
  EXPECT_TRUE(thumbnailer->requests.isEmpty());
}

TEST_F(TrayThumbnailTest, AStaleOrForeignEntryIsIgnoredAndTheThumbnailerAsked) {
  TrayThumbnailLoader loader;
  const QUrl url = write("doc.pdf", "%PDF-1.4");
  struct Case {
    const char* what;
    qint64 mtime;
    QByteArray uri;
  };
  // Each case breaks one condition and keeps the other: the first has the right URI with a time
  // ten seconds too early, the second the right time with a foreign URI. An empty uri stands for
  // the file's own.
  const QList<Case> cases = {{"older file", mtimeOf(url) - 10, {}},
                             {"another file's", mtimeOf(url), "file:///elsewhere/doc.pdf"}};
  for (const Case& c : cases) {
    // Each case starts from an empty cache, so nothing left from the one before can answer.
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/thumbnails").removeRecursively();
    // The entry sits where the file's own would.
    const QByteArray own = thumbnailCache::uriOf(url.toLocalFile());
    // The place comes from the file's own URI even when the entry names another. cacheEntry cannot
    // build this, since it would file the entry under the URI it names.
    const QString at = thumbnailCache::pathOf(own, "normal");
    QDir().mkpath(QFileInfo(at).absolutePath());
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QFile f(at);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(test::pngWithText(image, {{"Thumb::URI", c.uri.isEmpty() ? own : c.uri},
                                      {"Thumb::MTime", QByteArray::number(c.mtime)}}));
    // The file object lives to the end of the loop body, so without this close the loader could
    // read an entry whose bytes are still in the buffer.
    f.close();
    // The fake gathers requests over the whole test; emptying the list lets each case expect
    // exactly one.
    thumbnailer->requests.clear();
    EXPECT_TRUE(load(loader, url).isNull()) << c.what;
    // Stops the test here if the list is empty, because the next lines index into it.
    ASSERT_EQ(thumbnailer->requests.size(), 1) << c.what;
    EXPECT_EQ(thumbnailer->requests[0].uri, own);
    EXPECT_EQ(thumbnailer->requests[0].mimeType, "application/pdf");
    // The flavor follows the device pixels: 64 at scale 1 and 128 at scale 2 are still "normal",
    // 192 at scale 3 is "large".
    EXPECT_EQ(thumbnailer->requests[0].flavor, 64 * TrayThumbnailLoader::scale() <= 128 ? "normal" : "large");
  }
}

TEST_F(TrayThumbnailTest, WhatTheThumbnailerMakesIsTakenFromTheCache) {
  TrayThumbnailLoader loader;
  const QUrl url = write("notes.odt", "PK");
  // The entry is written while the request is being answered, as a real thumbnailer would do it.
  // The answer is a mere yes, so the loader has to look in the cache a second time to get the
  // picture.
  thumbnailer->answer = [&](const QByteArray& uri) {
    cacheEntry(url.toLocalFile(), Qt::yellow, mtimeOf(url), uri);
    return true;
  };
  const QImage image = load(loader, url);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::yellow));
  EXPECT_FALSE(loader.cached(url, 64).isNull());
}

TEST_F(TrayThumbnailTest, CacheUrisEscapeLikeTheDesktop) {
  struct Case {
    QString path;
    QByteArray uri;
  };
  // An entry's path is derived from its URI, so one character escaped differently means a missed
  // entry. Brackets, # ? % and ; are escaped, the punctuation of the third case stays, and ü
  // becomes its two UTF-8 bytes, C3 and BC.
  const QList<Case> cases = {{"/a b/c.pdf", "file:///a%20b/c.pdf"},
                             {"/x/[1]#?%;.txt", "file:///x/%5B1%5D%23%3F%25%3B.txt"},
                             {"/keep/!$&'()*+,=:@~-_.", "file:///keep/!$&'()*+,=:@~-_."},
                             {QString::fromUtf8("/ü.png"), "file:///%C3%BC.png"}};
  for (const Case& c : cases) EXPECT_EQ(thumbnailCache::uriOf(c.path), c.uri) << c.path.toStdString();
}

TEST_F(TrayThumbnailTest, DecodeWantsBothKeysToMatch) {
  QImage image(8, 8, QImage::Format_ARGB32);
  image.fill(Qt::white);
  auto png = [&](const QString& uri, const QString& mtime) {
    QList<std::pair<QByteArray, QByteArray>> keys;
    // A null string leaves the key out altogether. With the URI left out, the foreign one appended
    // below is the first and only one, so that case must fail.
    if (!uri.isNull()) keys.append({QByteArray("Thumb::URI"), uri.toUtf8()});
    if (!mtime.isNull()) keys.append({QByteArray("Thumb::MTime"), mtime.toUtf8()});
    // A key's first value counts.
    keys.append({QByteArray("Thumb::URI"), QByteArray("file:///other.pdf")});
    return test::pngWithText(image, keys);
  };
  const QByteArray uri = "file:///f.pdf";
  struct Case {
    QByteArray bytes;
    bool image;
  };
  // Spaces around the time are allowed, but it has to be a plain whole number: "1e2" is refused
  // although it equals 100.
  const QList<Case> cases = {{png("file:///f.pdf", "100"), true},   {png("file:///f.pdf", " 100 "), true},
                             {png("file:///f.pdf", "101"), false},  {png("file:///g.pdf", "100"), false},
                             {png("file:///f.pdf", "1e2"), false},  {png(QString(), "100"), false},
                             {png("file:///f.pdf", QString()), false}, {QByteArray("junk"), false}};
  for (qsizetype i = 0; i < cases.size(); ++i)
    EXPECT_EQ(!thumbnailCache::decode(cases[i].bytes, uri, 100).isNull(), cases[i].image) << i;
  // A truncated file keeps the keys before the cut, and the image does not decode.
  const QByteArray whole = png("file:///f.pdf", "100");
  // The cut must fall behind the first text key and before the end of the image data. Reading the
  // keys therefore cannot depend on the file being complete.
  EXPECT_EQ(thumbnailCache::pngText(whole.left(80)).value("Thumb::URI"), "file:///f.pdf");
  EXPECT_TRUE(thumbnailCache::decode(whole.left(80), uri, 100).isNull());
}
