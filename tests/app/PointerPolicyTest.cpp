/*
 * Tests when the notch panel opens, stays and closes as the pointer moves, when its window takes
 * clicks, and how it changes screens. Each test moves a fake pointer or sets a fixture flag,
 * advances the fake clock and then looks at the controller, the policy or the fake host. The
 * policy needs a window built by the host before it knows its screen, so SetUp connects the two in
 * a fixed order. Points are given in notch coordinates, where y grows upwards, and are converted
 * before they reach the pointer.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "app/PointerPolicy.h"
#include "core/UserDefaults.h"
#include "notch/NotchController.h"
#include "notch/strips/NotchButton.h"
#include "notch/surface/NotchGeometry.h"
#include "notch/surface/ScreenCoordinates.h"
#include "settings/AppSettings.h"
#include "support/FakeClock.h"
#include "support/FakePointer.h"
#include "support/FakeScreens.h"

using namespace pebra;
using test::FakeClock;
using test::FakePointer;
using test::FakeScreens;

namespace {

// Stands in for the window side. It counts what the policy asks for and, on a build, gives the
// policy the current notch screen; that call is how the policy learns its geometry.
struct FakeHost : NotchHost {
  PointerPolicy* policy = nullptr;
  bool window = true;
  // Empty until the policy sets it, so a test can tell "not called" from false.
  std::optional<bool> ignores;
  int builds = 0;
  int fades = 0;
  bool hasWindow() const override { return window; }
  void setIgnoresMouseEvents(bool v) override { ignores = v; }
  void setupWindow() override {
    ++builds;
    if (auto s = NotchScreen::withNotch()) policy->setScreen(*s);
  }
  void fadeIn() override { ++fades; }
};

// One 1512 x 982 screen (id 1) and, right of it, a 1280 x 800 one (id 2).
// The closed notch on the first: 180 x 24 at the top centre, so in notch
// coordinates x 666...846 and y 958...982.
class PointerPolicyTest : public ::testing::Test {
 protected:
  // The screens come first because building the window looks up the notch screen. Side items and
  // bottom buttons are cleared because they widen the areas being measured.
  void SetUp() override {
    platform::SystemScreens::install(std::make_unique<FakeScreens>(QList<platform::ScreenInfo>{
        test::fakeScreen("A", QRect(0, 0, 1512, 982), 0, 1u), test::fakeScreen("B", QRect(1512, 0, 1280, 800), 0, 2u)}));
    NotchScreen::setNotchID(std::nullopt);
    // A file in the temporary folder of this test, so changes do not touch the shared defaults.
    defaults = std::make_unique<UserDefaults>(dir.path() + "/d.json");
    settings = std::make_unique<AppSettings>(*defaults);
    settings->setSideLeftRaw("none");
    settings->setSideRightRaw("none");
    settings->setBottomButtons({});
    // The lambdas read the fixture's flags at the time they are called, so a test changes the
    // state simply by setting a member.
    PointerPolicy::Sources s;
    s.isPlaying = [this] { return playing; };
    s.pomodoroRunning = [this] { return running; };
    s.pomodoroFinished = [this] { return finished; };
    // Clears the flag as well as counting, so the policy sees the phase as no longer finished
    // after dismissing it.
    s.dismissFinished = [this] {
      finished = false;
      ++dismissed;
    };
    s.countdownSet = [] { return false; };
    s.hudShowing = [this] { return hud; };
    s.reminderAlertShown = [this] { return reminder; };
    s.holdAlert = [this](bool on) { held = on; };
    s.canTranslate = [this] { return canTranslate; };
    s.fixedSize = [this](const QString&) { return fixed; };
    policy = std::make_unique<PointerPolicy>(controller, *settings, host, s, clock);
    // Must be set before setupWindow(), which calls back into the policy through this pointer.
    host.policy = policy.get();
    policy->setupMouseMonitor(&pointer);
    host.setupWindow();
    // Forgets the build made here, so the tests count later ones only.
    host.builds = 0;
  }
  void TearDown() override {
    policy.reset();
    NotchScreen::setNotchID(std::nullopt);
    platform::SystemScreens::reset();
  }
  // Moves the pointer to a point in notch coordinates.
  void at(qreal x, qreal y) { pointer.moveTo(ScreenCoordinates::current().toQt(QPointF(x, y))); }
  void atCentre() { at(756, 970); }
  // Opens without the hover delay, then moves the pointer inside, so that a later move away counts
  // as leaving.
  void openPanel() {
    controller.setIsOpen(true);
    atCentre();
  }

  QTemporaryDir dir;
  std::unique_ptr<UserDefaults> defaults;
  std::unique_ptr<AppSettings> settings;
  NotchController controller;
  FakeHost host;
  FakeClock clock;
  FakePointer pointer;
  std::unique_ptr<PointerPolicy> policy;
  bool playing = false, running = false, finished = false, hud = false, reminder = false, canTranslate = false;
  std::optional<bool> held;
  std::optional<QSizeF> fixed;
  int dismissed = 0;
};

}  // namespace

TEST_F(PointerPolicyTest, GeometryOfTheNotchScreen) {
  EXPECT_TRUE(pointer.started);
  EXPECT_EQ(policy->closedRect(), QRectF(666, 958, 180, 24));
  EXPECT_EQ(policy->notchFrame(), QRectF(0, 0, 1512, 982));
  // The closed rectangle grown by 120 on the left and right and by 60 above and below: 666 - 120 =
  // 546, 180 + 240 = 420, 958 - 60 = 898, 24 + 120 = 144.
  EXPECT_EQ(policy->farArea(), QRectF(546, 898, 420, 144));
}

TEST_F(PointerPolicyTest, OpensOnlyAfterRestingForTheHoverDelay) {
  ASSERT_DOUBLE_EQ(settings->openHoverDelay(), 0.18);
  QSignalSpy opened(&controller, &NotchController::isOpenChanged);
  atCentre();
  clock.advance(0.17);
  EXPECT_FALSE(controller.isOpen());
  at(760, 965);  // still in the hot area: the pending open stays as it is
  // 0.17 + 0.02 = 0.19 s since the first entry, over the 0.18 s delay. A wait begun again by the
  // second move would have only 0.02 s behind it.
  clock.advance(0.02);
  EXPECT_TRUE(controller.isOpen());
  EXPECT_EQ(opened.count(), 1);
  at(757, 966);
  clock.advance(1);
  EXPECT_EQ(opened.count(), 1);

  // Leaving before the delay ends cancels the open.
  controller.setIsOpen(false);
  at(756, 500);
  atCentre();
  clock.advance(0.17);
  // Leaves 0.01 s before the open is due; the second that follows shows it was cancelled.
  at(756, 500);
  clock.advance(1);
  EXPECT_FALSE(controller.isOpen());
}

TEST_F(PointerPolicyTest, HotAreaWithAndWithoutLiveActivity) {
  struct Case {
    bool music;
    qreal x, y;
    bool opens;
  };
  // The margin is 6 without and 56 with music. The left edge belongs to the area and the right one
  // does not: 660 opens, 852 does not, while 851.5 does.
  const QList<Case> cases{
      {false, 666 - 6, 970, true},    {false, 666 - 6.5, 970, false}, {false, 846 + 5.5, 970, true},
      {false, 846 + 6, 970, false},   {false, 756, 958 - 6, true},    {false, 756, 958 - 6.5, false},
      {true, 666 - 56, 970, true},    {true, 666 - 56.5, 970, false}, {true, 846 + 55.5, 970, true},
      {true, 846 + 56, 970, false},
  };
  for (const auto& c : cases) {
    controller.setIsOpen(false);
    // Goes away first, so that the next move is a fresh entry with its own delay and nothing is
    // left over from the case before.
    at(756, 100);
    playing = c.music;
    at(c.x, c.y);
    clock.advance(0.19);
    EXPECT_EQ(controller.isOpen(), c.opens) << "music " << c.music << " at " << c.x << "," << c.y;
  }
  // Side items widen it like music.
  controller.setIsOpen(false);
  playing = false;
  at(756, 100);
  settings->setSideLeftRaw("clock");
  // 50 to the left is outside the plain margin of 6 but inside the widened 56, so it opens only if
  // the side item counts.
  at(666 - 50, 970);
  clock.advance(0.19);
  EXPECT_TRUE(controller.isOpen());
}

TEST_F(PointerPolicyTest, LeavingClosesAfterQuarterSecondUnlessBack) {
  openPanel();
  at(756, 500);  // below the open panel
  // The close is due after 0.25 s. The test stops just before it here and just after it at the
  // end.
  clock.advance(0.24);
  EXPECT_TRUE(controller.isOpen());
  atCentre();  // back in time: the close is cancelled
  EXPECT_FALSE(policy->hasPendingClose());
  clock.advance(1);
  EXPECT_TRUE(controller.isOpen());
  at(756, 500);
  clock.advance(0.26);
  EXPECT_FALSE(controller.isOpen());
}

TEST_F(PointerPolicyTest, CasesThatNeverCloseByThemselves) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  const QList<Case> cases{
      {"pinned", [&] { controller.setPinned(true); }},
      {"translate", [&] {
         canTranslate = true;
         controller.setActiveView("translate");
       }},
      {"menu", [&] { policy->setMenuOpen(true); }},
      {"held by the tray", [&] { policy->setHeldOpen(true); }},
      {"finished, not yet hovered", [&] {
         finished = true;
         policy->setDoneAcknowledged(false);
       }},
  };
  for (const auto& c : cases) {
    // Undoes what the case before arranged; otherwise that reason could be the one keeping the
    // panel open.
    controller.setPinned(false);
    controller.setActiveView("home");
    policy->setMenuOpen(false);
    policy->setHeldOpen(false);
    finished = false;
    canTranslate = false;
    controller.setIsOpen(true);
    atCentre();
    // Done after the pointer has moved in, because a hover over a finished phase would acknowledge
    // it and let the panel close.
    c.arrange();
    at(756, 400);
    clock.advance(2);
    EXPECT_TRUE(controller.isOpen()) << c.name;
    EXPECT_FALSE(policy->hasPendingClose()) << c.name;
  }
}

TEST_F(PointerPolicyTest, TranslatePageClosesLikeAnyOtherWhenNothingCanBeTyped) {
  // The same page as in the table above, but without the ability to translate it is not held open.
  canTranslate = false;
  controller.setActiveView("translate");
  openPanel();
  at(756, 400);
  clock.advance(0.26);
  EXPECT_FALSE(controller.isOpen());
}

TEST_F(PointerPolicyTest, FinishedPhaseClosesOnceHoveredAndIsDismissed) {
  controller.setIsOpen(true);
  finished = true;
  // The panel was opened from code and the pointer has not been over it since the phase finished,
  // so moving about outside does not close it.
  at(756, 400);
  clock.advance(1);
  EXPECT_TRUE(controller.isOpen());
  atCentre();  // the pointer has been over it now
  EXPECT_TRUE(policy->doneAcknowledged());
  at(756, 400);
  clock.advance(0.26);
  EXPECT_FALSE(controller.isOpen());
  // The close that follows an acknowledged phase also dismisses it, once.
  EXPECT_EQ(dismissed, 1);
}

TEST_F(PointerPolicyTest, OpenFormAndBottomBarKeepThePanelOpen) {
  controller.setOpenPanelHeight(200);
  // Panel: from the top (982) down to 200 + 8 points, 468 either side of the
  // centre without a fixed size.
  EXPECT_TRUE(policy->isInOpenForm({756 + 468, 982 - 208}, 200));
  EXPECT_FALSE(policy->isInOpenForm({756 + 468.5, 982 - 208}, 200));
  EXPECT_FALSE(policy->isInOpenForm({756, 982 - 208.5}, 200));
  // A fixed size gives the same reach: 920 / 2 + 8 = 468.
  fixed = QSizeF(920, 292);
  EXPECT_TRUE(policy->isInOpenForm({756 + 468, 900}, 200));
  EXPECT_FALSE(policy->isInOpenForm({756 + 468.5, 900}, 200));
  fixed.reset();

  // Three bottom buttons: (3*58 + 2*2 + 20) / 2 + 8 = 107 either side, 62 deep.
  NotchStrip three;
  for (int i = 0; i < 3; ++i) three.append(NotchButton::make("house", NotchAction::openView("home")));
  settings->setBottomButtons(three);
  // The lowest point of the bar. At 62 below the panel's 200 points it is inside; half a point
  // lower is outside, as the last check shows.
  EXPECT_TRUE(policy->isInOpenForm({756 + 107, 982 - 200 - 62}, 200));
  EXPECT_FALSE(policy->isInOpenForm({756 + 107.5, 982 - 230}, 200));
  EXPECT_FALSE(policy->isInOpenForm({756, 982 - 262.5}, 200));

  openPanel();
  // 250 points down is below the panel's 208, so only the button bar can hold it open here. 100 is
  // within its reach of 107 and 110 is not.
  at(756 + 100, 982 - 250);
  clock.advance(1);
  EXPECT_TRUE(controller.isOpen());
  at(756 + 110, 982 - 250);
  clock.advance(0.26);
  EXPECT_FALSE(controller.isOpen());
}

TEST_F(PointerPolicyTest, TallerOutlineStaysAfterSwitchingToShorterPage) {
  controller.setOpenPanelHeight(400);
  openPanel();
  // Only 380 points down, but the height remembered is that of the whole page, 400.
  at(756, 982 - 380);
  EXPECT_EQ(policy->stickyOpenH(), 400);
  controller.setOpenPanelHeight(200);  // a shorter page
  // Outside the new 208 but inside the remembered 400, so the panel does not close under a pointer
  // that has not left the old outline.
  at(756, 982 - 390);
  EXPECT_EQ(policy->stickyOpenH(), 400);
  clock.advance(1);
  EXPECT_TRUE(controller.isOpen());
  at(756, 982 - 150);  // within the shorter page: the sticky height follows it
  EXPECT_EQ(policy->stickyOpenH(), 200);
  // The same point as before now closes the panel, because the remembered height has shrunk to
  // 200. On closing it goes back to 0.
  at(756, 982 - 390);
  clock.advance(0.26);
  EXPECT_FALSE(controller.isOpen());
  EXPECT_EQ(policy->stickyOpenH(), 0);
}

TEST_F(PointerPolicyTest, FarMovementsSkipTheRest) {
  at(100, 100);
  EXPECT_TRUE(policy->pointerWasFar());
  // A second far movement touches nothing, not even a pending open made
  // behind the policy's back.
  controller.setIsOpen(true);
  at(110, 100);
  EXPECT_TRUE(policy->hasPendingClose());  // open: the full policy runs
  controller.setIsOpen(false);
  at(120, 100);
  at(130, 100);
  EXPECT_TRUE(policy->pointerWasFar());
}

TEST_F(PointerPolicyTest, MouseInteractivity) {
  controller.setIsOpen(true);
  policy->updateMouseInteractivity();
  // The open panel takes the mouse. Closed and with nothing live it lets clicks through to what
  // lies below.
  EXPECT_EQ(host.ignores, false);
  controller.setIsOpen(false);
  policy->updateMouseInteractivity();
  EXPECT_EQ(host.ignores, true);

  // A running focus timer: only its control clusters take the pointer.
  running = true;
  const auto rects = policy->liveClusterRects();
  ASSERT_TRUE(rects);
  // The clusters span x 508 to 560 and 836 to 1004, at the height of the closed notch. Between
  // them lies the notch itself.
  EXPECT_EQ(rects->first, QRectF(514 - 6, 958, 24 + 28, 24));
  EXPECT_EQ(rects->second, QRectF(514 + 484 - 168 + 6, 958, 168, 24));
  // Puts the pointer there without relying on a move report; the explicit call below does the
  // update. 900 is inside the right cluster, 756 between the two.
  pointer.place(ScreenCoordinates::current().toQt(QPointF(900, 970)));
  policy->updateMouseInteractivity();
  EXPECT_EQ(host.ignores, false);
  pointer.place(ScreenCoordinates::current().toQt(QPointF(756, 970)));
  policy->updateMouseInteractivity();
  EXPECT_EQ(host.ignores, true);

  // Without a window there is nothing to set, so the value must stay empty.
  host.window = false;
  host.ignores.reset();
  policy->updateMouseInteractivity();
  EXPECT_FALSE(host.ignores);
}

TEST_F(PointerPolicyTest, LiveControlsNeverOpenTheRestOfTheHotAreaDoes) {
  running = true;
  // The widened hot area reaches to 846 + 56 = 902 and the cluster starts at 836, so 880 is in
  // both and the cluster wins. The later 700 is between the clusters and opens as usual.
  at(880, 970);  // right cluster, inside the widened hot area
  EXPECT_EQ(host.ignores, false);
  clock.advance(1);
  EXPECT_FALSE(controller.isOpen());
  at(700, 970);
  clock.advance(0.19);
  EXPECT_TRUE(controller.isOpen());
}

TEST_F(PointerPolicyTest, ReminderCardTakesClicksOnlyInsideAndHolds) {
  reminder = true;
  // No camera housing: 340 wide, 24 + 42 high, at the top centre, 10 in.
  const auto card = policy->reminderArea();
  ASSERT_TRUE(card);
  // 340 less 10 on either side leaves 320, from x 596 to 916, and 24 + 42 = 66 reaches down to y =
  // 916.
  EXPECT_EQ(*card, QRectF(756 - 170 + 10, 982 - 66, 320, 66));
  atCentre();
  EXPECT_EQ(host.ignores, false);
  // Resting on the card holds the alert instead of opening the panel. At y = 900 the pointer is
  // below the card, so the hold is released and clicks pass through again.
  EXPECT_EQ(held, true);
  EXPECT_FALSE(policy->hasPendingOpen());
  clock.advance(1);
  EXPECT_FALSE(controller.isOpen());
  at(756, 900);
  EXPECT_EQ(host.ignores, true);
  EXPECT_EQ(held, false);
  hud = true;  // the indicator is up: no card area
  EXPECT_FALSE(policy->reminderArea());
}

TEST_F(PointerPolicyTest, FollowsThePointerToAnotherScreen) {
  settings->setNotchFollows(true);
  QCoreApplication::processEvents();  // the subscription's delivery
  // x = 2000 is on the second screen, which spans 1512 to 2792.
  pointer.moveTo(QPointF(2000, 300));
  EXPECT_TRUE(policy->hasFollowWork());
  pointer.moveTo(QPointF(2100, 300));  // at most one pending check
  clock.advance(0.19);
  EXPECT_EQ(host.builds, 0);
  clock.advance(0.02);
  EXPECT_EQ(NotchScreen::notchID(), 2u);
  EXPECT_EQ(host.builds, 1);
  EXPECT_EQ(host.fades, 1);
  // Notch coordinates are measured from the first screen's height, so the 800 high screen has its
  // lower edge at 982 - 800 = 182. The closed notch is centred at 1512 + (1280 - 180) / 2.
  EXPECT_EQ(policy->notchFrame(), QRectF(1512, 182, 1280, 800));
  EXPECT_EQ(policy->closedRect(), QRectF(1512 + 550, 958, 180, 24));

  // Back: the pointer's screen at the moment of the check counts.
  pointer.moveTo(QPointF(300, 300));
  // The move to the first screen has set the check, but the pointer is back on the second when it
  // runs, so there is no build.
  pointer.place(QPointF(2200, 300));
  clock.advance(0.2);
  EXPECT_EQ(NotchScreen::notchID(), 2u);
  EXPECT_EQ(host.builds, 1);

  // With the panel open it stays.
  controller.setIsOpen(true);
  // Over the first screen for a full second, yet the notch keeps its screen, since moving it would
  // take the open panel away.
  pointer.moveTo(QPointF(300, 300));
  clock.advance(1);
  EXPECT_EQ(NotchScreen::notchID(), 2u);

  // Turning following off puts the notch back on the built-in screen.
  controller.setIsOpen(false);
  settings->setNotchFollows(false);
  QCoreApplication::processEvents();
  EXPECT_EQ(NotchScreen::notchID(), 1u);
  EXPECT_EQ(host.builds, 2);
}

TEST_F(PointerPolicyTest, NothingBeforeAWindowWasBuilt) {
  // A second policy on the same host and clock that is not given a screen. The fixture's own
  // policy listens to another pointer and takes no part.
  PointerPolicy fresh(controller, *settings, host, {}, clock);
  FakePointer p;
  fresh.setupMouseMonitor(&p);
  p.moveTo(QPointF(756, 12));
  clock.advance(1);
  EXPECT_FALSE(controller.isOpen());
  // No delayed work was set at all, so the panel is not merely late in opening.
  EXPECT_EQ(clock.pending(), 0);
}
