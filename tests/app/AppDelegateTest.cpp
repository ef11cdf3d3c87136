/*
 * Drives the application delegate through creation, launch, reopening and termination on a fake
 * screen, pointer and clock. make() builds a delegate whose trace fills the list of steps, so the
 * order of its work can be compared as text. Hover and hold tests move the fake pointer and then
 * advance the clock, which stands in for the delegate's queue, so no real time has to pass.
 * Settings, defaults, the tray and the settings window are shared by the process; state left in
 * them reaches the next test unless it is cleared.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QWindow>

#include "app/AppDelegate.h"
#include "core/UserDefaults.h"
#include "media/NowPlayingManager.h"
#include "notch/NotchController.h"
#include "notch/surface/NotchGeometry.h"
#include "notch/surface/NotchWindow.h"
#include "photos/PhotoDrive.h"
#include "platform/NotificationServer.h"
#include "settings/AppSettings.h"
#include "settings/SettingsWindowController.h"
#include "shelf/NotchDropWindow.h"
#include "shelf/TrayCardInteraction.h"
#include "shelf/TrayManager.h"
#include "support/FakeClock.h"
#include "support/FakeCopyKeys.h"
#include "support/FakePointer.h"
#include "support/FakeScreens.h"
#include "support/FakeTranslation.h"
#include "support/FakeWindowShaper.h"
#include "translate/QuickTranslatePopup.h"
#include "translate/QuickTranslateState.h"
#include "translate/TranslateModel.h"

using namespace pebra;

namespace {

// The delegate gets pointers to the clock and the pointer, and callbacks that write to this
// fixture. Tests keep it in a local variable, so it is gone before these members are.
class AppDelegateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SystemScreens::install(std::make_unique<test::FakeScreens>(
        QList<platform::ScreenInfo>{test::fakeScreen("A", QRect(0, 0, 1512, 982), 0, 1u)}));
    platform::WindowShaping::install(std::make_unique<test::FakeWindowShaper>());
    // No screen is chosen, and both first-run keys are absent, so a test begins as a first launch
    // unless it writes welcomeSeen itself before launching.
    NotchScreen::setNotchID(std::nullopt);
    UserDefaults::standard().remove("welcomeSeen");
    UserDefaults::standard().remove("staleCleared");
    translation->pairsInstalled = false;
  }
  void TearDown() override {
    // The settings window belongs to a shared controller and would outlive the test. It is closed,
    // and its events are handled, while the fake screens and window shaper are still installed.
    SettingsWindowController::shared().performClose();
    QCoreApplication::processEvents();
    platform::WindowShaping::reset();
    platform::SystemScreens::reset();
  }
  // Creation steps are traced while the delegate is being constructed, so the list is already
  // filled when this returns.
  std::unique_ptr<AppDelegate> make(QuickTranslateController::Environment quick = {}) {
    AppDelegate::Environment env;
    env.quickTranslate = quick;
    env.queue = &clock;
    env.pointer = &pointer;
    env.adapterProgram = QString();  // no media adapter
    env.trace = [this](const QString& s) { steps.append(s); };
    // The step "launch sigterm" is still traced with this off.
    env.handleTerminateSignal = false;
    env.showOnboarding = [this](AppSettings& settings) {
      EXPECT_EQ(&settings, &AppSettings::shared());
      ++onboardings;
    };
    return std::make_unique<AppDelegate>(env);
  }
  static void settle() {
    // Handling one event can post another, so a single pass may not be enough.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }

  test::FakeTranslationScope translation;
  test::FakeClock clock;
  test::FakePointer pointer;
  QStringList steps;
  int onboardings = 0;
};

// Compared entry by entry, so a new, dropped or moved creation step must be entered here as well.
// The "take" entries are objects the delegate does not create: the shared settings and the shared
// tray.
const QStringList kCreation{"create NotchController",       "create NowPlayingManager",   "create PomodoroManager",
                            "take AppSettings",             "take TrayManager",           "create DropActionsController",
                            "create SnapController",        "create SystemHUDManager",    "create TranslateModel",
                            "create QuickTranslateController", "create BluetoothManager", "create SystemStatsManager",
                            "create ScreenTimeManager",
                            "create NotesManager",          "create TodoManager",
                            "create CalendarManager",       "create ClipboardManager"};

}  // namespace

TEST_F(AppDelegateTest, CreationOrderAndFirstLaunch) {
  auto d = make();
  EXPECT_EQ(steps, kCreation);
  EXPECT_EQ(NowPlayingManager::shared(), &d->nowPlaying());
  EXPECT_EQ(&d->settings(), &AppSettings::shared());
  EXPECT_FALSE(d->hasAlerts());  // made on first use
  EXPECT_FALSE(d->hasReminders());
  EXPECT_FALSE(d->window());

  // From here on the list holds launch steps only.
  steps.clear();
  d->applicationDidFinishLaunching();
  const QStringList launch{"launch accessory",       "launch clearStale",        "launch sources",
                           "launch setupWindow",     "launch sources.alerts",    "launch photos.alerts",
                           "launch hud.start",       "launch quickTranslate.start", "launch systemStats.start",
                           "launch menuBarMonitor",  "launch screenTime.start", "launch setupMouseMonitor", "launch alerts.start",    "launch permissions.granted",
                           "launch alerts.onAnswer", "launch presence",
                           "launch countdown",       "launch ringing",           "launch calendar",
                           "launch clipboard",         "launch observers",
                           "launch sigterm",         "launch startPanel",        "launch backToStart",
                           "launch captureHiding",   "launch detailedSampling",  "launch sideSampling",
                           "launch reminders",       "launch tourOpen",          "launch interactivity",
                           "launch dropReturn",      "launch focusEnd",          "launch onboarding"};
  EXPECT_EQ(steps, launch);
  EXPECT_EQ(onboardings, 1);  // the launch ends with it
  EXPECT_TRUE(UserDefaults::standard().boolValue("staleCleared"));
  EXPECT_FALSE(UserDefaults::standard().contains("welcomeSeen"));  // written by the onboarding window only
  EXPECT_TRUE(d->hasAlerts());
  ASSERT_TRUE(d->window());
  EXPECT_TRUE(d->window()->isVisible());
  EXPECT_TRUE(d->window()->rootItem());  // the root view is loaded
  EXPECT_TRUE(d->window()->ignoresMouseEvents());
  // Centred on the 1512 wide screen: (1512 - 180) / 2 = 666. Its y counts from the bottom, 982 -
  // 24 = 958, while the drop window below is placed from the top and so has y 0.
  EXPECT_EQ(d->closedRect(), QRectF(666, 958, 180, 24));
  EXPECT_TRUE(pointer.started);
  ASSERT_TRUE(SettingsWindowController::shared().sources);
  EXPECT_EQ(SettingsWindowController::shared().sources->alerts, &d->alerts());
  EXPECT_EQ(PhotoDrive::shared().alerts(), &d->alerts());
  EXPECT_FALSE(d->regular());
  // The drop window sits over the closed notch, 24 points wider on each side.
  ASSERT_TRUE(d->dropWindow());
  EXPECT_TRUE(d->dropWindow()->isVisible());
  // 666 - 24 = 642, and 180 + 2 * 24 = 228.
  EXPECT_EQ(d->dropWindow()->geometry(), QRect(642, 0, 228, 24));
  EXPECT_EQ(d->sources().pomodoro, &d->pomodoro());
  EXPECT_EQ(d->sources().screenTime, &d->screenTime());
  EXPECT_TRUE(d->hasReminders());  // made by the reminders subscription

  // Launching again does nothing.
  steps.clear();
  d->applicationDidFinishLaunching();
  EXPECT_TRUE(steps.isEmpty());

  d->applicationWillTerminate();
  d->applicationWillTerminate();
  // Termination was asked for twice, but its steps appear once.
  EXPECT_EQ(steps, (QStringList{"terminate nowPlaying.stop", "terminate screenTime.save", "terminate done"}));
}

// With welcomeSeen stored as true, launch skips both the clearing and the onboarding, and leaves
// staleCleared unwritten. The second delegate finds the number 1 under the same key, which does
// not count as true.
TEST_F(AppDelegateTest, LaterLaunchNeitherClearsNorShowsOnboarding) {
  UserDefaults::standard().setValue("welcomeSeen", true);
  auto d = make();
  steps.clear();
  d->applicationDidFinishLaunching();
  EXPECT_FALSE(steps.contains("launch clearStale"));
  EXPECT_FALSE(steps.contains("launch onboarding"));
  EXPECT_EQ(onboardings, 0);
  EXPECT_FALSE(UserDefaults::standard().contains("staleCleared"));

  // Not a Boolean: still a first run.
  UserDefaults::standard().setValue("welcomeSeen", 1);
  auto e = make();
  steps.clear();
  e->applicationDidFinishLaunching();
  EXPECT_TRUE(steps.contains("launch onboarding"));
  UserDefaults::standard().remove("welcomeSeen");
}

TEST_F(AppDelegateTest, HoverOpensAndLeavingClosesThroughTheWindow) {
  auto d = make();
  d->applicationDidFinishLaunching();
  // The middle of the screen, 10 points down: inside the closed notch, which spans 666 to 846 and
  // is 24 high. Opening and closing both wait on the clock, so moving the pointer alone is not
  // enough.
  pointer.moveTo(QPointF(756, 10));
  clock.advance(0.19);
  EXPECT_TRUE(d->controller().isOpen());
  settle();
  EXPECT_FALSE(d->window()->ignoresMouseEvents());  // the open panel takes the pointer
  pointer.moveTo(QPointF(756, 700));
  clock.advance(0.26);
  EXPECT_FALSE(d->controller().isOpen());
  settle();
  EXPECT_TRUE(d->window()->ignoresMouseEvents());
}

// A drag out of the tray (or its folder chooser) keeps the panel open; once
// it ends, the panel closes where the pointer rests outside.
TEST_F(AppDelegateTest, TheTrayHoldKeepsThePanelOpenUntilItEnds) {
  auto d = make();
  d->applicationDidFinishLaunching();
  pointer.moveTo(QPointF(756, 10));
  clock.advance(0.19);
  ASSERT_TRUE(d->controller().isOpen());
  QObject drag;
  // The object serves as the key of the hold; the release further down names the same one.
  TrayPanelHold::shared().hold(&drag);
  pointer.moveTo(QPointF(756, 700));
  // Far longer than the 0.26 s after which a panel without a hold has closed.
  clock.advance(2);
  EXPECT_TRUE(d->controller().isOpen());
  TrayPanelHold::shared().release(&drag);
  // The pointer does not move again, so the closing has to follow from the release itself, within
  // 0.56 s.
  clock.advance(0.3 + 0.26);
  EXPECT_FALSE(d->controller().isOpen());
}

// Files for the shelf reach the tray, which the delegate took at start.
TEST_F(AppDelegateTest, ShelfFilesGoIntoTheTray) {
  auto d = make();
  EXPECT_EQ(&d->tray(), &TrayManager::shared());
  // The tray is the shared one, so it is emptied before the count and again at the end.
  d->tray().clear();
  const QUrl file = QUrl::fromLocalFile(UserDefaults::standard().filePath());
  // Writes the defaults out, so that the URL names a file that is there to be added.
  UserDefaults::standard().flush();
  d->dragRouting().shelf({file});
  EXPECT_EQ(d->controller().activeView(), "tray");
  ASSERT_EQ(d->tray().count(), 1);
  EXPECT_EQ(d->tray().items()[0].url, file);
  d->tray().clear();
}

TEST_F(AppDelegateTest, QuickTranslateStartsAtLaunchAndAsksTheModelForItsTarget) {
  // Declared before the delegate, so that they outlive it; it works with their addresses.
  test::FakeCopyKeys keys;
  test::FakeSelectionBounds bounds;
  auto d = make({nullptr, [this] { return clock.now(); }, &keys, &bounds, [] { return QStringLiteral("Hello"); }});
  EXPECT_FALSE(d->quickTranslate().popup());
  d->applicationDidFinishLaunching();
  ASSERT_TRUE(d->quickTranslate().popup());
  EXPECT_TRUE(d->quickTranslate().watching());
  // Chosen after launch, so "fr" in the popup shows that the model is asked for the target when
  // the translation fires, not when watching starts.
  d->translate().setTargetLang(TransLang::common().at(3));  // Français
  // Two copies in a row with the clock standing still are what sets off the quick translation.
  keys.copy();
  keys.copy();
  clock.advance(QuickTranslateController::kFireDelay);  // on the delegate's queue
  // The popup gets its text and target even when the place of the selection is unknown.
  ASSERT_TRUE(bounds.answer(std::nullopt));
  EXPECT_EQ(d->quickTranslate().popup()->state().targetCode(), "fr");
  EXPECT_EQ(d->quickTranslate().popup()->state().text(), "Hello");
}

TEST_F(AppDelegateTest, TranslatePageHoldsThePanelOnlyWhileATranslationCanBeTyped) {
  auto d = make();
  d->applicationDidFinishLaunching();
  EXPECT_FALSE(d->translate().canTranslate());
  d->controller().setActiveView("translate");
  pointer.moveTo(QPointF(756, 10));
  clock.advance(0.19);
  ASSERT_TRUE(d->controller().isOpen());
  pointer.moveTo(QPointF(756, 700));
  clock.advance(0.26);
  EXPECT_FALSE(d->controller().isOpen());  // nothing to type: closes as any page

  d->translate().setCanTranslate(true);
  pointer.moveTo(QPointF(756, 10));
  clock.advance(0.19);
  ASSERT_TRUE(d->controller().isOpen());
  pointer.moveTo(QPointF(756, 700));
  // The same move closed the panel within 0.26 s while nothing could be translated; now it stays
  // open for 5 s.
  clock.advance(5);
  EXPECT_TRUE(d->controller().isOpen());
  // The engine goes away while the pointer rests outside: the panel closes.
  d->translate().setCanTranslate(false);
  clock.advance(0.26);
  EXPECT_FALSE(d->controller().isOpen());
}

TEST_F(AppDelegateTest, ReopenOpensSettingsAndTheProcessBecomesRegular) {
  auto d = make();
  d->applicationDidFinishLaunching();
  QSignalSpy regular(d.get(), &AppDelegate::regularChanged);
  EXPECT_FALSE(d->applicationShouldHandleReopen());
  QWindow* w = SettingsWindowController::shared().window();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->title(), "Pebra Settings");
  EXPECT_EQ(w->size(), QSize(900, 680));
  EXPECT_TRUE(d->regular());
  EXPECT_EQ(w->flags() & Qt::WindowType_Mask, Qt::Window);  // an ordinary taskbar window

  // A second reopen brings the same window forward.
  d->applicationShouldHandleReopen();
  EXPECT_EQ(SettingsWindowController::shared().window(), w);

  // Closing it leaves the process running, an accessory again.
  SettingsWindowController::shared().performClose();
  settle();
  EXPECT_FALSE(SettingsWindowController::shared().window());
  EXPECT_FALSE(d->regular());
  // One change when the window opened and one when it closed; the second reopen added none.
  EXPECT_EQ(regular.count(), 2);
  EXPECT_FALSE(AppDelegate::applicationShouldTerminateAfterLastWindowClosed());
  // Closing with no window does nothing.
  SettingsWindowController::shared().performClose();
}

TEST_F(AppDelegateTest, SettingsSelection) {
  auto& c = SettingsWindowController::shared();
  c.show(AppSettings::shared(), std::nullopt, SettingsTab::about);
  EXPECT_EQ(c.nav().tabRaw(), "about");
  // The panel decides the tab: "media" lies under home, so the general tab passed along with it is
  // overridden.
  c.show(AppSettings::shared(), QString("media"), SettingsTab::general);
  EXPECT_EQ(c.nav().tab(), SettingsTab::home);
  EXPECT_EQ(c.nav().panel(), "media");
  c.show(AppSettings::shared(), QString("dropActions"));  // not a panel page: no change
  EXPECT_EQ(c.nav().panel(), "media");
}
