#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include "media/ArtworkColor.h"
#include "media/ArtworkImage.h"
#include "notch/blocks/RoundedImage.h"
#include "support/TestEnv.h"

using pebra::ArtworkColor;
namespace artworkImage = pebra::artworkImage;

namespace {

QByteArray png(const QImage& image) {
  QByteArray out;
  QBuffer buf(&out);
  buf.open(QIODevice::WriteOnly);
  image.save(&buf, "PNG");
  return out;
}

QByteArray solid(QColor c, int w = 8, int h = 8) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(c);
  return png(img);
}

bool sameRgb(const QColor& a, const QColor& b) { return a.rgba() == b.rgba(); }

// Lets every averaging that was started end and hand its colour over.
void finishBackgroundWork() {
  ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(pebra::test::kPatienceMs));
  QCoreApplication::sendPostedEvents();
}

}  // namespace

TEST(ArtworkColor, AveragesAnImageAndFallsBackToGrey) {
  EXPECT_TRUE(sameRgb(ArtworkColor::fallback(), QColor::fromRgbF(0.18f, 0.18f, 0.18f, 1.0f)));
  EXPECT_TRUE(sameRgb(ArtworkColor::dominant(solid(Qt::black)), QColor(0, 0, 0)));
  EXPECT_TRUE(sameRgb(ArtworkColor::dominant(solid(QColor(200, 100, 50))), QColor(200, 100, 50)));
  // Half red, half blue.
  QImage img(4, 2, QImage::Format_RGB32);
  img.fill(Qt::red);
  for (int x = 2; x < 4; ++x)
    for (int y = 0; y < 2; ++y) img.setPixelColor(x, y, Qt::blue);
  EXPECT_TRUE(sameRgb(ArtworkColor::dominant(png(img)), QColor(128, 0, 128)));
  // Not an image, nothing at all.
  EXPECT_TRUE(sameRgb(ArtworkColor::dominant("not an image"), ArtworkColor::fallback()));
  EXPECT_TRUE(sameRgb(ArtworkColor::dominant(QByteArray()), ArtworkColor::fallback()));
  // Opacity is always 1.
  EXPECT_EQ(ArtworkColor::dominant(solid(QColor(10, 20, 30, 255))).alpha(), 255);
}

TEST(ArtworkColor, UpdatesOncePerKey) {
  ArtworkColor c;
  QSignalSpy changed(&c, &ArtworkColor::colorChanged);
  // The empty first key equals the initial one: nothing happens.
  c.update(solid(Qt::red), QString());
  EXPECT_EQ(c.started(), 0);
  EXPECT_EQ(changed.count(), 0);

  // With artwork: computed in the background, then animated in.
  c.update(solid(Qt::red), "SongArtist");
  EXPECT_EQ(c.lastKey(), "SongArtist");
  ASSERT_TRUE(changed.wait(pebra::test::kPatienceMs));
  EXPECT_TRUE(sameRgb(c.color(), Qt::red));
  EXPECT_TRUE(c.animated());

  // The same title and artist with another cover keeps the colour.
  c.update(solid(Qt::blue), "SongArtist");
  EXPECT_EQ(c.started(), 1);
  finishBackgroundWork();
  EXPECT_TRUE(sameRgb(c.color(), Qt::red));

  // A new track without artwork is grey at once, without animation.
  changed.clear();
  c.update(std::nullopt, "OtherArtist");
  EXPECT_EQ(changed.count(), 1);
  EXPECT_TRUE(sameRgb(c.color(), ArtworkColor::fallback()));
  EXPECT_FALSE(c.animated());
  c.update(QByteArray(), "Third");  // empty bytes count as none
  EXPECT_TRUE(sameRgb(c.color(), ArtworkColor::fallback()));
  EXPECT_EQ(c.started(), 1);
}

TEST(ArtworkColor, AnOlderTracksLateColourDoesNotOverwriteTheCurrentOne) {
  // The first averaging waits until the test lets it go.
  QSemaphore releaseFirst;
  const QByteArray slow = "slow-cover", fast = "fast-cover";
  ArtworkColor c([&](const QByteArray& data) {
    if (data == slow) {
      releaseFirst.acquire();
      return QColor(Qt::red);
    }
    return QColor(Qt::green);
  });
  QSignalSpy changed(&c, &ArtworkColor::colorChanged);
  c.update(slow, "Old");
  c.update(fast, "New");
  ASSERT_TRUE(changed.wait(pebra::test::kPatienceMs));
  EXPECT_TRUE(sameRgb(c.color(), Qt::green));

  changed.clear();
  releaseFirst.release();
  finishBackgroundWork();
  EXPECT_EQ(changed.count(), 0);
  EXPECT_TRUE(sameRgb(c.color(), Qt::green));

  // Also when the newer track has no artwork: its grey stands.
  QSemaphore gate;
  ArtworkColor d([&](const QByteArray&) {
    gate.acquire();
    return QColor(Qt::red);
  });
  d.update(slow, "Old");
  d.update(std::nullopt, "New");
  gate.release();
  finishBackgroundWork();
  EXPECT_TRUE(sameRgb(d.color(), ArtworkColor::fallback()));
}

