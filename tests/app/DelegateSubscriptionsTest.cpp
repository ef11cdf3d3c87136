/*
 * Launches an AppDelegate on fakes and checks what follows from a change of setting, panel state,
 * screen, timer or calendar. The fixture installs the platform fakes first, then a test calls
 * launch(), changes something through a public object and reads the result from a fake or from the
 * controller. Two kinds of waiting are kept apart: delays run on the hand-moved clock, while
 * queued work needs turns of the Qt event loop, which settle() gives. Settings, user defaults and
 * the platform slots are shared by the process, so the fixture puts values back after a test.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include "alerts/NotchAlertCenter.h"
#include "alerts/Reminders.h"
#include "app/AppDelegate.h"
#include "app/Subscriptions.h"
#include "app/SystemObservers.h"
#include "core/Permissions.h"
#include "core/UserDefaults.h"
#include "home/QuickTimer.h"
#include "platform/ClockChanges.h"
#include "platform/SleepWake.h"
#include "notch/NotchController.h"
#include "notch/NotchRootViewPopup.h"
#include "notch/surface/NotchGeometry.h"
#include "notch/surface/NotchWindow.h"
#include "productivity/PomodoroManager.h"
#include "services/CalendarManager.h"
#include "settings/AppSettings.h"
#include "settings/SettingsWindowController.h"
#include "settings/WelcomeWindow.h"
#include "shelf/NotchDropWindow.h"
#include "support/FakeBell.h"
#include "support/FakeCalendarStore.h"
#include "support/FakeCapture.h"
#include "support/FakeClock.h"
#include "support/FakeSounds.h"
#include "support/FakeNotifications.h"
#include "support/FakePointer.h"
#include "support/FakeSampling.h"
#include "support/FakeScreens.h"
#include "support/FakeWindowShaper.h"
#include "support/TestEnv.h"

using namespace pebra;

namespace {

// The delegate on fakes: one 1512 x 982 screen, a clock moved by hand, and
// the wall clock following it.
class DelegateSubscriptions : public ::testing::Test {
 protected:
  // Runs before any delegate exists, so launch() already finds the fakes in place. The language is
  // fixed because the tests compare English texts such as "Time is up".
  void SetUp() override {
    // The plain pointer is taken before the fake is moved into its slot, since the local
    // unique_ptr is empty afterwards. The local hides the member of the same name, hence this->
    // two lines on.
    auto screens = std::make_unique<test::FakeScreens>(
        QList<platform::ScreenInfo>{test::fakeScreen("A", QRect(0, 0, 1512, 982), 0, 1u)});
    this->screens = screens.get();
    platform::SystemScreens::install(std::move(screens));
    platform::WindowShaping::install(std::make_unique<test::FakeWindowShaper>());
    auto n = std::make_unique<test::FakeNotifications>();
    notifications = n.get();
    platform::Notifications::install(std::move(n));
    auto b = std::make_unique<test::FakeBell>();
    bell = b.get();
    platform::SystemBell::install(std::move(b));
    NotchScreen::setNotchID(std::nullopt);
    UserDefaults::standard().setValue("welcomeSeen", true);
    UserDefaults::standard().setValue("pebra.lang", "en");
  }
  // The delegate goes first, so that putting settings back does not set off its subscriptions and
  // it does not outlive the platform fakes it was launched on.
  void TearDown() override {
    d.reset();
    AppSettings& s = AppSettings::shared();
    s.setStartPanel("");
    s.setHideFromCapture(false);
    s.setAlertMeeting(true);
    s.setSideLeft(SideItem::date);
    s.setSideRight(SideItem::battery);
    s.setRemindStand(60);
    s.setRemindWater(90);
    s.setRemindSleep(-1);
    UserDefaults::standard().remove("welcomeSeen");
    UserDefaults::standard().remove("pebra.lang");
    // Events still queued are delivered here, while the fakes are in place, and not in the next
    // test.
    QCoreApplication::processEvents();
    platform::SystemBell::reset();
    platform::Notifications::reset();
    platform::WindowCapture::reset();
    platform::WindowShaping::reset();
    platform::SystemScreens::reset();
  }
  // Settings, the calendar store factory and an extra platform fake must be set before this call
  // if the launch itself is to see them. The delegate works with the fixture's clock, pointer,
  // sampling and timer, so a test can drive these directly.
  AppDelegate& launch() {
    AppDelegate::Environment env;
    env.queue = &clock;
    env.pointer = &pointer;
    env.adapterProgram = QString();
    env.handleTerminateSignal = false;
    env.stats = &stats;
    env.calendarStore = calendarStore;
    env.timer = &timer;
    // The fake clock counts seconds and QDateTime adds milliseconds: at 300 the wall time is 09:00
    // plus 300000 ms, which is 09:05.
    env.now = [this] { return base.addMSecs(qint64(clock.now() * 1000)); };
    d = std::make_unique<AppDelegate>(env);
    d->applicationDidFinishLaunching();
    settle();
    return *d;
  }
  QDateTime now() const { return base.addMSecs(qint64(clock.now() * 1000)); }
  // Several rounds, because a handler that ran in one round may have queued more work for the
  // next.
  static void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }

  test::FakeClock clock;
  test::FakePointer pointer;
  test::FakeSampling stats;
  // Left empty except where a test brings its own store; launch() hands it over as it is then.
  std::function<std::unique_ptr<platform::CalendarStore>()> calendarStore;
  test::FakeSounds sounds;
  platform::SleepWake sleep;
  platform::WallClock wallClock;
  // Declared after the clock, sounds, sleep and wall clock it points to: members are built in this
  // order and destroyed in reverse, so the timer goes before them.
  QuickTimer timer{{&clock, [this] { return now(); }, nullptr, &sounds, &sleep, &wallClock}};
  // This pointer and the two below are borrowed. The platform slots own the fakes, so the pointers
  // are good only until TearDown resets the slots.
  test::FakeScreens* screens = nullptr;
  test::FakeNotifications* notifications = nullptr;
  test::FakeBell* bell = nullptr;
  const QDateTime base = QDateTime(QDate(2025, 3, 4), QTime(9, 0), Qt::UTC);
  std::unique_ptr<AppDelegate> d;
};

}  // namespace

TEST_F(DelegateSubscriptions, StartPageAtOnceAndTwentySecondsAfterTheClose) {
  AppSettings::shared().setStartPanel("media");
  NotchController& c = launch().controller();
  EXPECT_EQ(c.activeView(), "media");  // at once, the panel being closed

  // The start page was already showing, so the test leaves it first; otherwise the return after
  // exactly 20 s could not be seen.
  c.setActiveView("tasks");  // while closed
  clock.advance(20);
  EXPECT_EQ(c.activeView(), "media");

  // Reopened after 19 s: the page it was closed on.
  c.setIsOpen(true);
  // Chosen on the open panel, where no return to the start page is pending. The close two lines on
  // is what starts the 20 s.
  c.setActiveView("notes");
  EXPECT_FALSE(d->hasBackToStart());
  c.setIsOpen(false);
  clock.advance(19);
  // At 19 s the return is still one second away, and opening must leave the page alone.
  c.setIsOpen(true);
  EXPECT_EQ(c.activeView(), "notes");

  // After 21 s: the start page.
  c.setIsOpen(false);
  // One second past the limit, so the return has happened by the time the panel opens.
  clock.advance(21);
  c.setIsOpen(true);
  EXPECT_EQ(c.activeView(), "media");

  // Without a start page nothing changes.
  AppSettings::shared().setStartPanel("");
  c.setActiveView("notes");
  c.setIsOpen(false);
  // Well over 20 s, so a return would have shown if an empty start page still caused one.
  clock.advance(30);
  EXPECT_EQ(c.activeView(), "notes");
}

// Checks the rule as a plain static function, so no delegate is needed. The panel must be open,
// and then either the stats page shows or the home page has a system or network widget on a
// visible row.
TEST(DetailedSampling, OnlyForReadingsOnTheOpenPanel) {
  using W = HomeWidget;
  // The expected values fit four slots to a row: slot 7 is out of sight with one row and visible
  // with two (4 to 7), slot 9 needs the third row (8 to 11).
  const QList<W> board = homeWidget::defaults();  // system in slot 7 (second row)
  QList<W> network = board;
  network[0] = W::network;
  QList<W> hidden = board;
  // The system widget leaves the second row, so slot 9 alone decides between the two-row and
  // three-row cases.
  hidden[7] = W::none;
  hidden[9] = W::system;  // third row
  struct Case {
    bool open;
    QString view;
    QList<W> widgets;
    int rows;
    bool want;
  };
  // The stats page counts even with one row, because it does not depend on the widgets. The media
  // page does not count although its board has a visible network widget.
  for (const Case& c : {Case{false, "stats", board, 3, false}, Case{true, "stats", board, 1, true},
                        Case{true, "home", board, 1, false}, Case{true, "home", board, 2, true},
                        Case{true, "home", network, 1, true}, Case{false, "home", network, 1, false},
                        Case{true, "home", hidden, 2, false}, Case{true, "home", hidden, 3, true},
                        Case{true, "media", network, 3, false}})
    EXPECT_EQ(Subscriptions::wantsDetailedSampling(c.open, c.view, c.widgets, c.rows), c.want)
        << c.view.toStdString() << " rows " << c.rows;
}

// The delegate only maps and forwards; the service drops repeats itself.
TEST_F(DelegateSubscriptions, SamplingNeedsFollowThePanelAndTheSideItems) {
  AppSettings& s = AppSettings::shared();
  // Set before the launch, so that the first calls in the log are known: date and none need no
  // readings, and one row hides the default system widget.
  s.setSideLeft(SideItem::date);
  s.setSideRight(SideItem::none);
  s.setHomeRows(1);
  NotchController& c = launch().controller();
  // The launch starts the service and then reports both needs once, even though nothing is wanted
  // yet. The empty text after "sidesWant=" is an empty list.
  EXPECT_EQ(stats.calls, (QStringList{"start", "detailed=false", "sidesWant="}));
  stats.calls.clear();

  // Choosing the page on the closed panel changes no need. The opening does, so a single entry is
  // expected after both steps.
  c.setActiveView("stats");
  c.setIsOpen(true);
  EXPECT_EQ(stats.calls, QStringList{"detailed=true"});
  stats.calls.clear();
  c.setActiveView("home");  // no system widget on the one visible row
  c.setIsOpen(false);       // still not detailed: a repeat, dropped
  EXPECT_EQ(stats.calls, QStringList{"detailed=false"});
  stats.calls.clear();

  s.setSideLeft(SideItem::cpu);
  s.setSideRight(SideItem::clock);   // no reading: the same readings again
  s.setSideRight(SideItem::battery);  // read from the power state, not sampled
  s.setSideRight(SideItem::memory);
  s.setSideLeft(SideItem::none);
  // Five changes give five entries, repeats included. The left item comes first: cpu with none,
  // clock and battery gives cpu three times, cpu with memory gives both, and none with memory
  // leaves memory.
  EXPECT_EQ(stats.calls, (QStringList{"sidesWant=cpu", "sidesWant=cpu", "sidesWant=cpu", "sidesWant=cpu,memory",
                                      "sidesWant=memory"}));
}

TEST_F(DelegateSubscriptions, RemindersFollowTheirSettings) {
  AppSettings& s = AppSettings::shared();
  launch();
  // Changed after the launch, so this also shows that the reminders follow the settings while
  // running. Stand and water are off at 0, but sleep is off at -1 because 0 is a valid bedtime.
  s.setRemindStand(0);
  s.setRemindWater(0);
  s.setRemindSleep(-1);
  EXPECT_FALSE(d->reminders().isOn());
  s.setRemindSleep(0);  // bedtime 0 counts as on
  EXPECT_TRUE(d->reminders().isOn());
}

TEST_F(DelegateSubscriptions, CountdownEndPostsTheAlertAndTheNotification) {
  AppDelegate& app = launch();
  // Started on the fixture's timer, which the delegate was given at launch. The argument is in
  // minutes, so the end comes at 5 x 60 = 300 s.
  timer.start(5);
  clock.advance(300);
  ASSERT_TRUE(app.alerts().current());
  const NotchAlert alert = *app.alerts().current();
  EXPECT_EQ(alert.icon, "stopwatch");
  EXPECT_EQ(alert.text, "Time is up");
  EXPECT_EQ(alert.detail, "5m");
  EXPECT_EQ(alert.tint, NotchAlert::Tint::orange);
  EXPECT_FALSE(alert.reminder);
  // rang() holds the length in minutes of the countdown that ended, and is empty when there is
  // none to report.
  EXPECT_EQ(timer.rang(), 5);
  EXPECT_TRUE(timer.ringing());
  EXPECT_EQ(sounds.played.size(), 1);
  // The bell repeats while the timer is ringing; the second stroke falls within these 1.6 s.
  clock.advance(1.6);
  EXPECT_EQ(sounds.played.size(), 2);

  settle();  // the server answers on a later turn
  ASSERT_EQ(notifications->shown.size(), 1);
  EXPECT_EQ(notifications->shown[0].identifier, "pebra.timer");
  EXPECT_EQ(notifications->shown[0].title, "Time is up");
  EXPECT_EQ(notifications->shown[0].body, "5m");

  // Opening the panel stops the bell and hides the alert; closing ends the ringing.
  app.controller().setIsOpen(true);
  EXPECT_FALSE(timer.ringing());
  EXPECT_FALSE(app.alerts().current());
  // The sound has stopped but the ended countdown is still reported. It is cleared by the close
  // below, not by the opening.
  EXPECT_EQ(timer.rang(), 5);
  // Long enough for several more strokes, so an unchanged count of 2 proves the bell has stopped.
  clock.advance(10);
  EXPECT_EQ(sounds.played.size(), 2);
  app.controller().setIsOpen(false);
  EXPECT_FALSE(timer.rang());

  // Refused notifications: still the alert, no notification.
  notifications->answers = false;
  timer.start(1);
  clock.advance(60);
  settle();
  EXPECT_EQ(app.alerts().current()->detail, "1m");
  // Still the one from the first countdown: the refused one added nothing.
  EXPECT_EQ(notifications->shown.size(), 1);
}

TEST_F(DelegateSubscriptions, SavedCountdownIsRestoredAtLaunch) {
  // Written before launch(), because the launch reads it. The end lies 60 s in the past and the
  // total is in seconds, 600 / 60 = 10 minutes.
  UserDefaults::standard().setValue("timerEnd", base.addSecs(-60));  // ended a minute before launch
  UserDefaults::standard().setValue("timerTotal", 600.0);
  launch();
  EXPECT_TRUE(timer.hasEnd());
  // Moves no time but runs work that is already due, which is how the overdue end gets to ring.
  clock.advance(0);
  EXPECT_EQ(timer.rang(), 10);
  EXPECT_EQ(d->alerts().current()->detail, "10m");

  // Fifteen minutes past the end, against one minute above. This restore drops the countdown
  // instead of ringing for it.
  UserDefaults::standard().setValue("timerEnd", base.addSecs(-900));  // too old
  timer.restore(base);
  EXPECT_FALSE(timer.hasEnd());
  // TearDown does not clear these two keys, so a later launch in the same process would restore
  // this countdown.
  UserDefaults::standard().remove("timerEnd");
  UserDefaults::standard().remove("timerTotal");
}

TEST_F(DelegateSubscriptions, MeetingSoonRoundsToWholeMinutes) {
  AppDelegate& app = launch();
  CalendarManager& calendar = app.calendar();
  ASSERT_TRUE(calendar.onStartingSoon);
  // Calls the hook the delegate has put on its calendar, so the alert can be tested without a
  // store or any waiting.
  auto soon = [&](const QString& title, const QDateTime& start) {
    AgendaItem item;
    item.title = title;
    item.start = start;
    calendar.onStartingSoon(item);
  };
  struct Case {
    int seconds;
    QString detail;
  };
  // Rounded to the nearest minute, halves going up: 89 s is 1.48 and gives 1, 90 s is 1.5 and
  // gives 2, 301 s is 5.02 and gives 5. At 30 s the text is "in 1 min", not 0.
  for (const Case& c : {Case{30, "in 1 min"}, Case{89, "in 1 min"}, Case{90, "in 2 min"}, Case{150, "in 3 min"},
                        Case{301, "in 5 min"}}) {
    // The title holds markup on purpose: the alert must carry it unchanged as plain text.
    soon("Stand-up <b>", now().addSecs(c.seconds));
    ASSERT_TRUE(app.alerts().current());
    EXPECT_EQ(app.alerts().current()->detail, c.detail) << c.seconds;
    EXPECT_EQ(app.alerts().current()->text, "Stand-up <b>");
    EXPECT_EQ(app.alerts().current()->icon, "calendar");
    EXPECT_EQ(app.alerts().current()->tint, NotchAlert::Tint::orange);
  }
  // Without this the alert from the loop could still be showing, and the check below would not
  // tell whether a new one came.
  app.alerts().hide();
  AppSettings::shared().setAlertMeeting(false);
  soon("Later", now().addSecs(120));
  EXPECT_FALSE(app.alerts().current());
}

TEST_F(DelegateSubscriptions, TheAgendaIsTheCalendarPermissionAndWarnsOfMeetings) {
  test::FakeCalendarStore* store = nullptr;
  // Set before launch(), which calls it. The plain pointer is kept so that the test can fill the
  // store after its ownership has passed on.
  calendarStore = [&store] {
    auto s = std::make_unique<test::FakeCalendarStore>();
    s->current = platform::CalendarStore::Status::notDetermined;
    s->answerWith = platform::CalendarStore::Status::granted;
    store = s.get();
    return s;
  };
  AppDelegate& app = launch();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->watches, 1);  // started at launch
  // The permissions must look at the same calendar object as the agenda; with a second one, a
  // grant would not reach the agenda.
  EXPECT_EQ(app.sources().calendar, &app.calendar());
  Permissions& permissions = Permissions::shared();
  permissions.refresh();
  EXPECT_EQ(permissions.state(Permissions::Kind::calendar), Permissions::State::notAsked);

  platform::CalendarEvent meeting;
  meeting.uid = "m";
  meeting.title = "Planning";
  meeting.start = now().addSecs(240);
  meeting.end = meeting.start.addSecs(1800);
  // Put into the store before the permission is asked for, so that the load which follows the
  // grant finds it.
  store->all = {meeting};
  permissions.ask(Permissions::Kind::calendar);
  // The answer arrives through the event loop, so this waits in real time. The fake clock stands
  // still meanwhile and the meeting stays 240 s ahead.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return permissions.state(Permissions::Kind::calendar) == Permissions::State::granted; },
      test::kPatienceMs));
  EXPECT_EQ(store->requests, 1);
  ASSERT_EQ(app.calendar().items().size(), 1);

  // Within five minutes: announced half a second later, 239.5 s ahead.
  clock.advance(0.5);
  ASSERT_TRUE(app.alerts().current());
  EXPECT_EQ(app.alerts().current()->text, "Planning");
  // 239.5 / 60 is 3.99, which rounds to 4.
  EXPECT_EQ(app.alerts().current()->detail, "in 4 min");
}

TEST_F(DelegateSubscriptions, FocusPhaseEndOpensTheFocusTimerOnALaterTurn) {
  AppDelegate& app = launch();
  // Set to true first, so that the false at the end can only come from the phase ending.
  app.pointerPolicy().setDoneAcknowledged(true);
  app.controller().setActiveView("media");
  PomodoroManager& timer = app.pomodoro();
  timer.dragCustomMinutes(1);
  timer.start();
  // One tick is one second: 60 of them finish the one-minute timer without moving the clock.
  for (int i = 0; i < 60; ++i) timer.tick();
  ASSERT_TRUE(timer.finished());
  // The opening is queued, not done inside tick(), so nothing has happened yet.
  EXPECT_FALSE(app.controller().isOpen());
  settle();
  EXPECT_TRUE(app.controller().isOpen());
  EXPECT_EQ(app.controller().activeView(), "pomodoro");
  EXPECT_FALSE(app.pointerPolicy().doneAcknowledged());
}

TEST_F(DelegateSubscriptions, ClosingOnTheDropPageReturnsToThePageBefore) {
  AppDelegate& app = launch();
  app.controller().setActiveView("notes");
  app.dragRouting().dropWindowEnter();
  ASSERT_EQ(app.controller().activeView(), "dropActions");
  app.controller().setIsOpen(false);
  // Right after the close the drop page is still set; the return to "notes" is queued and needs
  // settle().
  EXPECT_EQ(app.controller().activeView(), "dropActions");
  settle();
  EXPECT_EQ(app.controller().activeView(), "notes");
}

TEST_F(DelegateSubscriptions, BurstOfScreenChangesRebuildsOnce) {
  AppDelegate& app = launch();
  QSignalSpy rebuilt(&app, &AppDelegate::windowRebuilt);

  // Nothing changed: no rebuild.
  for (int i = 0; i < 5; ++i) {
    app.screenObserver().screenParametersChanged();
    clock.advance(0.05);
  }
  clock.advance(1);
  EXPECT_EQ(rebuilt.count(), 0);

  // Same screen id with a new size, which is a change that calls for new windows.
  screens->list[0] = test::fakeScreen("A", QRect(0, 0, 1920, 1080), 0, 1u);
  for (int i = 0; i < 5; ++i) {
    app.screenObserver().screenParametersChanged();
    clock.advance(0.05);
  }
  // Each notice starts the 0.4 s wait again. The last one was 0.05 s ago, so 0.05 + 0.34 = 0.39 is
  // just short, and the next 0.02 passes the limit.
  clock.advance(0.34);  // 0.39 s after the last change
  EXPECT_EQ(rebuilt.count(), 0);
  clock.advance(0.02);
  EXPECT_EQ(rebuilt.count(), 1);
  clock.advance(5);
  EXPECT_EQ(rebuilt.count(), 1);
  ASSERT_TRUE(app.window());
  EXPECT_EQ(app.window()->geometry().width(), 1920);
  ASSERT_TRUE(app.dropWindow());
  // The strip is centred on the new width: (1920 - 228) / 2 = 846.
  EXPECT_EQ(app.dropWindow()->geometry(), QRect(846, 0, 228, 24));

  // No notch screen: the windows stay.
  screens->list.clear();
  app.screenObserver().screenParametersChanged();
  clock.advance(0.4);
  EXPECT_EQ(rebuilt.count(), 1);
  EXPECT_TRUE(app.window());
}

TEST_F(DelegateSubscriptions, CaptureHidingReachesEveryWindowWhereAvailable) {
  EXPECT_FALSE(platform::X11CaptureHiding().available());  // X11: the toggle says unavailable
  auto capture = std::make_unique<test::FakeCapture>();
  test::FakeCapture* fake = capture.get();
  // Installed before the launch, because the windows made there are reported to it at once.
  platform::WindowCapture::install(std::move(capture));
  AppDelegate& app = launch();
  // The fallback is true, so a false here means the launch did report the window as not hidden; a
  // missing entry would fail the check.
  EXPECT_FALSE(fake->hidden.value(app.window(), true));
  AppSettings::shared().setHideFromCapture(true);
  EXPECT_TRUE(fake->hidden.value(app.window()));
  EXPECT_TRUE(fake->hidden.value(app.dropWindow()));
  EXPECT_TRUE(UserDefaults::standard().boolValue("hideFromCapture"));  // the setting is kept
}

TEST_F(DelegateSubscriptions, ContextMenuKeepsThePanelOpenUntilItCloses) {
  AppDelegate& app = launch();
  // Ten points below the middle of the top edge, so over the closed notch. The 0.19 s that follow
  // are just over the hover delay.
  pointer.moveTo(QPointF(756, 10));
  clock.advance(0.19);
  ASSERT_TRUE(app.controller().isOpen());

  pointer.moveTo(QPointF(756, 700));  // leaving: a close is pending
  ASSERT_TRUE(app.pointerPolicy().hasPendingClose());
  NotchRootViewPopup menu;
  menu.resize(200, 200);
  // Showing the popup is enough to tell the policy; the test does not pass it the menu. The
  // pending close must go, or the panel would vanish under the menu.
  menu.show();
  EXPECT_TRUE(app.pointerPolicy().menuOpen());
  EXPECT_FALSE(app.pointerPolicy().hasPendingClose());
  // Another move outside the panel would normally set a new close. With the menu open it must not.
  pointer.moveTo(QPointF(756, 720));
  clock.advance(2);
  EXPECT_TRUE(app.controller().isOpen());

  menu.hide();
  EXPECT_FALSE(app.pointerPolicy().menuOpen());
  clock.advance(0.29);
  EXPECT_TRUE(app.controller().isOpen());
  clock.advance(0.02);  // the check 0.3 s later, then the close delay
  EXPECT_TRUE(app.pointerPolicy().hasPendingClose());
  // The check at 0.3 s set a close a quarter of a second later, at 0.55 s; the clock now stands at
  // 0.56 s.
  clock.advance(0.25);
  EXPECT_FALSE(app.controller().isOpen());
}

TEST_F(DelegateSubscriptions, TourGesturesAreMarkedOnlyWhileTheOnboardingIsOpen) {
  AppDelegate& app = launch();
  NotchController& c = app.controller();
  WelcomeTour& tour = WelcomeTour::shared();
  using G = WelcomeTour::Gesture;
  const QList<QUrl> files{QUrl::fromLocalFile(test::tempRoot() + "/a.txt")};

  // Closed onboarding: nothing is recorded.
  c.setIsOpen(true);
  c.setIsOpen(false);
  // The same calls that are recorded further down, made here without an onboarding window, so the
  // empty set shows that the window is what matters.
  app.dragRouting().openSnapPanel();
  app.dragRouting().closeSnapPanel();
  EXPECT_TRUE(tour.done().isEmpty());

  WelcomeWindow::shared().show(app.settings(), WelcomeStep::tour);
  ASSERT_TRUE(WelcomeWindow::shared().window());
  EXPECT_TRUE(app.regular());
  // A minimised onboarding window still counts as open.
  WelcomeWindow::shared().window()->showMinimized();
  ASSERT_TRUE(WelcomeWindow::shared().window());

  // A window dragged to the notch opens the snap page: "window", not "open".
  app.dragRouting().openSnapPanel();
  EXPECT_TRUE(c.isOpen());
  EXPECT_EQ(tour.done(), QSet<G>{G::window});
  app.dragRouting().closeSnapPanel();
  // Lets delayed work of the closed page run out, so that it cannot disturb the next gesture.
  clock.advance(1);

  // A file dragged onto the notch: "file", not "open".
  app.dragRouting().dragEnter(files);
  EXPECT_EQ(c.activeView(), "dropActions");
  EXPECT_EQ(tour.done(), (QSet<G>{G::window, G::file}));
  app.dragRouting().dragExit();
  clock.advance(1);
  c.setActiveView("home");
  // Closed again, because a hover can be recorded only when the panel goes from closed to open.
  c.setIsOpen(false);

  // A hover opens the panel; a menu while it is open; twice counts once.
  QSignalSpy published(&tour, &WelcomeTour::doneChanged);
  c.setIsOpen(true);
  NotchRootViewPopup menu;
  menu.resize(200, 200);
  menu.show();
  menu.hide();
  c.setIsOpen(false);
  c.setIsOpen(true);
  EXPECT_EQ(tour.done(), (QSet<G>{G::window, G::file, G::open, G::menu}));
  EXPECT_EQ(published.count(), 2);

  // A new onboarding window starts with no ticks; closing it ends the
  // regular state.
  WelcomeWindow::shared().show(app.settings(), WelcomeStep::hello);
  EXPECT_TRUE(tour.done().isEmpty());
  QSignalSpy tail(&WelcomeWindow::shared(), &WelcomeWindow::windowChanged);
  // The window is let go on a later turn, so the test waits for the change signal before it looks
  // at the regular state.
  WelcomeWindow::shared().window()->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return tail.count() > 0; }, test::kPatienceMs));
  EXPECT_FALSE(app.regular());
  EXPECT_TRUE(UserDefaults::standard().boolValue("welcomeSeen"));
}
