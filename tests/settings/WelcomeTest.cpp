/*
 * Tests the onboarding from its parts up to the real window: the tour's gesture marks, the check
 * for a program run from a temporary folder, the view with fake permission peers and clock, and
 * the shared window. View tests pass their own tour, permissions and queue in an Environment,
 * while window tests go through WelcomeWindow::shared() and the shared tour. The window tests
 * build on the settings fixture because either window keeps the process regular. Stored state such
 * as "welcomeSeen", the login entry and the menu bar readings outlives a test, so the fixtures
 * clear it on both sides.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>

#include "SettingsWindowSupport.h"
#include "core/Localization.h"
#include "core/LoginItem.h"
#include "core/Permissions.h"
#include "notch/strips/NotchButton.h"
#include "platform/NotificationServer.h"
#include "settings/WelcomeTour.h"
#include "settings/WelcomeView.h"
#include "settings/WelcomeWindow.h"
#include "support/FakeClock.h"
#include "support/FakeNotifications.h"
#include "support/FakePermissionPeers.h"

namespace pebra {
namespace {

using test::kPatienceMs;
using G = WelcomeTour::Gesture;

TEST(WelcomeTourTest, StepsGesturesAndMarking) {
  // The steps run from 0 to 3. A raw value outside them gives an empty result and is not clamped
  // to the nearest step.
  EXPECT_FALSE(welcomeStep::fromRaw(-1));
  EXPECT_FALSE(welcomeStep::fromRaw(4));
  EXPECT_EQ(welcomeStep::fromRaw(2), WelcomeStep::permissions);
  EXPECT_EQ(enumName::fromRaw<G>("window"), G::window);
  // Gesture names are matched with their case.
  EXPECT_FALSE(enumName::fromRaw<G>("Window"));

  WelcomeTour tour;
  QSignalSpy published(&tour, &WelcomeTour::doneChanged);
  tour.mark(G::file);
  tour.mark(G::file);  // already there: not published again
  tour.mark("drag");   // no such gesture
  tour.mark("open");
  // Only the first "file" and the "open" changed the set. They were marked in that order, yet the
  // list below puts "open" first.
  EXPECT_EQ(published.count(), 2);
  EXPECT_EQ(tour.doneRaw(), (QStringList{"open", "file"}));  // gesture order
  tour.setDone({});
  EXPECT_EQ(published.count(), 3);
  EXPECT_TRUE(tour.done().isEmpty());
}

TEST(MisplacedTest, OnlyInsideTemporaryDownloadOrMediaFolders) {
  // "/var/tmp/" carries a trailing slash and the others don't, so both spellings have to match the
  // paths below them.
  const QStringList folders{"/home/u/Downloads", "/tmp", "/var/tmp/", "/media", "/run/media"};
  const std::pair<const char*, bool> cases[] = {
      {"/tmp/pebra", true},
      {"/tmp/x/bin/pebra", true},
      {"/var/tmp/pebra", true},
      {"/home/u/Downloads/pebra-1.0/pebra", true},
      {"/media/u/USB/pebra", true},
      {"/run/media/u/disk/pebra", true},
      {"/usr/bin/pebra", false},
      {"/usr/local/bin/pebra", false},
      {"/home/u/.local/bin/pebra", false},
      {"/home/u/src/pebra/build/src/pebra", false},  // a build folder
      {"/tmpfiles/pebra", false},                     // only whole folder names
      {"/home/u/Downloads2/pebra", false},
      {"", false},
  };
  for (const auto& [path, misplaced] : cases) EXPECT_EQ(WelcomeView::misplaced(path, folders), misplaced) << path;

  const QStringList found = WelcomeView::misplacedFolders();
  // The folders are held as canonical paths, so the temporary directory is resolved in the same
  // way before it is looked up.
  EXPECT_TRUE(found.contains(QFileInfo(QDir::tempPath()).canonicalFilePath()));
  EXPECT_TRUE(found.contains("/media"));
  // Home or the root in this list would make ordinary installs count as misplaced, for example a
  // program in ~/.local/bin.
  EXPECT_FALSE(found.contains(QFileInfo(QDir::homePath()).canonicalFilePath()));
  EXPECT_FALSE(found.contains("/"));
}

class WelcomeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UserDefaults::standard().setValue("pebra.lang", "en");
    // The entry is a real file at the path LoginItem uses, so one left by an earlier run would
    // make the switch start as on.
    QFile::remove(LoginItem::entryPath());
    settings().setMenuBarReadings({});
  }
  void TearDown() override {
    settings().setMenuBarReadings({});
    QFile::remove(LoginItem::entryPath());
  }
  static AppSettings& settings() { return AppSettings::shared(); }
  // The view borrows the fixture's permissions, tour and clock, and its end callback counts into
  // `ended`, so it must not outlive the test. `misplaced` is fixed to false to keep the result
  // independent of where the test program lies.
  std::unique_ptr<WelcomeView> make(WelcomeStep step) {
    WelcomeView::Environment env;
    env.permissions = &permissions;
    env.tour = &tour;
    env.queue = &clock;
    env.misplaced = false;
    return std::make_unique<WelcomeView>(settings(), std::nullopt, step, [this] { ++ended; }, env);
  }
  // Gives the first row whose key has that value. With no match the map is empty, so its fields
  // read as empty values and the caller's expectation fails without a crash.
  static QVariantMap row(const QVariantList& rows, const QString& key, const QString& value) {
    for (const QVariant& r : rows)
      if (r.toMap().value(key) == value) return r.toMap();
    return {};
  }
  // Several rounds, because an event handled in one round may post another, as a reply that
  // updates the rows can do. No time passes on the fake clock.
  static void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }

  // Members are built in this order and destroyed in reverse, so the fakes exist before
  // `permissions` and outlast it. The three pointers below only borrow from `fakes`.
  test::PermissionFakes fakes;
  test::FakeSession* session = fakes.session;
  test::FakePeers* peers = fakes.peers;
  test::FakeNotifications* server = fakes.server;
  Permissions permissions;
  WelcomeTour tour;
  test::FakeClock clock;
  int ended = 0;
};

TEST_F(WelcomeViewTest, FooterAndNavigation) {
  auto view = make(WelcomeStep::hello);
  EXPECT_FALSE(view->hasBack());
  // One value for each page, with 0.75 for the current one: the first of four here, the last of
  // four on the tour page.
  EXPECT_EQ(view->dots(), (QVariantList{0.75, 0.18, 0.18, 0.18}));
  EXPECT_EQ(view->primaryTitle(), "Continue");
  view->back();  // nothing before the first page
  EXPECT_EQ(view->step(), WelcomeStep::hello);

  for (WelcomeStep next : {WelcomeStep::basics, WelcomeStep::permissions, WelcomeStep::tour}) {
    view->primary();
    EXPECT_EQ(view->step(), next);
    EXPECT_TRUE(view->hasBack());
  }
  EXPECT_EQ(view->dots(), (QVariantList{0.18, 0.18, 0.18, 0.75}));
  EXPECT_EQ(view->primaryTitle(), "Start using Pebra");
  EXPECT_EQ(ended, 0);
  view->primary();  // the last page ends the onboarding
  EXPECT_EQ(ended, 1);
  // Ending only calls the callback. The view stays on its last step, and going back from there
  // still works.
  EXPECT_EQ(view->step(), WelcomeStep::tour);
  view->back();
  EXPECT_EQ(view->step(), WelcomeStep::permissions);
}

TEST_F(WelcomeViewTest, PermissionStatesAreReadEverySecondOnlyOnTheirPage) {
  // Set before the view is made, so that its first read already finds Bluetooth refused.
  peers->bluez = false;
  auto view = make(WelcomeStep::basics);
  view->appeared();  // read once when the view comes on screen
  settle();
  EXPECT_EQ(server->probes, 1);
  EXPECT_FALSE(view->ticking());
  // Nothing is queued away from the permissions page, so the five seconds below bring no further
  // probe.
  EXPECT_EQ(clock.pending(), 0);
  clock.advance(5);
  EXPECT_EQ(server->probes, 1);

  const auto control = [&](const QString& kind) {
    return row(view->permissionRows(), "kind", kind).value("control").toString();
  };
  EXPECT_EQ(control("accessibility"), "granted");
  EXPECT_EQ(control("notifications"), "granted");
  EXPECT_EQ(control("calendar"), "allow");  // not asked
  // Refused, and Linux has no settings page to open: the note.
  EXPECT_EQ(control("bluetooth"), "unavailable");
  EXPECT_EQ(row(view->permissionRows(), "kind", "notifications").value("title"), "Notifications");
  EXPECT_EQ(row(view->permissionRows(), "kind", "bluetooth").value("icon"), "wave.3.right");

  view->primary();
  ASSERT_EQ(view->step(), WelcomeStep::permissions);
  EXPECT_TRUE(view->ticking());
  // The server goes away, X11 too: within a second the rows follow.
  server->answers = false;
  session->x11 = false;
  QSignalSpy changed(view.get(), &WelcomeView::permissionsChanged);
  clock.advance(1.0);
  settle();
  // Entering the page adds no probe of its own: the count goes from 1 to 2 with the first tick,
  // and to 3 with the next.
  EXPECT_EQ(server->probes, 2);
  EXPECT_EQ(control("notifications"), "unavailable");
  EXPECT_EQ(control("accessibility"), "allow");  // never refused
  EXPECT_GT(changed.count(), 0);
  clock.advance(1.0);
  settle();
  EXPECT_EQ(server->probes, 3);

  // Leaving the page stops the refresh.
  view->primary();
  EXPECT_FALSE(view->ticking());
  EXPECT_EQ(clock.pending(), 0);
  clock.advance(3);
  EXPECT_EQ(server->probes, 3);
}

TEST_F(WelcomeViewTest, MenuBarSwitchRestoresTheReadingsOfBefore) {
  auto view = make(WelcomeStep::basics);
  EXPECT_FALSE(view->menuBarOn());
  view->setMenuBar(true);  // the first time: processor, memory, temperature
  EXPECT_TRUE(view->menuBarOn());
  EXPECT_EQ(settings().menuBarReadings(), (QList<Reading>{Reading::cpu, Reading::memory, Reading::temp}));

  // Changed through the settings and not through the view, so switching off has to remember the
  // readings in use at that moment, not the three the view set itself.
  settings().setMenuBarReadings({Reading::gpu, Reading::network});
  view->setMenuBar(false);
  EXPECT_FALSE(view->menuBarOn());
  EXPECT_TRUE(settings().menuBarReadings().isEmpty());
  view->setMenuBar(true);
  EXPECT_EQ(settings().menuBarReadings(), (QList<Reading>{Reading::gpu, Reading::network}));
  // The readings are stored by their raw names, in the chosen order.
  EXPECT_EQ(UserDefaults::standard().value("menuBarReadings").toStringList(), (QStringList{"gpu", "network"}));
}

TEST_F(WelcomeViewTest, LoginSwitchShowsTheRealStateAndNoError) {
  auto view = make(WelcomeStep::basics);
  EXPECT_FALSE(view->login());
  const QString dir = QFileInfo(LoginItem::entryPath()).absolutePath();
  QDir(dir).removeRecursively();
  {
    // A plain file takes the place of the entry's directory, so the entry can't be written. The
    // switch then has to read off, since login() reports what is on disk and not what was asked
    // for. The block closes the file before the attempt.
    QFile blocker(dir);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  EXPECT_NO_THROW(view->setLogin(true));
  EXPECT_FALSE(view->login());
  // Only the blocker is removed. The directory itself is still missing, so setLogin(true) has to
  // create it.
  QFile::remove(dir);
  view->setLogin(true);
  EXPECT_TRUE(view->login());
  EXPECT_TRUE(LoginItem::enabled());
  view->setLogin(false);
  EXPECT_FALSE(view->login());
  EXPECT_FALSE(QFileInfo::exists(LoginItem::entryPath()));
}

TEST_F(WelcomeViewTest, ChoicesAndTourRows) {
  QList<QVariant> values;
  QStringList texts;
  for (const QVariant& o : WelcomeView::reminderOptions()) {
    values << o.toMap().value("value");
    texts << o.toMap().value("text").toString();
  }
  EXPECT_EQ(values, (QList<QVariant>{0, 30, 45, 60, 90, 120}));
  EXPECT_EQ(texts.first(), "Off");
  EXPECT_EQ(texts[1], "Every 30 minutes");
  // Every panel page, without "Last used tab".
  EXPECT_EQ(WelcomeView::startPageOptions().size(), NotchAction::panelIDs().size());

  auto view = make(WelcomeStep::tour);
  QStringList gestures;
  for (const QVariant& r : view->tourRows()) gestures << r.toMap().value("gesture").toString();
  EXPECT_EQ(gestures, (QStringList{"open", "menu", "file", "window"}));
  // Marked on the tour and not through the view: the rows take their state from the tour when they
  // are read.
  tour.mark(G::menu);
  EXPECT_TRUE(row(view->tourRows(), "gesture", "menu").value("done").toBool());
  EXPECT_FALSE(row(view->tourRows(), "gesture", "open").value("done").toBool());
  EXPECT_EQ(row(view->tourRows(), "gesture", "file").value("icon"), "doc.badge.arrow.up");
}

// --- The window

class WelcomeWindowTest : public test::SettingsWindowFixture {
 protected:
  void SetUp() override {
    SettingsWindowFixture::SetUp();
    // Cleared so that no callback left by another test can answer wantsRegular().
    controller().onboardingOpen = nullptr;
    UserDefaults::standard().remove("welcomeSeen");
  }
  void TearDown() override {
    // The onboarding closes first, because closing it sets "welcomeSeen", which is removed two
    // lines below. The base class comes last, as it takes away the fakes that an open window may
    // still use.
    closeWelcome();
    settings().setLanguageOverride("en");
    UserDefaults::standard().remove("welcomeSeen");
    SettingsWindowFixture::TearDown();
  }
  static WelcomeWindow& owner() { return WelcomeWindow::shared(); }
  QQuickWindow* show(WelcomeStep step) {
    owner().show(settings(), step);
    return owner().window();
  }
  // Closes the onboarding as its title bar would and waits for the tail.
  static void closeWelcome() {
    if (!owner().window()) return;
    QSignalSpy tail(&owner(), &WelcomeWindow::windowChanged);
    owner().window()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tail.count() > 0; }, kPatienceMs));
  }
  // The shown item of that name, waited for; `wait` false looks once.
  static QQuickItem* item(const QString& name, bool wait = true) {
    if (!owner().window()) return nullptr;
    QQuickItem* found = nullptr;
    // Checks every object and keeps the last visible match. An item in a hidden parent doesn't
    // match, since `visible` reads as false there.
    const auto look = [&] {
      for (QObject* o : test::objectsUnder(owner().window()->contentItem()))
        if (o->objectName() == name && o->property("visible").toBool()) found = qobject_cast<QQuickItem*>(o);
      return found != nullptr;
    };
    if (wait) QTest::qWaitFor(look, kPatienceMs);
    else look();
    return found;
  }
};

TEST_F(WelcomeWindowTest, AFixedTitledTaskbarWindowThatEveryCloseMarksSeen) {
  QQuickWindow* w = show(WelcomeStep::hello);
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->size(), QSize(600, 590));
  EXPECT_EQ(w->minimumSize(), QSize(600, 590));
  EXPECT_EQ(w->maximumSize(), QSize(600, 590));
  EXPECT_EQ(w->title(), "Welcome to Pebra");
  EXPECT_EQ(w->flags() & Qt::WindowType_Mask, Qt::Window);  // in the taskbar
  EXPECT_TRUE(controller().wantsRegular());
  EXPECT_FALSE(UserDefaults::standard().contains("welcomeSeen"));
  ASSERT_TRUE(item("primary"));
  // Looks once, because waiting for an absent item would use up the whole timeout. The wait for
  // "primary" just before has made sure that the page is there.
  EXPECT_FALSE(item("back", false));

  QPointer<WelcomeView> view = owner().view();
  ASSERT_TRUE(view);
  QSignalSpy tail(&owner(), &WelcomeWindow::windowChanged);
  w->close();  // the title bar's close button, on the first page
  EXPECT_FALSE(owner().window());  // at once
  // Stored during the close itself, before the tail, so it holds even if the process quits before
  // the tail runs.
  EXPECT_TRUE(UserDefaults::standard().boolValue("welcomeSeen"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return tail.count() > 0; }, kPatienceMs));
  EXPECT_FALSE(view);  // the content and its timer are gone
  EXPECT_FALSE(controller().wantsRegular());
}

TEST_F(WelcomeWindowTest, ShowingAgainReplacesTheWindowAndClearsTheTicks) {
  QPointer<QQuickWindow> first = show(WelcomeStep::tour);
  ASSERT_TRUE(first);
  // The window uses the shared tour, so the mark goes there. Its tick has to appear while the page
  // is open.
  WelcomeTour::shared().mark(G::open);
  ASSERT_TRUE(item("tick.open"));
  EXPECT_EQ(item("tick.open")->property("name").toString(), "checkmark.circle.fill");

  QQuickWindow* second = show(WelcomeStep::basics);
  ASSERT_TRUE(second);
  EXPECT_NE(second, first.data());
  EXPECT_TRUE(UserDefaults::standard().boolValue("welcomeSeen"));  // the old one closed
  EXPECT_TRUE(WelcomeTour::shared().done().isEmpty());
  EXPECT_EQ(owner().view()->step(), WelcomeStep::basics);
  // The first window is deleted only in its own tail, after the second is already up. The check
  // that follows makes sure this late tail doesn't clear the new window.
  ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, kPatienceMs));
  EXPECT_TRUE(owner().window());
  // Without a sources bundle the basics page starts with its card.
  ASSERT_TRUE(item("startPanel"));
  EXPECT_FALSE(item("sidesPreview", false));
}

TEST_F(WelcomeWindowTest, ReturnAdvancesAndEndsOnTheLastPage) {
  QQuickWindow* w = show(WelcomeStep::hello);
  ASSERT_TRUE(w);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w, kPatienceMs));
  w->requestActivate();
  // Starts at step 0, so three presses reach 1, 2 and 3, the tour. A fourth press, below, has no
  // next page and closes the window.
  for (int step = 1; step <= 3; ++step) {
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_EQ(owner().view()->stepRaw(), step);
  }
  ASSERT_TRUE(item("back"));
  EXPECT_EQ(item("primary")->property("title").toString(), "Start using Pebra");
  QSignalSpy tail(&owner(), &WelcomeWindow::windowChanged);
  QTest::keyClick(w, Qt::Key_Return);
  EXPECT_FALSE(owner().window());
  EXPECT_TRUE(UserDefaults::standard().boolValue("welcomeSeen"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return tail.count() > 0; }, kPatienceMs));
}

TEST_F(WelcomeWindowTest, LanguageRedrawsEveryTextButNotTheTitle) {
  QQuickWindow* w = show(WelcomeStep::hello);
  ASSERT_TRUE(w);
  QQuickItem* language = item("language");
  ASSERT_TRUE(language);
  // Calls the picker's `picked` by name with "zh", which avoids opening its menu.
  QMetaObject::invokeMethod(language, "picked", Q_ARG(QVariant, QString("zh")));
  EXPECT_EQ(UserDefaults::standard().value("pebra.lang").toString(), "zh");
  EXPECT_EQ(item("helloTitle")->property("text").toString(), "欢迎使用 Pebra");
  EXPECT_EQ(item("primary")->property("title").toString(), "继续");
  EXPECT_EQ(w->title(), "Welcome to Pebra");
  // Two steps forward, from hello over basics to permissions, whose rows must be in the new
  // language too.
  owner().view()->primary();
  owner().view()->primary();
  ASSERT_TRUE(item("permission.calendar"));
  EXPECT_EQ(item("permission.calendar")->property("title").toString(), "日历");
  EXPECT_EQ(item("back")->property("text").toString(), L("photos.back"));
  // If the lookup fell back to English, the line above would compare "Back" with "Back" and still
  // pass. This one rules that out.
  EXPECT_NE(item("back")->property("text").toString(), "Back");
}

TEST_F(WelcomeWindowTest, EitherOpenWindowKeepsTheProcessRegular) {
  ASSERT_TRUE(show(WelcomeStep::permissions));
  ASSERT_TRUE(open());
  // Closes only the settings window, so the onboarding alone has to keep the process regular.
  closeAndSettle();  // settings closes; the onboarding is still open
  EXPECT_TRUE(controller().wantsRegular());
  // Minimised, it still counts as open.
  owner().window()->showMinimized();
  EXPECT_TRUE(owner().window());
  EXPECT_TRUE(controller().wantsRegular());
  closeWelcome();
  // False only now that both windows are closed.
  EXPECT_FALSE(controller().wantsRegular());
}

}  // namespace
}  // namespace pebra