TEST(ArtworkImage, SingleEntryCachesDecodeEachCoverOnce) {
  artworkImage::clearCaches();
  const QByteArray a = solid(Qt::red, 40, 20), b = solid(Qt::blue, 40, 20);
  const int d0 = artworkImage::decodeCount();
  ASSERT_TRUE(artworkImage::decoded(a));
  ASSERT_TRUE(artworkImage::decoded(a));  // several views, same cover
  EXPECT_EQ(artworkImage::decodeCount(), d0 + 1);
  artworkImage::decoded(b);
  artworkImage::decoded(a);  // alternating decodes on every switch
  EXPECT_EQ(artworkImage::decodeCount(), d0 + 3);
  // Bytes that are no image give nothing and leave the entry in place.
  EXPECT_FALSE(artworkImage::decoded("junk"));
  artworkImage::decoded(a);
  EXPECT_EQ(artworkImage::decodeCount(), d0 + 4);

  const int s0 = artworkImage::softenCount();
  const auto soft = artworkImage::softened(a);
  ASSERT_TRUE(soft);
  EXPECT_EQ(soft->width(), 320);
  EXPECT_EQ(soft->height(), 160);
  artworkImage::softened(a);
  EXPECT_EQ(artworkImage::softenCount(), s0 + 1);
  artworkImage::softened(b);
  EXPECT_EQ(artworkImage::softenCount(), s0 + 2);
  EXPECT_FALSE(artworkImage::softened("junk"));
  EXPECT_FALSE(artworkImage::softened(QByteArray()));
}

TEST(ArtworkImage, BlurSpreadsAnEdgeAndKeepsAFlatImageFlat) {
  QImage flat(30, 10, QImage::Format_ARGB32_Premultiplied);
  flat.fill(QColor(40, 80, 120));
  const QImage f = artworkImage::gaussianBlur(flat, 9);
  ASSERT_EQ(f.size(), flat.size());
  // Edges repeat outward: no dark rim.
  EXPECT_EQ(f.pixelColor(0, 0).rgb(), QColor(40, 80, 120).rgb());
  EXPECT_EQ(f.pixelColor(29, 9).rgb(), QColor(40, 80, 120).rgb());

  QImage half(40, 4, QImage::Format_ARGB32_Premultiplied);
  half.fill(Qt::black);
  for (int x = 20; x < 40; ++x)
    for (int y = 0; y < 4; ++y) half.setPixelColor(x, y, Qt::white);
  const QImage h = artworkImage::gaussianBlur(half, 3);
  EXPECT_GT(h.pixelColor(19, 1).red(), 0);
  EXPECT_LT(h.pixelColor(20, 1).red(), 255);
  EXPECT_EQ(h.pixelColor(0, 1).red(), 0);
}

TEST(ArtworkImage, FillKeepsTheAspectAndCutsTheOverflow) {
  // Artwork covers its item (RoundedImage's placement, in item space): a
  // wide image in a square box shows its middle square, the rest cut.
  using pebra::RoundedImage;
  EXPECT_EQ(RoundedImage::placement({200, 100}, {50, 50}, true), QRectF(-25, 0, 100, 50));
  EXPECT_EQ(RoundedImage::placement({100, 200}, {50, 25}, true), QRectF(0, -37.5, 50, 100));
  // An empty item draws nothing.
  EXPECT_TRUE(RoundedImage::placement({100, 100}, {0, 0}, true).isEmpty());

  // The item itself: red, green and blue thirds in a square show green only.
  QImage stripes(150, 50, QImage::Format_RGB32);
  for (int x = 0; x < 150; ++x)
    for (int y = 0; y < 50; ++y) stripes.setPixelColor(x, y, x < 50 ? Qt::red : x < 100 ? Qt::green : Qt::blue);
  QByteArray png;
  QBuffer buffer(&png);
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && stripes.save(&buffer, "PNG"));
  pebra::ArtworkImage item;
  item.setSize({50, 50});
  item.setArtwork(png);
  ASSERT_TRUE(item.hasImage());
  QImage shown(50, 50, QImage::Format_RGB32);
  shown.fill(Qt::black);
  QPainter painter(&shown);
  item.paint(&painter);
  painter.end();
  for (const int x : {1, 25, 48}) EXPECT_EQ(shown.pixelColor(x, 25), QColor(Qt::green)) << x;
}
