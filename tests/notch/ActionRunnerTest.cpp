// Every button action against a controller and fake platform pieces, and
// the keyboard lock's rules (one overlay per screen, refusals, rebuilding)
// with a fake keyboard grab and fake screens.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "alerts/KeyboardLockController.h"
#include "alerts/KeyboardLockHold.h"
#include "core/Localization.h"
#include "core/UserDefaults.h"
#include "media/NowPlayingManager.h"
#include "notch/NotchController.h"
#include "notch/strips/ActionRunner.h"
#include "platform/KeyboardGrab.h"
#include "settings/AppSettings.h"
#include "support/FakeAdapterProcesses.h"
#include "support/FakeLauncher.h"
#include "support/FakeScreens.h"
#include "support/FakeUrlOpener.h"
#include "support/TestEnv.h"

using pebra::KeyboardLockController;
using pebra::NotchAction;
using pebra::NotchController;
namespace ActionRunner = pebra::ActionRunner;

namespace {

// A keyboard that can be taken unless `refuse` is set.
class FakeKeyboardGrab : public pebra::platform::KeyboardGrab {
 public:
  // Separate from `refuse`: when this is false the lock gives up without calling grab(), while a
  // refusal shows up as a counted attempt.
  bool available() const override { return reachable; }
  // Attempts are counted before the refusal, so a count that has not changed proves that the
  // keyboard was not even asked for.
  bool grab() override {
    ++grabs;
    if (refuse) return false;
    m_held = true;
    return true;
  }
  // Counts a release only if the keyboard was held: grab, release, release gives 1, not 2.
  void release() override {
    if (m_held) ++releases;
    m_held = false;
  }
  bool held() const override { return m_held; }

  bool reachable = true;
  bool refuse = false;
  int grabs = 0;
  int releases = 0;

 private:
  bool m_held = false;
};

NotchAction kind(NotchAction::Kind k) { return NotchAction::make(k); }

// Installs a fake for each platform piece the actions reach. Ownership passes to the install call
// and a raw pointer is kept for the test to steer and inspect, so those pointers are good until
// TearDown resets the pieces. The two fake screens lie side by side, the second starting at x =
// 800 where the first ends.
class Actions : public ::testing::Test {
 protected:
  void SetUp() override {
    auto l = std::make_unique<pebra::test::FakeLauncher>();
    launcher = l.get();
    pebra::platform::Launcher::install(std::move(l));
    auto u = std::make_unique<pebra::test::FakeUrlOpener>();
    urls = u.get();
    pebra::platform::Urls::install(std::move(u));
    auto g = std::make_unique<FakeKeyboardGrab>();
    grab = g.get();
    pebra::platform::KeyboardGrabs::install(std::move(g));
    auto s = std::make_unique<pebra::test::FakeScreens>(QList<pebra::platform::ScreenInfo>{
        pebra::test::fakeScreen("eDP-1", QRect(0, 0, 800, 500)),
        pebra::test::fakeScreen("HDMI-1", QRect(800, 0, 640, 480))});
    screens = s.get();
    pebra::platform::SystemScreens::install(std::move(s));
    // Both hooks capture this fixture, so TearDown has to clear them before it goes away. The
    // address of the settings object is kept to check which object was passed, not just an equal
    // one.
    ActionRunner::setOpenSettings([this](pebra::AppSettings& settings, const QString& panel) {
      settingsOpened << panel;
      settingsObject = &settings;
    });
    ActionRunner::setReturnPhotosToGrid([this] { ++photosReturned; });
  }

  void TearDown() override {
    // The controller is shared by all tests, so a lock left on would leak into the next one. It is
    // undone first, while the fake grab and screens are still installed; the next line then
    // carries out pending deleteLater() calls before the fakes are dropped.
    KeyboardLockController::shared().unlock();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ActionRunner::setOpenSettings({});
    ActionRunner::setReturnPhotosToGrid({});
    pebra::platform::Launcher::reset();
    pebra::platform::Urls::reset();
    pebra::platform::KeyboardGrabs::reset();
    pebra::platform::SystemScreens::reset();
  }

  KeyboardLockController& lock() { return KeyboardLockController::shared(); }

