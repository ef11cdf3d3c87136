/*
 * Tests the notch window against a fake screen list and a fake window shaper that records what
 * would be sent to the window system. The drawn region becomes the bounding shape, and also the
 * input shape while the window takes the pointer. A NotchShapeItem in the QML content supplies
 * that region from its outline, so tests that go through the item wait for the event loop, while
 * direct calls are checked at once. The last test sends drag events to the window and follows them
 * to the callbacks of its click host.
 */
#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMimeData>
#include <QQmlEngine>
#include <QTest>

#include "core/Qml.h"
#include "notch/surface/NotchShapeItem.h"
#include "notch/surface/NotchShapes.h"
#include "notch/surface/NotchWindow.h"
#include "support/FakeScreens.h"
#include "support/FakeWindowShaper.h"
#include "support/TestEnv.h"

using namespace pebra;
using pebra::test::FakeScreens;
using pebra::test::FakeWindowShaper;
using pebra::test::fakeScreen;

namespace {

// Installs the fakes for the whole process, so windows must be created inside a test body, after
// SetUp.
class NotchWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto shaper = std::make_unique<FakeWindowShaper>();
    // The pointer is taken before the move, after which the shaper belongs to WindowShaping.
    fake = shaper.get();
    platform::WindowShaping::install(std::move(shaper));
    platform::SystemScreens::install(std::make_unique<FakeScreens>(
        QList<platform::ScreenInfo>{fakeScreen("DP-1", {0, 0, 1512, 982}, 0, 1),
                                    fakeScreen("HDMI-1", {1512, 0, 1920, 1080}, 27, 2)}));
  }
  // Both fakes are global, and without the reset a later test would see them.
  void TearDown() override {
    platform::WindowShaping::reset();
    platform::SystemScreens::reset();
  }
  // Not owned here, and not to be used after TearDown.
  FakeWindowShaper* fake = nullptr;
};

// The caller owns the result. An empty argument leaves its format out altogether, so text-only
// data carries no URL list at all.
QMimeData* mimeWith(const QList<QUrl>& urls, const QString& text = {}) {
  auto* m = new QMimeData;
  if (!urls.isEmpty()) m->setUrls(urls);
  if (!text.isEmpty()) m->setText(text);
  return m;
}

}  // namespace

