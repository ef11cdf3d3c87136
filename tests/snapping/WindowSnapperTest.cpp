#include <gtest/gtest.h>

#include "snapping/WindowSnapper.h"
#include "support/FakeScreens.h"
#include "support/FakeWindowSystem.h"

using namespace pebra;
using L = SnapLayout;
using test::FakeWindowSystem;

namespace {

// Window frames below are in window coordinates (origin at the main screen's
// top left, y down). The main screen "A" is 1440 × 900 with a 25-pt panel at
// the top; tests that add screens put them beside it.
class WindowSnapperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowSnapper::reset();
    auto fake = std::make_unique<FakeWindowSystem>();
    ws = fake.get();
    platform::Windows::install(std::move(fake));
    setScreens({test::fakeScreen("A", QRect(0, 0, 1440, 900), 25)});
  }
  void TearDown() override {
    WindowSnapper::reset();
    platform::Windows::reset();
    platform::SystemScreens::reset();
  }
  void setScreens(QList<platform::ScreenInfo> list) {
    platform::SystemScreens::install(std::make_unique<test::FakeScreens>(std::move(list)));
  }
  // A focused window; Qt coordinates equal window coordinates while the main
  // screen sits at the origin.
  FakeWindowSystem::Win& open(platform::WindowRef id, const QRectF& frame) {
    ws->windows[id].frame = frame;
    ws->focused = id;
    return ws->windows[id];
  }
  QRectF frameOf(platform::WindowRef id) { return ws->windows[id].frame; }

  FakeWindowSystem* ws = nullptr;
};

void expectRect(const QRectF& actual, const QRectF& expected, const std::string& what = {}) {
  EXPECT_NEAR(actual.x(), expected.x(), 0.01) << what;
  EXPECT_NEAR(actual.y(), expected.y(), 0.01) << what;
  EXPECT_NEAR(actual.width(), expected.width(), 0.01) << what;
  EXPECT_NEAR(actual.height(), expected.height(), 0.01) << what;
}

}  // namespace

TEST_F(WindowSnapperTest, LayoutsFillTheirPartOfTheVisibleFrame) {
  struct Case {
    L layout;
    QRectF expected;
  };
  const Case cases[] = {
      {L::leftHalf, {0, 25, 720, 875}},        {L::rightHalf, {720, 25, 720, 875}},
      {L::topHalf, {0, 25, 1440, 437.5}},      {L::bottomHalf, {0, 462.5, 1440, 437.5}},
      {L::topLeft, {0, 25, 720, 437.5}},       {L::bottomRight, {720, 462.5, 720, 437.5}},
      {L::leftThird, {0, 25, 480, 875}},       {L::centerThird, {480, 25, 480, 875}},
      {L::rightTwoThirds, {480, 25, 960, 875}}, {L::maximize, {0, 25, 1440, 875}},
      {L::center, {520, 312.5, 400, 300}},
  };
  for (const Case& c : cases) {
    WindowSnapper::reset();
    open(1, {100, 100, 400, 300});
    WindowSnapper::run(c.layout);
    const std::string name = enumName::rawValue(c.layout).toStdString();
    expectRect(frameOf(1), c.expected, name);
    ASSERT_TRUE(WindowSnapper::saved().contains(1)) << name;
    expectRect(WindowSnapper::saved()[1].original, {100, 100, 400, 300}, name);
    expectRect(WindowSnapper::saved()[1].placed, c.expected, name);
    EXPECT_EQ(WindowSnapper::saved()[1].layout,
              c.layout == L::center ? std::nullopt : std::optional<SnapLayout>(c.layout))
        << name;
  }
  // A window taller than the visible frame is centred with its top inside.
  WindowSnapper::reset();
  open(2, {100, 100, 400, 1000});
  WindowSnapper::run(L::center);
  expectRect(frameOf(2), {520, 25, 400, 1000});
}