  NotchController controller;
  pebra::test::FakeLauncher* launcher = nullptr;
  pebra::test::FakeUrlOpener* urls = nullptr;
  FakeKeyboardGrab* grab = nullptr;
  pebra::test::FakeScreens* screens = nullptr;
  QStringList settingsOpened;
  pebra::AppSettings* settingsObject = nullptr;
  int photosReturned = 0;
};

}  // namespace

TEST_F(Actions, OpenViewSwitchesThePageAndOpensThePanel) {
  // A known page other than the target, so that the switch is visible.
  controller.setActiveView("home");
  ActionRunner::run(NotchAction::openView("media"), controller);
  EXPECT_EQ(controller.activeView(), "media");
  EXPECT_TRUE(controller.isOpen());

  // Any id is accepted; the panel body shows its empty page.
  ActionRunner::run(NotchAction::openView("weather"), controller);
  EXPECT_EQ(controller.activeView(), "weather");
  EXPECT_TRUE(controller.isOpen());
  EXPECT_EQ(photosReturned, 0);
}

TEST_F(Actions, OpenPhotosFromThePhotosPageReturnsItToTheGrid) {
  // The same action runs twice: the first time the active page is "home" and the grid hook must
  // stay silent, the second time the page is already "photos" and the hook must fire once.
  controller.setActiveView("home");
  ActionRunner::run(NotchAction::openView("photos"), controller);
  EXPECT_EQ(photosReturned, 0);  // from another page it only switches
  EXPECT_EQ(controller.activeView(), "photos");
  ActionRunner::run(NotchAction::openView("photos"), controller);
  EXPECT_EQ(photosReturned, 1);
  EXPECT_EQ(controller.activeView(), "photos");
  EXPECT_TRUE(controller.isOpen());
}

TEST_F(Actions, LaunchAppHandsTheIdToTheLauncher) {
  ActionRunner::run(NotchAction::launchApp("org.example.Editor"), controller);
  ActionRunner::run(NotchAction::launchApp("not.installed"), controller);  // ignored when missing
  // Both ids arrive, in order: the runner does not check whether an app exists but leaves that to
  // the launcher.
  EXPECT_EQ(launcher->launched, (QStringList{"org.example.Editor", "not.installed"}));
  EXPECT_FALSE(controller.isOpen());
}

