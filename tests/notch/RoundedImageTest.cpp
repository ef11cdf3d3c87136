#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "notch/blocks/RoundedImage.h"

using pebra::RoundedImage;

namespace {

// 200x100: the left half red, the right half blue.
QImage halves() {
  QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::blue);
  QPainter(&image).fillRect(0, 0, 100, 100, Qt::red);
  return image;
}

QImage paintItem(RoundedImage& item, QSize size) {
  item.setSize(size);
  QImage out(size.isEmpty() ? QSize(1, 1) : size, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter painter(&out);
  item.paint(&painter);
  return out;
}

}  // namespace

TEST(RoundedImage, FillsOrFitsWithItsCornersRounded) {
  struct Case {
    const char* name;
    bool fill;
    double radius;
    QPoint at;
    QColor expected;  // transparent where nothing is drawn
  };
  const QColor none = Qt::transparent;
  const Case cases[] = {
      // Covering 50x50 shows the image's middle: red left, blue right, no band.
      {"fill left edge", true, 0, {0, 0}, Qt::red},
      {"fill right edge", true, 0, {49, 49}, Qt::blue},
      // Fitted, the picture is 50x25 at y 12.5: empty bands above and below.
      {"fit band above", false, 0, {25, 5}, none},
      {"fit band below", false, 0, {25, 44}, none},
      {"fit left", false, 0, {2, 25}, Qt::red},
      {"fit right", false, 0, {47, 25}, Qt::blue},
      // A covering picture's corners follow the item, a fitted one's its own.
      {"fill corner cut", true, 10, {1, 1}, none},
      {"fill side kept", true, 10, {0, 25}, Qt::red},
      {"fit corner cut", false, 8, {0, 13}, none},
      {"fit side kept", false, 8, {0, 25}, Qt::red},
      // A radius beyond half the side is held to it: a circle.
      {"huge radius corner", true, 1000, {6, 6}, none},
      {"huge radius top", true, 1000, {25, 1}, Qt::blue},
  };
  for (const Case& c : cases) {
    RoundedImage item;
    item.setImage(halves());
    item.setFill(c.fill);
    item.setRadius(c.radius);
    const QColor got = paintItem(item, {50, 50}).pixelColor(c.at);
    EXPECT_EQ(got.alpha(), c.expected.alpha()) << c.name;
    if (c.expected.alpha() == 255) EXPECT_EQ(got.rgb(), c.expected.rgb()) << c.name;
  }
}

TEST(RoundedImage, DrawsNothingWithoutAnImageOrASize) {
  RoundedImage item;
  EXPECT_TRUE(item.fill());
  EXPECT_EQ(item.radius(), 0);
  QImage blank(50, 50, QImage::Format_ARGB32_Premultiplied);
  blank.fill(Qt::transparent);
  EXPECT_EQ(paintItem(item, {50, 50}), blank);

  item.setImage(halves());
  blank = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
  blank.fill(Qt::transparent);
  EXPECT_EQ(paintItem(item, {0, 0}), blank);
  EXPECT_EQ(paintItem(item, {0, 50}), blank);
}