TEST_F(WindowSnapperTest, NothingHappensWithoutTrustAWindowOrWhenFullScreen) {
  open(1, {100, 100, 400, 300});
  ws->isTrusted = false;
  WindowSnapper::run(L::leftHalf);
  ws->isTrusted = true;
  ws->focused.reset();
  WindowSnapper::run(L::leftHalf);
  EXPECT_TRUE(ws->calls.isEmpty());

  open(1, {100, 100, 400, 300}).fullScreen = true;
  for (L layout : {L::leftHalf, L::maximize, L::center})
    WindowSnapper::run(layout);
  EXPECT_TRUE(ws->calls.isEmpty());
  expectRect(frameOf(1), {100, 100, 400, 300});
  EXPECT_TRUE(WindowSnapper::saved().isEmpty());

  // Never snapped: restore does nothing.
  ws->windows[1].fullScreen = false;
  WindowSnapper::run(L::restore);
  EXPECT_TRUE(ws->calls.isEmpty());
}

TEST_F(WindowSnapperTest, MaximizedWindowLeavesThatStateAndSnaps) {
  open(1, {0, 25, 1440, 875}).maximized = true;
  WindowSnapper::run(L::leftHalf);
  EXPECT_FALSE(ws->windows[1].maximized);
  expectRect(frameOf(1), {0, 25, 720, 875});
}

TEST_F(WindowSnapperTest, HalfPressedAgainGoesToTheAdjacentDisplay) {
  // B on the left of the main screen A: Qt (0, 0) to (1920, 1080), A at
  // Qt x 1920. Window coordinates start at A's top left.
  setScreens({test::fakeScreen("A", QRect(1920, 0, 1440, 900), 25), test::fakeScreen("B", QRect(0, 0, 1920, 1080))});
  auto& w = open(1, {1920 + 100, 100, 400, 300});
  WindowSnapper::run(L::leftHalf);
  expectRect(frameOf(1), {1920, 25, 720, 875});
  WindowSnapper::run(L::leftHalf);
  // B's right half, in window coordinates (-960, 0, 960, 1080).
  expectRect(frameOf(1), {960, 0, 960, 1080});
  EXPECT_EQ(WindowSnapper::saved()[1].layout, L::rightHalf);
  expectRect(WindowSnapper::saved()[1].original, {100, 100, 400, 300});
  expectRect(WindowSnapper::saved()[1].placed, {-960, 0, 960, 1080});
  // On B nothing lies further left: left half of B.
  WindowSnapper::run(L::leftHalf);
  WindowSnapper::run(L::leftHalf);
  expectRect(frameOf(1), {0, 0, 960, 1080});

  // Quarters never leave their display.
  w.frame = {1920 + 100, 100, 400, 300};
  WindowSnapper::run(L::topLeft);
  WindowSnapper::run(L::topLeft);
  expectRect(frameOf(1), {1920, 25, 720, 437.5});

  // A window that could not take the half's exact size still counts as
  // there through its record.
  w.step = {7, 13};
  w.frame = {1920 + 100, 100, 400, 300};
  WindowSnapper::run(L::leftHalf);
  expectRect(frameOf(1), {1920, 25, 714, 871});
  WindowSnapper::run(L::leftHalf);
  EXPECT_LT(frameOf(1).x(), 1920);
}

TEST_F(WindowSnapperTest, HalfWithNoDisplayBeyondIsAppliedAgain) {
  open(1, {0, 25, 720, 875});
  WindowSnapper::run(L::leftHalf);
  expectRect(frameOf(1), {0, 25, 720, 875});
  EXPECT_FALSE(ws->calls.isEmpty());
  EXPECT_EQ(WindowSnapper::saved()[1].layout, L::leftHalf);
}

