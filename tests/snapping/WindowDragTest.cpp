// The window-drag tracker on a fake pointer, window system and screens,
// with the clock and the event times in the test's hands. Pointer and
// window positions are in Qt's coordinates (y downwards); the preview and
// the screens' frames as the tracker sees them in screen coordinates (y
// upwards, main screen 982 high).
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "SnapFakes.h"
#include "core/UserDefaults.h"
#include "notch/surface/NotchGeometry.h"
#include "settings/AppSettings.h"
#include "snapping/SnapController.h"
#include "snapping/SnapPreviewWindow.h"
#include "snapping/WindowDrag.h"
#include "support/FakeClock.h"
#include "support/FakePointer.h"
#include "support/FakeScreens.h"

using namespace pebra;
using Phase = WindowDrag::Phase;
using L = SnapLayout;

namespace {

const QRect kA(0, 0, 1512, 982);

QString text(const QRectF& r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// Records what the tracker shows: "show r" for a fresh appearance, "move r"
// for a glide to another rectangle, "hide".
class FakePreview : public SnapPreview {
 public:
  explicit FakePreview(QStringList& log) : m_log(log) {}
  void show(const QRectF& r) override {
    if (m_shown && r == m_at) return;
    m_log << (m_shown ? QStringLiteral("move ") : QStringLiteral("show ")) + text(r);
    m_shown = true;
    m_at = r;
  }
  void hide() override {
    if (m_shown) m_log << QStringLiteral("hide");
    m_shown = false;
  }
  bool shown() const override { return m_shown; }

 private:
  QStringList& m_log;
  bool m_shown = false;
  QRectF m_at;
};

class WindowDragTest : public ::testing::Test {
 public:
  void SetUp() override {
    auto s = std::make_unique<test::FakeScreens>(QList<platform::ScreenInfo>{test::fakeScreen("A", kA, 0, 1u)});
    screens = s.get();
    platform::SystemScreens::install(std::move(s));
    NotchScreen::setNotchID(std::nullopt);
    WindowDrag::Callbacks cb;
    cb.onDrag = [this] { ++drags; };
    cb.openPanel = [this] { calls << "open"; };
    cb.closePanel = [this] { calls << "close"; };
    WindowDrag::Environment env;
    env.queue = &clock;
    env.makePreview = [this] { return std::make_unique<FakePreview>(preview); };
    env.askForTrust = [this] { calls << "prompt"; };
    drag = std::make_unique<WindowDrag>(settings, snap, pointer, cb, env);
  }
  void TearDown() override {
    drag.reset();
    platform::SystemScreens::reset();
  }

  platform::WindowRef window(const QRectF& frame) {
    const platform::WindowRef id = ++lastId;
    ws.windows[id].frame = frame;
    ws.stacking << id;
    return id;
  }
  // Presses at p; the window under it, if any, follows the pointer as a
  // window manager's move would.
  void press(QPointF p) {
    pointer.place(p);
    held = ws.windowAt(p);
    if (held) grabbed = p - ws.windows[*held].frame.topLeft();
    t += 10;
    pointer.leftDown(t);
  }
  void move(QPointF p, int ms = 60) {
    t += ms;
    if (held && carry) ws.windows[*held].frame.moveTopLeft(p - grabbed);
    ws.pointerAt = p;
    pointer.moveTo(p, t);
  }
  void release() {
    t += 10;
    pointer.leftUp(t);
  }
  // A 400 x 300 window at (300, 200) taken by its title bar and moved far
  // enough to be tracked.
  platform::WindowRef tracked(QPointF to = {500, 300}) {
    const auto w = window({300, 200, 400, 300});
    press({500, 210});
    move({503, 212});  // the first check finds the window
    move({510, 216});  // the second sees it moved
    EXPECT_EQ(drag->phase(), Phase::window);
    move(to);
    return w;
  }
  std::optional<L> highlight() const { return snap.highlight(); }
  L targetLayout() const { return drag->target() ? drag->target()->layout : L::restore; }

  QTemporaryDir dir;
  UserDefaults store{dir.path() + "/defaults.json"};
  AppSettings settings{store, [] { return QStringList(); }};
  test::SnapFakes fakes;
  test::FakeWindowSystem& ws = *fakes.windows;
  test::FakeScreens* screens = nullptr;
  test::FakeClock clock;
  test::FakePointer pointer;
  SnapController snap;
  std::unique_ptr<WindowDrag> drag;
  QStringList calls;
  QStringList preview;
  int drags = 0;
  qint64 t = 5000;
  platform::WindowRef lastId = 0;
  std::optional<platform::WindowRef> held;
  QPointF grabbed;
  bool carry = true;
};

}  // namespace

TEST_F(WindowDragTest, LoneScreenEdgeShowsAtOnceAndTheReleasePlaces) {
  const auto w = tracked();
  EXPECT_EQ(drag->window(), w);
  EXPECT_FALSE(drag->target());
  EXPECT_EQ(drags, 3);

  move({2, 500});
  EXPECT_EQ(targetLayout(), L::leftHalf);
  EXPECT_EQ(highlight(), L::leftHalf);
  EXPECT_EQ(preview, QStringList{"show 0,0 756x982"});
  // Down the same edge: the preview glides to the quarter.
  move({2, 975});
  EXPECT_EQ(highlight(), L::bottomLeft);
  EXPECT_EQ(preview.last(), "move 0,0 756x491");
  move({2, 980});
  EXPECT_EQ(preview.size(), 2);  // the same target, nothing new to show

  release();
  EXPECT_EQ(ws.windows[w].frame, QRectF(0, 491, 756, 491));
  EXPECT_EQ(WindowSnapper::saved().value(w).layout, L::bottomLeft);
  EXPECT_EQ(drag->phase(), Phase::idle);
  EXPECT_FALSE(drag->target());
  EXPECT_FALSE(highlight());
  EXPECT_EQ(preview.last(), "hide");
  EXPECT_TRUE(calls.isEmpty());
}

TEST_F(WindowDragTest, AwayFromTheEdgesTheTargetGoesAndTheReleaseKeepsTheWindow) {
  const auto w = tracked({2, 500});
  ASSERT_EQ(highlight(), L::leftHalf);
  move({300, 500});
  EXPECT_FALSE(drag->target());
  EXPECT_FALSE(highlight());
  EXPECT_EQ(preview, (QStringList{"show 0,0 756x982", "hide"}));
  const QRectF dropped = ws.windows[w].frame;
  release();
  EXPECT_EQ(ws.windows[w].frame, dropped);
  EXPECT_FALSE(WindowSnapper::saved().contains(w));
}

// Events that never make a window drag; each press stays ignored until its
// release, and the next press starts afresh.
TEST_F(WindowDragTest, PressesThatAreNoWindowDrag) {
  struct Case {
    const char* what;
    std::function<void(WindowDragTest&)> run;
    int lookups;  // frame reads at most
  };
  const QList<Case> cases{
      {"desktop",
       [](WindowDragTest& f) {
         f.press({1000, 700});
         f.move({1003, 703});
       },
       0},
      {"resize by a corner",
       [](WindowDragTest& f) {
         const auto w = f.window({300, 200, 400, 300});
         f.carry = false;
         f.press({699, 499});
         f.move({701, 500});
         f.ws.windows[w].frame.setSize({420, 310});
         f.move({720, 510});
       },
       2},
      {"no movement by the 13th check",
       [](WindowDragTest& f) {
         f.window({300, 200, 400, 300});
         f.carry = false;
         f.press({500, 210});
         for (int i = 0; i < 50; ++i) f.move({500.0 + i % 2, 210}, 20);
         EXPECT_EQ(f.drag->checks(), 13);
       },
       13},
      {"edges and page both off",
       [](WindowDragTest& f) {
         f.settings.setSnapEdges(false);
         f.settings.setSnapPanel(false);
         f.window({300, 200, 400, 300});
         f.press({500, 210});
         f.move({510, 220});
       },
       0},
      {"a window of this process",
       [](WindowDragTest& f) {
         f.window({300, 200, 400, 300});
         f.pointer.overOwn = true;
         f.press({500, 210});
         f.pointer.overOwn = false;
         f.move({510, 220});
         EXPECT_EQ(f.drags, 0);  // its drags are not this tracker's
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ws.reads = 0;
    c.run(*this);
    EXPECT_EQ(drag->phase(), Phase::ignored);
    for (int i = 0; i < 5; ++i) move({2, 300.0 + i});  // even to an edge
    EXPECT_EQ(drag->phase(), Phase::ignored);
    EXPECT_FALSE(drag->target());
    EXPECT_LE(ws.reads, c.lookups);
    release();
    EXPECT_EQ(drag->phase(), Phase::idle);
    EXPECT_TRUE(preview.isEmpty());
    settings.setSnapEdges(true);
    settings.setSnapPanel(true);
    ws.windows.clear();
    ws.stacking.clear();
    held.reset();
    carry = true;
    drags = 0;
  }
}

TEST_F(WindowDragTest, ChecksComeAtMostEveryFiftyMillisecondsOfEventTime) {
  window({300, 200, 400, 300});
  carry = false;
  press({500, 210});
  move({501, 210}, 30);  // 30 ms after the press, 5030 after time 0: a check
  EXPECT_EQ(drag->checks(), 1);
  EXPECT_EQ(drag->checkedAt(), (t) / 1000.0);
  for (int ms : {10, 20, 20}) move({502, 210}, ms);  // 50 ms later: not more than 0.05 s
  EXPECT_EQ(drag->checks(), 1);
  move({503, 210}, 1);
  EXPECT_EQ(drag->checks(), 2);
  // A press starts counting again.
  release();
  press({500, 210});
  EXPECT_EQ(drag->checks(), 0);
  EXPECT_EQ(drag->checkedAt(), 0);
}

TEST_F(WindowDragTest, WithoutTrustOnlyTheZoneIgnoresAndPromptsOnce) {
  ws.isTrusted = false;
  window({300, 200, 400, 300});
  press({500, 210});
  move({520, 300});
  move({540, 400});
  EXPECT_EQ(drag->phase(), Phase::checking);  // away from the notch: nothing
  EXPECT_EQ(drag->checks(), 0);
  move({756, 100});
  EXPECT_EQ(drag->phase(), Phase::ignored);
  EXPECT_EQ(calls, QStringList{"prompt"});
  release();
  press({500, 210});
  move({756, 100});
  EXPECT_EQ(drag->phase(), Phase::ignored);
  EXPECT_EQ(calls, QStringList{"prompt"});
  EXPECT_EQ(ws.reads, 0);
}

TEST_F(WindowDragTest, SharedEdgeWaitsForThePointerToRest) {
  // B to the right of A: A's right edge is shared, its left edge is not.
  screens->list.append(test::fakeScreen("B", QRect(1512, 0, 1024, 768), 0, 2u));
  tracked({1400, 400});
  move({1500, 400});  // 12 from the shared edge: inside its 24-point zone
  EXPECT_FALSE(drag->target());
  ASSERT_TRUE(drag->waiting());
  EXPECT_EQ(drag->waiting()->layout, L::rightHalf);
  clock.advance(0.1);
  move({1502, 420});  // the same layout and screen: the wait goes on
  clock.advance(0.049);
  EXPECT_FALSE(drag->target());
  clock.advance(0.002);
  EXPECT_EQ(targetLayout(), L::rightHalf);
  EXPECT_FALSE(drag->waiting());
  EXPECT_EQ(preview, QStringList{"show 756,0 756x982"});
  // Already the target: kept without a new wait.
  move({1503, 430});
  EXPECT_EQ(targetLayout(), L::rightHalf);
  EXPECT_FALSE(drag->waiting());
  // Another layout on the shared edge: the target goes, a new wait starts.
  move({1503, 20});
  EXPECT_FALSE(drag->target());
  ASSERT_TRUE(drag->waiting());
  EXPECT_EQ(drag->waiting()->layout, L::topRight);
  EXPECT_EQ(preview.last(), "hide");
  // Away from the edge before its time: nothing comes.
  move({1000, 500});
  EXPECT_FALSE(drag->waiting());
  clock.advance(1);
  EXPECT_FALSE(drag->target());
  // The lone left edge shows at once.
  move({3, 500});
  EXPECT_EQ(targetLayout(), L::leftHalf);
}

TEST_F(WindowDragTest, AnEdgeOnAnotherScreenShowsThePreviewAfresh) {
  screens->list.append(test::fakeScreen("B", QRect(1512, 0, 1024, 768), 0, 2u));
  tracked({2, 500});
  ASSERT_EQ(targetLayout(), L::leftHalf);
  move({2533, 400});  // B's lone right edge
  EXPECT_EQ(targetLayout(), L::rightHalf);
  EXPECT_EQ(drag->target()->screen.name, "B");
  // B is (1512, 214, 1024, 768) in screen coordinates.
  EXPECT_EQ(preview, (QStringList{"show 0,0 756x982", "hide", "show 2024,214 512x768"}));
}

TEST_F(WindowDragTest, SnapPageOpensNearTheNotchAndTheTileFollowsTheColumn) {
  tracked({756, 300});
  // Into the zone: no screen above, so at once.
  move({700, 100});
  EXPECT_TRUE(drag->panelShown());
  EXPECT_EQ(calls, QStringList{"open"});
  // Columns of 80 from 756 - 394 = 362: x 700 is in the fifth.
  EXPECT_EQ(highlight(), L::leftHalf);
  move({770, 100});
  EXPECT_EQ(highlight(), L::maximize);
  EXPECT_EQ(preview.last(), "move 0,0 1512x982");
  // The gap right of a tile, and lower in the same column, still count.
  move({841, 100});
  EXPECT_EQ(highlight(), L::maximize);
  move({841, 169});
  EXPECT_EQ(highlight(), L::maximize);
  // Left and right of the row: no tile.
  move({361, 120});
  EXPECT_FALSE(highlight());
  move({1162, 120});
  EXPECT_FALSE(highlight());
  move({1161, 120});
  EXPECT_EQ(highlight(), L::rightThird);
  // Below 170 from the top the page closes.
  move({1149, 171});
  EXPECT_FALSE(drag->panelShown());
  EXPECT_EQ(calls, (QStringList{"open", "close"}));
  EXPECT_FALSE(highlight());
  // Back up: it opens again; the release over the sixth column maximizes.
  move({800, 140});
  EXPECT_EQ(calls, (QStringList{"open", "close", "open"}));
  const auto w = *drag->window();
  release();
  EXPECT_EQ(ws.windows[w].frame, QRectF(0, 0, 1512, 982));
  EXPECT_EQ(calls, (QStringList{"open", "close", "open", "close"}));
  EXPECT_FALSE(highlight());
}

TEST_F(WindowDragTest, TheTopEdgeWinsOverTheTiles) {
  tracked({700, 100});
  ASSERT_TRUE(drag->panelShown());
  move({400, 3});  // over the first tile, inside the top edge zone
  EXPECT_EQ(highlight(), L::maximize);
  move({400, 40});
  EXPECT_EQ(highlight(), L::topLeft);
}

TEST_F(WindowDragTest, WithOnlyThePageOnEdgesGiveNothing) {
  settings.setSnapEdges(false);
  tracked({2, 500});
  EXPECT_FALSE(drag->target());
  move({756, 3});
  EXPECT_TRUE(drag->panelShown());
  EXPECT_EQ(highlight(), L::leftHalf);  // the tile, not the edge's maximize
  settings.setSnapPanel(false);
  move({756, 4});
  EXPECT_TRUE(drag->panelShown());  // the page stays until the release
  release();
  EXPECT_EQ(calls, (QStringList{"open", "close"}));
}

TEST_F(WindowDragTest, AScreenAboveDelaysThePage) {
  // B above A.
  screens->list.append(test::fakeScreen("B", QRect(0, -768, 1024, 768), 0, 2u));
  tracked({756, 300});
  move({756, 100});
  EXPECT_FALSE(drag->panelShown());
  EXPECT_TRUE(drag->hasPanelWork());
  clock.advance(0.29);
  move({757, 100});  // the work is not made again
  clock.advance(0.011);
  EXPECT_TRUE(drag->panelShown());
  EXPECT_EQ(calls, QStringList{"open"});
  // Leaving the zone before the delay drops the opening.
  move({756, 300});
  EXPECT_EQ(calls, (QStringList{"open", "close"}));
  move({756, 100});
  EXPECT_TRUE(drag->hasPanelWork());
  move({756, 300});
  EXPECT_FALSE(drag->hasPanelWork());
  clock.advance(1);
  EXPECT_EQ(calls, (QStringList{"open", "close"}));
  // A release while the page is open closes it.
  move({756, 100});
  clock.advance(0.3);
  release();
  EXPECT_EQ(calls, (QStringList{"open", "close", "open", "close"}));
}

TEST_F(WindowDragTest, ASnappedWindowGetsItsSizeBackOnlyWithSnapRestore) {
  struct Case {
    bool restore;
    bool managerHoldsSize;  // as openbox does while it moves a window
    bool toEdge;
  };
  for (const Case& c : {Case{true, false, false}, Case{false, false, false}, Case{true, true, false},
                        Case{true, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.restore << c.managerHoldsSize << c.toEdge);
    settings.setSnapRestore(c.restore);
    const auto w = window({300, 200, 300, 250});
    WindowSnapper::place(w, {0, 0, 1512, 982}, {0, 0, 1512, 982}, L::maximize);
    ASSERT_EQ(ws.windows[w].frame, QRectF(0, 0, 1512, 982));
    press({1400, 10});
    move({1403, 12});
    move({1410, 20});
    ASSERT_EQ(drag->phase(), Phase::window);
    EXPECT_EQ(ws.windows[w].frame.size(), c.restore ? QSizeF(300, 250) : QSizeF(1512, 982));
    EXPECT_EQ(WindowSnapper::saved().contains(w), !c.restore);
    if (c.managerHoldsSize) ws.windows[w].frame.setSize({1512, 982});
    if (c.toEdge) {
      // Placed with the size given back as the frame before the snap.
      move({2, 500});
      release();
      EXPECT_EQ(ws.windows[w].frame, QRectF(0, 0, 756, 982));
      EXPECT_EQ(WindowSnapper::saved().value(w).original.size(), QSizeF(300, 250));
    } else {
      // No target: a window given its size back is centred under the
      // pointer it no longer reaches (keepUnderPointer).
      move({1200, 500});
      release();
      if (c.restore) EXPECT_EQ(ws.windows[w].frame, QRectF(1200 - 150, 490, 300, 250));
    }
    ws.windows.clear();
    ws.stacking.clear();
    WindowSnapper::reset();
  }
}

TEST(WindowDragGeometry, ZoneAndTilesOnTheNotchedScreen) {
  const QRectF n(0, 0, 1512, 982);  // midX 756, top 982
  struct Case {
    QPointF p;
    bool zone;
    std::optional<L> tile;
  };
  for (const Case& c : {Case{{756, 982}, true, L::leftHalf}, Case{{756, 832}, true, L::leftHalf},
                        Case{{756, 831.9}, false, L::leftHalf}, Case{{262, 900}, true, std::nullopt},
                        Case{{261.9, 900}, false, std::nullopt}, Case{{1250, 900}, true, std::nullopt},
                        Case{{362, 900}, true, L::topLeft}, Case{{361.9, 900}, true, std::nullopt},
                        Case{{1161.9, 900}, true, L::rightThird}, Case{{1162, 900}, true, std::nullopt},
                        Case{{756, 983}, true, L::leftHalf}, Case{{756, 983.1}, false, L::leftHalf}}) {
    EXPECT_EQ(WindowDrag::inPanelZone(c.p, n), c.zone) << c.p.x() << "," << c.p.y();
    EXPECT_EQ(WindowDrag::tileAt(c.p, n), c.tile) << c.p.x() << "," << c.p.y();
  }
  // The top row of pixels is inside, the bottom edge outside.
  EXPECT_TRUE(WindowDrag::mouseInRect({0, 982}, n));
  EXPECT_FALSE(WindowDrag::mouseInRect({0, 0}, n));
  EXPECT_FALSE(WindowDrag::mouseInRect({1512, 500}, n));
}