TEST_F(Actions, OpenURLOpensWebAndFileAddressesOnly) {
  struct Case {
    const char* text;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.com/path?q=1", true},
      {"http://example.com", true},
      {"HTTPS://Example.com", true},
      {"file:///data/notes.txt", true},
      {"ftp://example.com/file", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.com", false},
      {"example.com", false},
      {"https://", false},
      {"file://remote.host/share", false},
      {"file://localhost/data/a.txt", true},
      {"not a url", false},
      {"https://exa mple.com", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so the size is 0 or 1 for this address alone.
    urls->opened.clear();
    ActionRunner::run(NotchAction::openURL(c.text), controller);
    EXPECT_EQ(urls->opened.size(), c.opened ? 1 : 0) << c.text;
    // The failed EXPECT above does not stop the loop, so the list is checked again before it is
    // indexed.
    if (c.opened && !urls->opened.isEmpty()) {
      EXPECT_EQ(urls->opened[0], QUrl(c.text)) << c.text;
    }
  }
}

TEST_F(Actions, OpenSettingsShowsTheActivePagesOptions) {
  controller.setActiveView("tasks");
  ActionRunner::run(kind(NotchAction::Kind::openSettings), controller);
  // The panel asked for is the id of the active page.
  EXPECT_EQ(settingsOpened, QStringList{"tasks"});
  EXPECT_EQ(settingsObject, &pebra::AppSettings::shared());
}

TEST_F(Actions, RefreshNowPlayingAsksTheManagerOnce) {
  // No manager: nothing happens.
  ASSERT_EQ(pebra::NowPlayingManager::shared(), nullptr);
  ActionRunner::run(kind(NotchAction::Kind::refreshNowPlaying), controller);

  auto processes = std::make_unique<pebra::test::FakeAdapterProcesses>();
  // Kept because install() takes the ownership; valid until the reset at the end.
  auto* fake = processes.get();
  pebra::platform::Processes::install(std::move(processes));
  {
    // The inner block destroys the manager before the fake processes are reset, so it never
    // outlives what it runs on. Nothing hands the manager to the runner: the action has to find it
    // through shared().
    pebra::NowPlayingManager manager(pebra::test::fixturePath("adapter/fake-adapter.sh"));
    ActionRunner::run(kind(NotchAction::Kind::refreshNowPlaying), controller);
    ASSERT_EQ(fake->runArgs().size(), 1u);
    EXPECT_EQ(fake->runArgs()[0], QStringList{"get"});
  }
  pebra::platform::Processes::reset();
}

TEST_F(Actions, ToggleWaveformFlipsAndWritesShowWaveform) {
  pebra::AppSettings& settings = pebra::AppSettings::shared();
  pebra::UserDefaults& defaults = pebra::UserDefaults::standard();
  // Read rather than assumed, so the test holds whichever value the setting starts with.
  const bool before = settings.showWaveform();
  ActionRunner::run(kind(NotchAction::Kind::toggleWaveform), controller);
  EXPECT_EQ(settings.showWaveform(), !before);
  ASSERT_TRUE(defaults.contains("showWaveform"));
  // The stored type matters as well as the value: a boolean must be written, not a number or a
  // text that merely reads as one.
  EXPECT_EQ(defaults.type("showWaveform"), pebra::UserDefaults::typeOf(QVariant(true)));
  EXPECT_EQ(defaults.boolValue("showWaveform"), !before);
  // The second run proves a real toggle and also leaves the shared setting as it was found.
  ActionRunner::run(kind(NotchAction::Kind::toggleWaveform), controller);
  EXPECT_EQ(settings.showWaveform(), before);
  EXPECT_EQ(defaults.boolValue("showWaveform"), before);
}

TEST_F(Actions, TogglePinPinsAndOpens) {
  ActionRunner::run(kind(NotchAction::Kind::togglePin), controller);
  EXPECT_TRUE(controller.pinned());
  EXPECT_TRUE(controller.isOpen());
  ActionRunner::run(kind(NotchAction::Kind::togglePin), controller);
  EXPECT_FALSE(controller.pinned());
  EXPECT_TRUE(controller.isOpen());  // unpinning never closes
}

TEST_F(Actions, LockKeyboardClosesAnUnpinnedPanelAndKeepsAPinnedOneOpen) {
  controller.setIsOpen(true);
  ActionRunner::run(kind(NotchAction::Kind::lockKeyboard), controller);
  EXPECT_FALSE(controller.isOpen());
  EXPECT_TRUE(lock().isLocked());
  // Locking while locked changes nothing, so without this the second half would be looking at the
  // first lock.
  lock().unlock();

  // Pinning also opens the panel, which the first half left closed.
  controller.togglePin();
  ASSERT_TRUE(controller.isOpen());
  ActionRunner::run(kind(NotchAction::Kind::lockKeyboard), controller);
  EXPECT_TRUE(controller.isOpen());  // pinning wins over close()
  EXPECT_TRUE(lock().isLocked());
  EXPECT_TRUE(grab->held());
}

TEST_F(Actions, NoneDoesNothing) {
  controller.setActiveView("home");
  // A default-constructed action is the empty one; the checks below go through the effects the
  // other actions have.
  ActionRunner::run(NotchAction(), controller);
  EXPECT_EQ(controller.activeView(), "home");
  EXPECT_FALSE(controller.isOpen());
  EXPECT_FALSE(controller.pinned());
  EXPECT_TRUE(launcher->launched.isEmpty());
  EXPECT_TRUE(urls->opened.isEmpty());
  EXPECT_TRUE(settingsOpened.isEmpty());
  EXPECT_FALSE(lock().isLocked());
}

// ---- The keyboard lock ------------------------------------------------------

TEST_F(Actions, LockShowsOneOverlayPerScreenAndLockingTwiceChangesNothing) {
  lock().lock();
  ASSERT_TRUE(lock().isLocked());
  EXPECT_EQ(grab->grabs, 1);
  // The pointers are kept so that the comparison after the second lock() shows the very same
  // windows, not equal new ones.
  QList<QQuickWindow*> overlays = lock().overlays();
  ASSERT_EQ(overlays.size(), 2);
  EXPECT_EQ(overlays[0]->geometry(), QRect(0, 0, 800, 500));
  EXPECT_EQ(overlays[1]->geometry(), QRect(800, 0, 640, 480));
  for (QQuickWindow* w : overlays) {
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->flags() & Qt::WindowStaysOnTopHint);
    // 0.62 * 255 is 158.1, so the alpha expected is 158.
    EXPECT_EQ(w->color().alpha(), qRound(0.62 * 255));
  }

  lock().lock();
  EXPECT_EQ(grab->grabs, 1);
  EXPECT_EQ(lock().overlays(), overlays);

  lock().unlock();
  EXPECT_FALSE(lock().isLocked());
  EXPECT_FALSE(grab->held());
  EXPECT_TRUE(lock().overlays().isEmpty());
  lock().unlock();  // nothing when not locked
  EXPECT_EQ(grab->releases, 1);
}

TEST_F(Actions, LockIsRefusedWithoutScreenGrabOrPermission) {
  // Three refusals follow, and each changes one condition so that the cause is clear: no screen, a
  // grab that fails, a keyboard that is not available.
  screens->list.clear();
  lock().lock();
  EXPECT_FALSE(lock().isLocked());
  EXPECT_EQ(grab->grabs, 0);  // the keyboard is never taken without an overlay to unlock from

  screens->list = {pebra::test::fakeScreen("eDP-1", QRect(0, 0, 800, 500))};
  grab->refuse = true;  // another client holds the keyboard
  lock().lock();
  EXPECT_FALSE(lock().isLocked());
  // The attempt was made and failed, and no overlay may be left behind by it.
  EXPECT_EQ(grab->grabs, 1);
  EXPECT_TRUE(lock().overlays().isEmpty());

  // Cleared so that availability alone decides now. The count staying at 1 shows that grab() is
  // not tried.
  grab->refuse = false;
  grab->reachable = false;  // no X11 session
  lock().lock();
  EXPECT_FALSE(lock().isLocked());
  EXPECT_EQ(grab->grabs, 1);
  EXPECT_TRUE(lock().overlays().isEmpty());
}

TEST_F(Actions, OverlaysAreRebuiltOnEveryScreenChangeWhileLocked) {
  lock().lock();
  ASSERT_EQ(lock().overlays().size(), 2);

  // The second screen goes away, a third one comes.
  screens->list = {pebra::test::fakeScreen("HDMI-1", QRect(0, 0, 1024, 768))};
  // The list in the fake is changed first and the controller told by hand afterwards, as it reads
  // the screens anew. The new overlays are waited for, not expected on return.
  lock().screensChanged();
  ASSERT_TRUE(QTest::qWaitFor([&] { return lock().overlays().size() == 1; }, pebra::test::kPatienceMs));
  // HDMI-1 was there before at another place and size, so a window merely kept from the old set
  // would fail here.
  EXPECT_EQ(lock().overlays()[0]->geometry(), QRect(0, 0, 1024, 768));

  screens->list << pebra::test::fakeScreen("DP-2", QRect(1024, 0, 800, 600))
                << pebra::test::fakeScreen("DP-3", QRect(1824, 0, 800, 600));
  lock().screensChanged();
  ASSERT_TRUE(QTest::qWaitFor([&] { return lock().overlays().size() == 3; }, pebra::test::kPatienceMs));
  // Overlays follow the order of the screen list: index 2 is DP-3, which starts at 1024 + 800 =
  // 1824.
  EXPECT_EQ(lock().overlays()[2]->geometry(), QRect(1824, 0, 800, 600));
  EXPECT_EQ(grab->grabs, 1);  // one grab per lock
  EXPECT_TRUE(lock().isLocked());

  // Unlocked, a change builds nothing.
  lock().unlock();
  lock().screensChanged();
  // Gives a delayed rebuild the chance to run; checking at once would pass even if one were
  // pending.
  QTest::qWait(20);
  EXPECT_TRUE(lock().overlays().isEmpty());
}

TEST_F(Actions, HoldingTheButtonForItsTimeUnlocks) {
  lock().lock();
  ASSERT_EQ(lock().overlays().size(), 2);
  // The second screen's overlay.
  auto* hold = lock().overlays()[1]->findChild<pebra::KeyboardLockHold*>();
  ASSERT_TRUE(hold);
  EXPECT_EQ(hold->label(), "Hold to unlock");
  // The overlay's texts follow a change of language while it is shown.
  auto shown = [&] {
    QStringList out;
    // QQuickText is a private Qt class, so the items are recognised by class name. The overlay is
    // searched anew on each call, which is how the texts after a language change are seen.
    for (QQuickItem* i : lock().overlays()[1]->contentItem()->findChildren<QQuickItem*>())
      if (QLatin1String(i->metaObject()->className()) == QLatin1String("QQuickText")) out << i->property("text").toString();
    return out;
  };
  ASSERT_TRUE(shown().contains(pebra::L("kb.locked.title", pebra::AppLang::English)));
  // The texts are checked straight after the value is set, with no wait, so the change must reach
  // the overlay at once. Removing the key below brings English back.
  pebra::UserDefaults::standard().setValue("pebra.lang", "vi");
  EXPECT_TRUE(shown().contains(pebra::L("kb.locked.title", pebra::AppLang::Vietnamese)));
  EXPECT_TRUE(shown().contains(pebra::L("kb.holdToUnlock", pebra::AppLang::Vietnamese)));
  pebra::UserDefaults::standard().remove("pebra.lang");
  EXPECT_TRUE(shown().contains(pebra::L("kb.locked.subtitle", pebra::AppLang::English)));
  hold->press(100, 20);
  EXPECT_TRUE(hold->holding());
  EXPECT_EQ(hold->label(), "Unlocking…");
  // This wait takes the real hold time. Holding on one screen's overlay removes the overlays of
  // both, so `hold` must not be used from here on.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !lock().isLocked(); }, pebra::test::kPatienceMs));
  EXPECT_TRUE(lock().overlays().isEmpty());
  EXPECT_FALSE(grab->held());
}

TEST(KeyboardLockHold, ReleasedEarlyOrMovedTooFarIsCancelled) {
  // Stands alone, without a window or the lock controller, so a completed hold does nothing but
  // raise the counter.
  pebra::KeyboardLockHold hold;
  int completed = 0;
  QObject::connect(&hold, &pebra::KeyboardLockHold::completed, [&] { ++completed; });

  // Nothing completes until the hold's time from t is over. The hold timer
  // never fires early, so a release seen before that time is a release
  // before it (a machine too busy to get there in time proves nothing).
  QElapsedTimer t;
  const auto nothingCompletesFor = [&](const char* what) {
    // What is left of the hold time plus 300 ms of margin: called 1000 ms after the press it waits
    // kHoldMs - 700 ms. At 300 or less the hold time has already passed and the check is skipped.
    const qint64 rest = pebra::KeyboardLockHold::kHoldMs + 300 - t.elapsed();
    if (rest <= 300) return;
    EXPECT_FALSE(QTest::qWaitFor([&] { return completed > 0; }, int(rest))) << what;
  };

  t.start();
  hold.press(0, 0);
  // Has to stay below kHoldMs, or this would no longer be an early release.
  QTest::qWait(1000);
  hold.release();
  EXPECT_FALSE(hold.holding());
  EXPECT_EQ(hold.label(), "Hold to unlock");
  nothingCompletesFor("released early");
  completed = 0;

  t.restart();
  hold.press(10, 10);
  // The distance is measured in a straight line from the point of the press: sqrt(60² + 50²) =
  // 78.1 and then sqrt(60² + 60²) = 84.9. The second move is just 10 away from the first and
  // neither axis passes 60, so a limit per step or per axis would not cancel here.
  hold.move(10 + 60, 10 + 50);  // 78 pt away: still holding
  EXPECT_TRUE(hold.holding());
  hold.move(10 + 60, 10 + 60);  // 84.9 pt away
  EXPECT_FALSE(hold.holding());
  nothingCompletesFor("moved too far");
  completed = 0;

  // Restarted before the press, so the time read below covers the whole hold. The same object is
  // used again, which shows that a cancelled hold can be followed by a full one.
  t.restart();
  hold.press(0, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return completed == 1; }, pebra::test::kPatienceMs));
  EXPECT_GE(t.elapsed(), pebra::KeyboardLockHold::kHoldMs - 10);
  // Completing ends the hold by itself, without a release().
  EXPECT_FALSE(hold.holding());
}