TEST_F(WindowSnapperTest, DisplayMoves) {
  open(1, {100, 100, 400, 300});
  WindowSnapper::run(L::nextDisplay);
  WindowSnapper::run(L::previousDisplay);
  EXPECT_TRUE(ws->calls.isEmpty()) << "one screen";

  // Three side by side: C (Qt 0..1440), A (1440..2880, the main one),
  // B (2880..4320). Sorted by x: C, A, B.
  setScreens({test::fakeScreen("A", QRect(1440, 0, 1440, 900)), test::fakeScreen("B", QRect(2880, 0, 1440, 900)),
              test::fakeScreen("C", QRect(0, 0, 1440, 900))});
  ws->windows[1].frame = {100, 100, 400, 300};  // on C
  WindowSnapper::run(L::previousDisplay);
  // Same size, same place relative to B.
  expectRect(frameOf(1), {2880 + 100, 100, 400, 300});
  WindowSnapper::run(L::nextDisplay);
  expectRect(frameOf(1), {100, 100, 400, 300});
  EXPECT_EQ(WindowSnapper::saved()[1].layout, std::nullopt);
}

TEST_F(WindowSnapperTest, DisplayMoveCapsAndClampsAnUnsnappedWindow) {
  setScreens({test::fakeScreen("A", QRect(0, 0, 1440, 900)), test::fakeScreen("B", QRect(1440, 0, 800, 600))});
  open(1, {1000, 500, 1000, 380});
  WindowSnapper::run(L::nextDisplay);
  // Width capped to 800; centre (1500, 690) maps to (1440 + 833.3, 460),
  // then clamped into B.
  expectRect(frameOf(1), {1440, 220, 800, 380});
}

TEST_F(WindowSnapperTest, LeftThirdToAWiderDisplayAndBackThenRestore) {
  setScreens({test::fakeScreen("A", QRect(0, 0, 1440, 900)), test::fakeScreen("B", QRect(1440, 0, 2560, 1440))});
  open(1, {100, 100, 400, 300});
  WindowSnapper::run(L::leftThird);
  expectRect(frameOf(1), {0, 0, 480, 900});
  WindowSnapper::run(L::nextDisplay);
  expectRect(frameOf(1), {1440, 0, 480.0 * 2560 / 1440, 1440});
  EXPECT_EQ(WindowSnapper::saved()[1].layout, L::leftThird);
  WindowSnapper::run(L::previousDisplay);
  expectRect(frameOf(1), {0, 0, 480, 900});
  WindowSnapper::run(L::restore);
  expectRect(frameOf(1), {100, 100, 400, 300});
  EXPECT_FALSE(WindowSnapper::saved().contains(1));
}

TEST_F(WindowSnapperTest, OriginalStaysThroughSnapsUntilTheWindowIsMoved) {
  auto& w = open(1, {100, 100, 400, 300});
  WindowSnapper::run(L::leftHalf);
  WindowSnapper::run(L::rightThird);
  expectRect(WindowSnapper::saved()[1].original, {100, 100, 400, 300});
  w.frame = {300, 200, 500, 400};  // moved by hand
  WindowSnapper::run(L::maximize);
  expectRect(WindowSnapper::saved()[1].original, {300, 200, 500, 400});
  WindowSnapper::run(L::restore);
  expectRect(frameOf(1), {300, 200, 500, 400});
}

TEST_F(WindowSnapperTest, RestoreOnARemovedDisplayCentresOnTheCurrentScreen) {
  setScreens({test::fakeScreen("A", QRect(0, 0, 1440, 900), 25), test::fakeScreen("B", QRect(1440, 0, 2560, 1440))});
  open(1, {1600, 100, 2000, 1200});
  WindowSnapper::run(L::maximize);
  expectRect(frameOf(1), {1440, 0, 2560, 1440});
  setScreens({test::fakeScreen("A", QRect(0, 0, 1440, 900), 25)});
  WindowSnapper::run(L::restore);
  expectRect(frameOf(1), {0, 25, 1440, 875});

  // Less than 60 pt of the original on any screen counts as off-screen.
  open(2, {1440 - 50, 100, 400, 300});
  WindowSnapper::run(L::leftHalf);
  WindowSnapper::run(L::restore);
  expectRect(frameOf(2), {520, 312.5, 400, 300});
}

