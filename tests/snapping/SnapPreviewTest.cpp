// The preview window offscreen, on fake window shaping.
#include <gtest/gtest.h>

#include <QTest>

#include "snapping/SnapPreviewWindow.h"
#include "support/FakeScreens.h"
#include "support/FakeWindowShaper.h"
#include "support/TestEnv.h"

using namespace pebra;

namespace {

class SnapPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SystemScreens::install(std::make_unique<test::FakeScreens>(
        QList<platform::ScreenInfo>{test::fakeScreen("A", QRect(0, 0, 1512, 982), 0, 1u)}));
  }
  void TearDown() override {
    platform::WindowShaping::reset();
    platform::SystemScreens::reset();
  }
  test::FakeWindowShaper& shaper(bool compositing) {
    auto s = std::make_unique<test::FakeWindowShaper>(compositing);
    test::FakeWindowShaper& ref = *s;
    platform::WindowShaping::install(std::move(s));
    return ref;
  }
};

}  // namespace

TEST_F(SnapPreviewTest, FadesInFirstGlidesAfterwardsAndHidesAtOnce) {
  test::FakeWindowShaper& fake = shaper(false);
  SnapPreviewWindow preview;
  EXPECT_EQ(preview.title(), QStringLiteral("Pebra snap preview"));
  EXPECT_TRUE(preview.flags() & Qt::WindowTransparentForInput);
  EXPECT_TRUE(preview.flags() & Qt::WindowDoesNotAcceptFocus);
  EXPECT_FALSE(preview.isVisible());

  // The left half of the screen, in screen coordinates: the same in Qt's.
  preview.show(QRectF(0, 0, 756, 982));
  EXPECT_TRUE(preview.isVisible());
  EXPECT_TRUE(preview.shown());
  EXPECT_EQ(preview.geometry(), QRect(0, 0, 756, 982));
  EXPECT_LT(preview.opacity(), 0.5);
  EXPECT_GE(fake.hints.value(&preview), 2);  // at creation and again on showing
  ASSERT_TRUE(QTest::qWaitFor([&] { return preview.opacity() == 1.0; }, test::kPatienceMs));

  // The bottom-left quarter (screen y 0 is Qt's bottom): a glide there.
  preview.show(QRectF(0, 0, 756, 491));
  EXPECT_EQ(preview.destination(), QRect(0, 491, 756, 491));
  EXPECT_NE(preview.geometry(), preview.destination());
  ASSERT_TRUE(QTest::qWaitFor([&] { return preview.geometry() == QRect(0, 491, 756, 491); }, test::kPatienceMs));
  EXPECT_EQ(preview.opacity(), 1.0);

  // The ring alone is the window, and it never takes the pointer.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return fake.bounding.value(&preview) == SnapPreviewWindow::ring(QSize(756, 491)); }, test::kPatienceMs));
  EXPECT_TRUE(fake.input.value(&preview).isEmpty());
  // The server fills the ring; nothing is drawn.
  EXPECT_EQ(fake.background.value(&preview), SnapPreviewWindow::opaqueBorder());

  preview.hide();
  EXPECT_FALSE(preview.isVisible());
  EXPECT_FALSE(preview.shown());
  // Shown again: a fresh fade at the new place, no glide from the old one.
  preview.show(QRectF(756, 0, 756, 982));
  EXPECT_EQ(preview.geometry(), QRect(756, 0, 756, 982));
  EXPECT_LT(preview.opacity(), 0.5);
}

TEST_F(SnapPreviewTest, RingWithoutACompositorWholeWindowWithOne) {
  const QRegion ring = SnapPreviewWindow::ring(QSize(400, 300));
  EXPECT_TRUE(ring.contains(QPoint(200, 0)));    // top border
  EXPECT_TRUE(ring.contains(QPoint(200, 1)));
  EXPECT_FALSE(ring.contains(QPoint(200, 2)));   // inside the 2-point border
  EXPECT_TRUE(ring.contains(QPoint(399, 150)));  // right border
  EXPECT_FALSE(ring.contains(QPoint(200, 150)));
  EXPECT_FALSE(ring.contains(QPoint(0, 0)));     // the rounded corner
  EXPECT_TRUE(ring.contains(QPoint(5, 5)));

  test::FakeWindowShaper& fake = shaper(true);
  SnapPreviewWindow preview;
  EXPECT_TRUE(preview.translucent());
  EXPECT_FALSE(fake.background.contains(&preview));
  preview.show(QRectF(0, 0, 400, 300));
  EXPECT_TRUE(QTest::qWaitFor([&] { return fake.bounding.value(&preview) == QRegion(0, 0, 400, 300); },
                              test::kPatienceMs));
  EXPECT_TRUE(fake.input.value(&preview).isEmpty());
}