TEST_F(NotchWindowFixture, CoversTheTopBandAndStartsClickThrough) {
  const auto screens = platform::SystemScreens::get().screens();
  NotchWindow w(screens[0]);
  EXPECT_EQ(w.geometry(), QRect(0, 0, 1512, 520));
  // Minimum and maximum are equal, which fixes the size to the 520-high band.
  EXPECT_EQ(w.minimumSize(), QSize(1512, 520));
  EXPECT_EQ(w.maximumSize(), QSize(1512, 520));
  // In window coordinates, centred: (1512 − 180) / 2 = 666.
  EXPECT_EQ(w.closedNotchRect(), QRectF(666, 0, 180, 24));
  EXPECT_TRUE(w.flags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(w.flags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(w.flags() & Qt::WindowDoesNotAcceptFocus);
  EXPECT_FALSE(w.isVisible());  // the creator shows it
  EXPECT_EQ(w.clickHost(), &w);
  EXPECT_TRUE(w.ignoresMouseEvents());
  EXPECT_GE(fake->hints.value(&w), 1);
  // Nothing drawn yet: nothing shown and nothing takes the pointer.
  EXPECT_TRUE(fake->bounding.contains(&w));
  // A lookup without an entry would give an empty region as well, so the contains check above is
  // what shows that a shape was really set.
  EXPECT_TRUE(fake->bounding.value(&w).isEmpty());
  EXPECT_TRUE(fake->input.value(&w).isEmpty());

  // A second screen with a 27-point panel: its left edge and top, a deeper notch.
  NotchWindow second(screens[1]);
  EXPECT_EQ(second.geometry(), QRect(1512, 0, 1920, 520));
  // Still relative to the window: (1920 − 180) / 2 = 870, without the screen's own offset of 1512.
  EXPECT_EQ(second.closedNotchRect(), QRectF(870, 0, 180, 27));
}

// The two shapes are independent: the bounding shape follows the drawn region at all times, the
// input shape only while mouse events are not ignored. Switching the pointer off must empty the
// input shape without hiding the panel.
TEST_F(NotchWindowFixture, InputShapeIsTheDrawnRegionOnlyWhileTakingThePointer) {
  NotchWindow w(platform::SystemScreens::get().screens()[0]);
  const QRegion notch(QRect(666, 0, 180, 24));
  w.setDrawnRegion(notch);
  EXPECT_EQ(fake->bounding.value(&w), notch);
  EXPECT_TRUE(fake->input.value(&w).isEmpty());

  w.setIgnoresMouseEvents(false);
  EXPECT_EQ(fake->input.value(&w), notch);
  const QRegion panel(QRect(296, 0, 920, 324));
  w.setDrawnRegion(panel);  // the shape grows while the window takes the pointer
  EXPECT_EQ(fake->bounding.value(&w), panel);
  EXPECT_EQ(fake->input.value(&w), panel);

  w.setIgnoresMouseEvents(true);
  EXPECT_TRUE(fake->input.value(&w).isEmpty());
  EXPECT_EQ(fake->bounding.value(&w), panel);
}

// Each shape goes to X only when it changed: a drawn region that changes
// every frame costs one bounding shape per frame, and an input shape only
// while the window takes the pointer.
TEST_F(NotchWindowFixture, SetsEachShapeOnlyWhenItChanged) {
  NotchWindow w(platform::SystemScreens::get().screens()[0]);
  // Building the window has already set shapes, so the test compares with these starting counts
  // instead of zero.
  const int bounding0 = fake->boundingSets.value(&w), input0 = fake->inputSets.value(&w);
  // Widths 180 to 198 in steps of 2 are ten different regions, hence ten bounding shapes.
  for (int width = 180; width < 200; width += 2) w.setDrawnRegion(QRegion(QRect(666, 0, width, 24)));
  EXPECT_EQ(fake->boundingSets.value(&w) - bounding0, 10);
  EXPECT_EQ(fake->inputSets.value(&w), input0);  // stays empty while click-through
  // The same region as the last one of the loop, so nothing may be sent.
  w.setDrawnRegion(QRegion(QRect(666, 0, 198, 24)));
  EXPECT_EQ(fake->boundingSets.value(&w) - bounding0, 10);

  // Taking the pointer changes the input shape alone. The next region then changes both, one set
  // each.
  w.setIgnoresMouseEvents(false);
  EXPECT_EQ(fake->boundingSets.value(&w) - bounding0, 10);
  EXPECT_EQ(fake->inputSets.value(&w), input0 + 1);
  w.setDrawnRegion(QRegion(QRect(296, 0, 920, 324)));
  EXPECT_EQ(fake->boundingSets.value(&w) - bounding0, 11);
  EXPECT_EQ(fake->inputSets.value(&w), input0 + 2);
  EXPECT_EQ(fake->input.value(&w), QRegion(QRect(296, 0, 920, 324)));
}

// In an opaque window the black background inside the bounding shape is the
// outline: the shape item draws nothing and tells the content the window
// clips it. Drawn anywhere else it paints.
TEST_F(NotchWindowFixture, OutlineDrawsOnlyWhereTheWindowShapeDoesNotShowIt) {
  for (const bool composited : {false, true}) {
    SCOPED_TRACE(composited ? "composited" : "opaque");
    // Set before the window is built, and each round builds its own window.
    fake->composited = composited;
    NotchWindow w(platform::SystemScreens::get().screens()[0]);
    QQmlEngine engine;
    ASSERT_TRUE(w.load(engine, pebra::qmlFile("notch/surface", "NotchWindowContent"),
                       {{"closedRect", w.closedNotchRect()}}));
    auto* shape = w.rootItem()->findChild<NotchShapeItem*>();
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->windowClips(), !composited);
    EXPECT_EQ(bool(shape->flags() & QQuickItem::ItemHasContents), composited);
  }
  // Outside a notch window, and in one without shaping it.
  QQuickWindow plain;
  NotchShapeItem item(plain.contentItem());
  // Asking to shape is not enough: the item must also sit in a notch window, and this one is a
  // plain QQuickWindow.
  item.setShapesWindow(true);
  EXPECT_FALSE(item.windowClips());
  EXPECT_TRUE(item.flags() & QQuickItem::ItemHasContents);
  // The loop above ended with composited true, and clipping by the window needs an opaque one.
  fake->composited = false;
  NotchWindow w(platform::SystemScreens::get().screens()[0]);
  NotchShapeItem unshaping(w.contentItem());
  EXPECT_FALSE(unshaping.windowClips());
  unshaping.setShapesWindow(true);
  EXPECT_TRUE(unshaping.windowClips());
  // Giving up the shaping must bring the painting back, or the outline would vanish.
  unshaping.setShapesWindow(false);
  EXPECT_FALSE(unshaping.windowClips());
  EXPECT_TRUE(unshaping.flags() & QQuickItem::ItemHasContents);
}

// The outline can move inside a still item: the window's shape follows the
// rectangle, and the item itself keeps its geometry.
TEST_F(NotchWindowFixture, OutlineRectMovesTheShapeInsideAStillItem) {
  NotchWindow w(platform::SystemScreens::get().screens()[0]);
  NotchShapeItem item(w.contentItem());
  // The item fills the window from its origin, so outline coordinates and window coordinates are
  // the same.
  item.setSize(QSizeF(1512, 520));
  item.setTopRadius(10);
  item.setPanelBottomRadius(10);
  item.setShapesWindow(true);
  EXPECT_EQ(item.outlineRect(), QRectF(0, 0, 1512, 520));  // the bounds until set
  const QRectF rects[] = {QRectF(666, 0, 180, 24), QRectF(500, 0, 512, 200), QRectF(296, 0, 920, 324)};
  for (const QRectF& r : rects) {
    item.setOutlineRect(r);
    // Without a bar the open-panel path is the plain notch shape, so only the two radii of 10
    // count.
    const QRegion expected = filledRegion(OpenPanelShape{0, 0, 10, 10, 0, 0}.path(r));
    // The new region arrives through the event loop and not within the setter, so the test has to
    // wait for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fake->bounding.value(&w) == expected; }, test::kPatienceMs));
    EXPECT_EQ(QRectF(item.position(), item.size()), QRectF(0, 0, 1512, 520));
  }
  item.resetOutlineRect();
  EXPECT_EQ(item.outlineRect(), QRectF(0, 0, 1512, 520));
}

TEST_F(NotchWindowFixture, TranslucentWindowKeepsAPixelForSoftEdges) {
  // Must come before the window is built, since its colour and its surface format are checked for
  // transparency.
  fake->composited = true;
  NotchWindow w(platform::SystemScreens::get().screens()[0]);
  EXPECT_TRUE(w.translucent());
  EXPECT_EQ(w.color(), QColor(Qt::transparent));
  EXPECT_TRUE(w.requestedFormat().hasAlpha());
  w.setIgnoresMouseEvents(false);
  // Placed in the window's corner on purpose. Grown on all sides it would be 182 × 26 from (−1,
  // −1), and cut to the window it is 181 × 25 from (0, 0). The input region keeps the exact 180 ×
  // 24, so the extra pixel takes no clicks.
  w.setDrawnRegion(QRegion(QRect(0, 0, 180, 24)));
  // Grown by a pixel, but never beyond the window.
  EXPECT_EQ(fake->bounding.value(&w).boundingRect(), QRect(0, 0, 181, 25));
  EXPECT_EQ(fake->input.value(&w), QRegion(QRect(0, 0, 180, 24)));
}

// Runs the whole path: QML content, shape item, window shape, grabbed pixels. The steps build on
// one another, so their order matters.
TEST_F(NotchWindowFixture, ContentDrawsTheClosedNotchAndShapesTheWindow) {
  NotchWindow w(platform::SystemScreens::get().screens()[0]);
  QQmlEngine engine;
  ASSERT_TRUE(w.load(engine, pebra::qmlFile("notch/surface", "NotchWindowContent"),
                     {{"closedRect", w.closedNotchRect()}}));
  ASSERT_TRUE(w.rootItem());
  EXPECT_EQ(w.rootItem()->size(), QSizeF(1512, 520));
  auto* shape = w.rootItem()->findChild<NotchShapeItem*>();
  ASSERT_TRUE(shape);
  EXPECT_EQ(QRectF(shape->position(), shape->size()), QRectF(666, 0, 180, 24));

  // The bottom radius is 7 because the height limits it: (24 − 10) / 2 = 7, with shoulders of 10.
  const QRegion expected = filledRegion(NotchShape{10, 7}.path(QRectF(666, 0, 180, 24)));
  EXPECT_TRUE(QTest::qWaitFor([&] { return fake->bounding.value(&w) == expected; }, test::kPatienceMs));
  EXPECT_EQ(w.drawnRegion(), expected);
  // The region follows a move of an ancestor, too.
  w.rootItem()->setX(10);
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return fake->bounding.value(&w) == expected.translated(10, 0); }, test::kPatienceMs));
  // Moved back, as the pixels read below are given for the notch at x = 666.
  w.rootItem()->setX(0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return fake->bounding.value(&w) == expected; }, test::kPatienceMs));

  w.show();
  // The window must be on screen before its content can be grabbed.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, pebra::test::kPatienceMs));
  const QImage image = w.grabWindow();
  // The middle of the notch: 666 + 90 across, 12 down.
  EXPECT_EQ(image.pixelColor(756, 12), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(667, 1).alpha(), 255);  // the shoulder reaches the top edge

  // Hidden outline, nothing drawn; a load failure leaves the content alone.
  shape->setVisible(false);
  EXPECT_TRUE(QTest::qWaitFor([&] { return fake->bounding.value(&w).isEmpty(); }, test::kPatienceMs));
  EXPECT_FALSE(w.load(engine, pebra::qmlFile("notch/surface", "NoSuchFile")));
  // The same item as before, so a failed load must not clear or replace what is shown.
  EXPECT_EQ(w.rootItem()->findChild<NotchShapeItem*>(), shape);

  // Detaching hands the content over.
  QQuickItem* taken = w.takeRootItem();
  EXPECT_EQ(w.rootItem(), nullptr);
  EXPECT_EQ(taken->parentItem(), nullptr);
  // After the hand-over the caller owns the item: the window no longer refers to it and it has no
  // parent item to delete it.
  delete taken;
}