TEST_F(WindowSnapperTest, SizeGivenBackWhenDraggedAwayAndKeptUnderThePointer) {
  auto& w = open(1, {200, 200, 300, 400});
  WindowSnapper::run(L::maximize);
  expectRect(frameOf(1), {0, 25, 1440, 875});
  // The drag has moved it by a few points.
  w.frame.moveTopLeft({30, 60});
  WindowSnapper::restoreSize(1);
  expectRect(frameOf(1), {30, 60, 300, 400});
  EXPECT_TRUE(WindowSnapper::resized());
  EXPECT_FALSE(WindowSnapper::saved().contains(1));

  // Released at the line 40 pt inside the right edge: nothing more.
  ws->pointerAt = {30 + 300 - 40, 70};
  ws->calls.clear();
  WindowSnapper::keepUnderPointer(1);
  EXPECT_TRUE(ws->calls.isEmpty());
  EXPECT_FALSE(WindowSnapper::resized());

  // Right of it: centred under the pointer, same height.
  WindowSnapper::run(L::maximize);
  WindowSnapper::restoreSize(1);
  ws->pointerAt = {1000, 70};
  WindowSnapper::keepUnderPointer(1);
  expectRect(frameOf(1), {850, 25, 300, 400});
  // Consumed: a second call does nothing.
  ws->pointerAt = {1400, 70};
  WindowSnapper::keepUnderPointer(1);
  expectRect(frameOf(1), {850, 25, 300, 400});

  // Resized by hand since the snap: the record goes, the size stays.
  WindowSnapper::run(L::maximize);
  w.frame.setSize({1000, 700});
  WindowSnapper::restoreSize(1);
  EXPECT_FALSE(WindowSnapper::resized());
  EXPECT_FALSE(WindowSnapper::saved().contains(1));
  expectRect(frameOf(1), {0, 25, 1000, 700});
}

TEST_F(WindowSnapperTest, AWindowManagerThatMovesLateKeepsTheFirstFrame) {
  auto& w = open(1, {100, 100, 400, 300});
  w.lags = true;
  WindowSnapper::run(L::leftHalf);
  w.frame = w.asked;  // the window manager catches up
  expectRect(frameOf(1), {0, 25, 720, 875});
  WindowSnapper::run(L::maximize);
  w.frame = w.asked;
  expectRect(WindowSnapper::saved()[1].original, {100, 100, 400, 300});
  WindowSnapper::run(L::restore);
  w.frame = w.asked;
  expectRect(frameOf(1), {100, 100, 400, 300});
}

TEST_F(WindowSnapperTest, VerificationStopsOnceTheWindowNoLongerChanges) {
  // A terminal that takes sizes in cell steps.
  open(1, {100, 100, 400, 300}).step = {7, 13};
  WindowSnapper::run(L::leftHalf);
  expectRect(frameOf(1), {0, 25, 714, 871});
  EXPECT_EQ(ws->waits, 1);
  EXPECT_LE(ws->waitedMs, 4 * 15);
  EXPECT_EQ(ws->changing[1], 0) << "every beginChanges ended";

  // A window that keeps a larger size is moved inside, top left first.
  ws->waits = 0;
  open(2, {100, 100, 2000, 1000}).keepsSize = true;
  WindowSnapper::run(L::rightHalf);
  expectRect(frameOf(2), {0, 25, 2000, 1000});
  EXPECT_EQ(ws->waits, 1);

  // One that takes the target at once needs no wait.
  ws->waits = 0;
  open(3, {100, 100, 400, 300});
  WindowSnapper::run(L::leftHalf);
  EXPECT_EQ(ws->waits, 0);
}

TEST_F(WindowSnapperTest, TheHundredAndSecondWindowEmptiesTheTable) {
  for (platform::WindowRef id = 1; id <= 101; ++id) {
    open(id, {100, 100, 400, 300});
    WindowSnapper::run(L::leftHalf);
  }
  EXPECT_EQ(WindowSnapper::saved().size(), 101);
  open(102, {100, 100, 400, 300});
  WindowSnapper::run(L::leftHalf);
  EXPECT_EQ(WindowSnapper::saved().size(), 1);
  EXPECT_TRUE(WindowSnapper::saved().contains(102));
  EXPECT_EQ(ws->watched, QSet<platform::WindowRef>{102});
  ws->focused = 1;
  WindowSnapper::run(L::restore);
  expectRect(frameOf(1), {0, 25, 720, 875});
}

