// The delegate's part in snapping: the hot keys follow the settings, and the
// panel menu's layouts reach the window mover.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "SnapFakes.h"
#include "app/AppDelegate.h"
#include "core/UserDefaults.h"
#include "notch/NotchController.h"
#include "notch/NotchRootView.h"
#include "notch/surface/NotchGeometry.h"
#include "notch/surface/NotchWindow.h"
#include "settings/AppSettings.h"
#include "snapping/SnapController.h"
#include "snapping/WindowDrag.h"
#include "support/FakeBell.h"
#include "support/FakeClock.h"
#include "support/FakeNotifications.h"
#include "support/FakePointer.h"
#include "support/FakeScreens.h"
#include "support/FakeWindowShaper.h"

using namespace pebra;

namespace {

// Runs a whole AppDelegate on fake platform services. They must be installed before launch()
// builds the delegate and stay until it is gone. The settings and defaults used here are shared by
// the process, so TearDown puts them back.
class SnapWiring : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SystemScreens::install(std::make_unique<test::FakeScreens>(
        QList<platform::ScreenInfo>{test::fakeScreen("A", QRect(0, 0, 1512, 982), 0, 1u)}));
    platform::WindowShaping::install(std::make_unique<test::FakeWindowShaper>());
    platform::Notifications::install(std::make_unique<test::FakeNotifications>());
    platform::SystemBell::install(std::make_unique<test::FakeBell>());
    NotchScreen::setNotchID(std::nullopt);
    UserDefaults::standard().setValue("welcomeSeen", true);
    AppSettings::shared().setSnapKeys(true);
  }
  void TearDown() override {
    // The delegate goes first, while the services it was launched on are still installed.
    d.reset();
    AppSettings::shared().setSnapKeys(true);
    UserDefaults::standard().remove("welcomeSeen");
    // Delivers what the settings change above has queued, so that it does not reach the next test.
    QCoreApplication::processEvents();
    platform::SystemBell::reset();
    platform::Notifications::reset();
    platform::WindowShaping::reset();
    platform::SystemScreens::reset();
  }
  // The delegate gets pointers to the fixture's clock and pointer, so delayed work on that queue
  // runs when a test advances the clock.
  AppDelegate& launch() {
    AppDelegate::Environment env;
    env.queue = &clock;
    env.pointer = &pointer;
    env.adapterProgram = QString();
    env.handleTerminateSignal = false;
    d = std::make_unique<AppDelegate>(env);
    d->applicationDidFinishLaunching();
    return *d;
  }
  // Several passes, because handling one event may post another.
  static void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }

  test::FakeClock clock;
  test::FakePointer pointer;
  test::SnapFakes fakes;
  test::FakeHotKeys* hotKeys = fakes.hotKeys;
  test::FakeWindowSystem* ws = fakes.windows;
  // Declared last and so destroyed first, before the clock and pointer it refers to.
  std::unique_ptr<AppDelegate> d;
};

}  // namespace

TEST_F(SnapWiring, HotKeysFollowSnapKeysFromTheTurnAfterLaunch) {
  launch();
  // Launching alone registers nothing; the first delivery needs a pass of the event loop.
  EXPECT_TRUE(hotKeys->registered.isEmpty());
  settle();
  EXPECT_EQ(hotKeys->registered.size(), 19);
  AppSettings::shared().setSnapKeys(false);
  settle();
  EXPECT_TRUE(hotKeys->registered.isEmpty());
  AppSettings::shared().setSnapKeys(true);
  settle();
  EXPECT_EQ(hotKeys->registered.size(), 19);
}

TEST_F(SnapWiring, MenuLayoutRunsOnTheFocusedWindow) {
  ws->windows[4].frame = {100, 100, 400, 300};
  ws->focused = 4;
  AppDelegate& delegate = launch();
  ASSERT_TRUE(delegate.window());
  auto* view = delegate.window()->findChild<NotchRootView*>();
  ASSERT_TRUE(view);
  // The item's name is "snap." and the layout's raw name. It acts within the call, so no settling
  // is needed before the check.
  view->triggerMenu("snap.leftHalf");
  EXPECT_EQ(ws->windows[4].frame, QRectF(0, 0, 756, 982));
  view->triggerMenu("snap.restore");
  EXPECT_EQ(ws->windows[4].frame, QRectF(100, 100, 400, 300));
}

// A window dragged near the notch opens the panel on the snap page, whose
// view reads the delegate's one SnapController; back down, the earlier page
// returns. Meanwhile the hover policy keeps still: the page stays open
// below the panel's outline, and closes only by the tracker's rule.
TEST_F(SnapWiring, WindowDragOpensTheSnapPageAndBringsTheEarlierPageBack) {
  ws->windows[4].frame = {300, 300, 400, 300};
  // The tracker looks for the window under the pointer, so the window needs a place in the
  // stacking order.
  ws->stacking = {4};
  AppDelegate& delegate = launch();
  ASSERT_TRUE(delegate.windowDrag());
  auto* view = delegate.window()->findChild<NotchRootView*>();
  ASSERT_TRUE(view);
  // The same object, not an equal one: the highlight set by the tracker is the one the page draws.
  EXPECT_EQ(view->snap(), &delegate.snapController());
  NotchController& c = delegate.controller();
  c.setActiveView("media");

  qint64 t = 1000;
  // Where the pointer holds the window: (500, 310) - (200, 10) is its corner, (300, 300).
  QPointF grab(200, 10);
  // Moves the window first and the pointer after, as a window manager's move looks to the tracker.
  // Steps of 60 ms matter, since the tracker checks the window again only after more than 50 ms of
  // event time.
  const auto moveTo = [&](QPointF p) {
    t += 60;
    ws->windows[4].frame.moveTopLeft(p - grab);
    pointer.moveTo(p, t);
  };
  pointer.place({500, 310});
  pointer.leftDown(t);
  moveTo({503, 312});
  moveTo({510, 320});
  // The first move finds the window, the second sees that it has moved; only then is it a window
  // drag.
  ASSERT_EQ(delegate.windowDrag()->phase(), WindowDrag::Phase::window);
  moveTo({700, 100});
  EXPECT_TRUE(c.isOpen());
  EXPECT_EQ(c.activeView(), "snap");
  // The tile columns are 80 wide from 756 - 394 = 362, so x 700 falls in the fifth, leftHalf.
  EXPECT_EQ(delegate.snapController().highlight(), SnapLayout::leftHalf);
  // Beside the page's outline, in the tracker's zone: the page stays.
  moveTo({1236, 120});
  // Time for a delayed close to show itself, if the hover policy had asked for one.
  clock.advance(1);
  EXPECT_TRUE(c.isOpen());
  EXPECT_EQ(c.activeView(), "snap");
  // 200 from the top is below the 170 at which the tracker closes the page, with the button still
  // down.
  moveTo({700, 200});
  EXPECT_FALSE(c.isOpen());
  EXPECT_EQ(c.activeView(), "media");
  pointer.leftUp(t + 10);
  EXPECT_EQ(delegate.windowDrag()->phase(), WindowDrag::Phase::idle);
}