TEST_F(NotchWindowFixture, FileDragsBecomeCallbacks) {
  NotchWindow w(platform::SystemScreens::get().screens()[0]);
  QList<QList<QUrl>> entered;
  QList<QPointF> moves;
  int exits = 0;
  QList<QPair<QList<QUrl>, QPointF>> drops;
  // The host is the window itself, so events sent to the window reach these callbacks.
  auto* host = w.clickHost();
  host->onDragEnter = [&](const QList<QUrl>& urls) { entered.append(urls); };
  host->onDragMove = [&](QPointF p) { moves.append(p); };
  host->onDragExit = [&] { ++exits; };
  host->onFileDropAt = [&](const QList<QUrl>& urls, QPointF p) { drops.append({urls, p}); };

  const QList<QUrl> two = {QUrl::fromLocalFile("/data/a.png"), QUrl::fromLocalFile("/data/b b.txt")};
  // Events keep only a pointer to their data, so this object has to outlive each event built from
  // it, including the last drop of the test.
  std::unique_ptr<QMimeData> files(mimeWith(two + QList<QUrl>{QUrl("https://example.org/x")}));
  // Copy and move are both offered, and the window must settle on copy so that the source keeps
  // its files.
  QDragEnterEvent enter(QPoint(700, 10), Qt::CopyAction | Qt::MoveAction, files.get(), Qt::LeftButton, {});
  // sendEvent returns after the event is handled, so the results can be checked without waiting.
  QCoreApplication::sendEvent(&w, &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
  ASSERT_EQ(entered.size(), 1);
  EXPECT_EQ(entered[0], two);  // only the files
  // Entering reports the position too, so the receiver knows where the drag is before the first
  // move event.
  ASSERT_EQ(moves.size(), 1);
  EXPECT_EQ(moves[0], QPointF(700, 10));

  QDragMoveEvent move(QPoint(720, 12), Qt::CopyAction, files.get(), Qt::LeftButton, {});
  QCoreApplication::sendEvent(&w, &move);
  EXPECT_TRUE(move.isAccepted());
  EXPECT_EQ(moves.size(), 2);
  // A move within the window is not another entry.
  EXPECT_EQ(entered.size(), 1);

  QDropEvent drop(QPointF(730, 14), Qt::CopyAction, files.get(), Qt::LeftButton, {});
  QCoreApplication::sendEvent(&w, &drop);
  EXPECT_TRUE(drop.isAccepted());
  ASSERT_EQ(drops.size(), 1);
  EXPECT_EQ(drops[0].first, two);
  EXPECT_EQ(drops[0].second, QPointF(730, 14));

  // Text, or addresses that are not files: refused, no callback but the exit.
  for (QMimeData* m : {mimeWith({}, "hello"), mimeWith({QUrl("https://example.org/")})}) {
    // Takes over the object from the list and frees it at the end of the round.
    std::unique_ptr<QMimeData> other(m);
    QDragEnterEvent e(QPoint(700, 10), Qt::CopyAction, other.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(&w, &e);
    EXPECT_FALSE(e.isAccepted());
    QDragMoveEvent mv(QPoint(710, 10), Qt::CopyAction, other.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(&w, &mv);
    EXPECT_FALSE(mv.isAccepted());
    QDropEvent d(QPointF(710, 10), Qt::CopyAction, other.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(&w, &d);
    EXPECT_FALSE(d.isAccepted());
  }
  // The counts are those from before the loop: refused data reached none of these callbacks.
  EXPECT_EQ(entered.size(), 1);
  EXPECT_EQ(moves.size(), 2);
  EXPECT_EQ(drops.size(), 1);
  QDragLeaveEvent leave;
  QCoreApplication::sendEvent(&w, &leave);
  // Exactly one, so neither the drop nor the refused drags reported an exit of their own.
  EXPECT_EQ(exits, 1);

  // Without callbacks nothing breaks.
  NotchWindow bare(platform::SystemScreens::get().screens()[0]);
  QDropEvent d2(QPointF(1, 1), Qt::CopyAction, files.get(), Qt::LeftButton, {});
  QCoreApplication::sendEvent(&bare, &d2);
  // Acceptance depends on the files in the data and not on whether a callback is set.
  EXPECT_TRUE(d2.isAccepted());
}