TEST_F(WindowSnapperTest, RecordEndsWithItsWindowSoAReusedIdStartsAfresh) {
  open(7, {100, 100, 400, 300});
  WindowSnapper::run(L::leftHalf);
  EXPECT_TRUE(ws->watched.contains(7));
  ws->destroy(7);
  EXPECT_FALSE(WindowSnapper::saved().contains(7));
  // A new window with the same id is not put on the old frame.
  open(7, {600, 300, 200, 200});
  WindowSnapper::run(L::restore);
  expectRect(frameOf(7), {600, 300, 200, 200});
  // Restore drops the watch with the record.
  WindowSnapper::run(L::leftHalf);
  WindowSnapper::run(L::restore);
  EXPECT_FALSE(ws->watched.contains(7));
}

TEST(WindowSnapperPureTest, Neighbour) {
  const QRectF r(0, 0, 100, 100);
  struct Case {
    const char* what;
    int dx, dy;
    QList<QRectF> among;
    std::optional<int> expected;
  };
  const Case cases[] = {
      {"right, touching", 1, 0, {r, {100, 0, 100, 100}}, 1},
      {"left, touching", -1, 0, {{-100, 20, 100, 100}, r}, 0},
      {"up (y upwards)", 0, 1, {{0, 100, 50, 50}}, 0},
      {"down", 0, -1, {{0, 100, 50, 50}, {0, -50, 50, 50}}, 1},
      {"overlap of 1.5 pt still adjacent", 1, 0, {{98.5, 0, 100, 100}}, 0},
      {"overlap of 2 pt is not", 1, 0, {{98, 0, 100, 100}}, std::nullopt},
      {"no overlap across the direction", 1, 0, {{100, 100, 100, 100}}, std::nullopt},
      {"smallest gap wins", 1, 0, {{300, 0, 100, 100}, {150, 0, 100, 100}}, 1},
      {"equal gaps: larger overlap", 1, 0, {{100, 90, 100, 100}, {100, 50, 100, 100}}, 1},
      {"equal gaps and overlaps: earlier", 1, 0, {{100, 50, 100, 100}, {100, -50, 100, 100}}, 0},
      {"the rectangle itself is skipped", 1, 0, {r}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(WindowSnapper::neighbor(r, c.dx, c.dy, c.among), c.expected) << c.what;
}

TEST_F(WindowSnapperTest, CoordinatesScreensAndTheWindowUnderAPoint) {
  setScreens({test::fakeScreen("A", QRect(0, 0, 1440, 900)), test::fakeScreen("B", QRect(1440, 0, 1920, 1080))});
  const QRectF r(10, 20, 30, 40);
  expectRect(WindowSnapper::flip(r), {10, 900 - 60, 30, 40});
  expectRect(WindowSnapper::flip(WindowSnapper::flip(r)), r);

  ws->windows[1].frame = {1300, 100, 400, 300};  // mostly on B
  ws->windows[2].frame = {-900, -900, 100, 100};  // on no screen
  EXPECT_EQ(WindowSnapper::screen(1)->name, "B");
  EXPECT_EQ(WindowSnapper::screen(2)->name, "A");
  EXPECT_FALSE(WindowSnapper::screen(3));

  ws->windows[3].frame = {1350, 150, 100, 100};
  ws->stacking = {1, 3};
  // Screen coordinates (1400, 700) are Qt (1400, 200): both windows, 3 on top.
  EXPECT_EQ(WindowSnapper::window({1400, 700}), 3u);
  EXPECT_EQ(WindowSnapper::window({1600, 700}), 1u);
  EXPECT_FALSE(WindowSnapper::window({100, 100}));
}
