// Display sleep against real peers: the X screen saver of an X server of the
// test's own (driven by xset) and a screen-saver service (python3-dbusmock's
// gnome_screensaver template) on a private bus; and what the sampling
// service makes of it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

#include "monitor/SystemStatsManager.h"
#include "platform/DisplaySleep.h"
#include "platform/NotificationServer.h"
#include "settings/AppSettings.h"
#include "support/DbusMockServer.h"
#include "support/FakeClock.h"
#include "support/FakeSystemSource.h"
#include "support/PebraUnderX.h"
#include "support/PrivateDbus.h"
#include "support/TestEnv.h"

using namespace pebra;
using test::kPatienceMs;

namespace {

// A sampling service on the given display sleep, with a fake machine.
struct Sampling {
  // The manager is given pointers to this object's clock and to `displays`, and `now` captures
  // `this`, so a Sampling must stay where it was built and `displays` must outlive it. The reading
  // is asked for before start(); then posted events are delivered by hand around a 3 s step of the
  // fake clock, as no event loop runs here.
  explicit Sampling(platform::DisplaySleep& displays, bool ownPost = false, double cpu = 0) {
    source->snapshot.cpu = cpu;
    SystemStatsManager::Environment env;
    env.queue = &clock;
    env.now = [this] { return clock.now(); };
    env.source = source;
    env.sampling = std::make_unique<test::InlineSamplingQueue>();
    env.displays = &displays;
    // Without ownPost an empty function swallows the alerts. With it the environment's own post is
    // left in place, so an alert takes the real way to the installed notification server.
    if (!ownPost) env.post = [](const NotificationRequest&) {};
    stats = std::make_unique<SystemStatsManager>(std::move(env));
    stats->setSidesWant({Reading::cpu});
    stats->start();
    QCoreApplication::sendPostedEvents();
    clock.advance(3);
    QCoreApplication::sendPostedEvents();
  }
  int reads() const { return int(source->reads.size()); }
  // Declared before `stats` because members are destroyed in reverse order: the manager goes
  // first, while the clock it points to still exists.
  test::FakeClock clock;
  std::shared_ptr<test::FakeSystemSource> source = std::make_shared<test::FakeSystemSource>();
  std::unique_ptr<SystemStatsManager> stats;
};

// True when the service answered the call; an error or no answer within kPatienceMs gives false.
// The answer does not mean that the sampling has reacted yet, so callers go on to wait for
// asleep() to change. The cast is there because connection() is called on a const bus.
bool setActive(const test::PrivateDbus& bus, bool on) {
  QDBusMessage call = QDBusMessage::createMethodCall("org.gnome.ScreenSaver", "/org/gnome/ScreenSaver",
                                                     "org.gnome.ScreenSaver", "SetActive");
  call << on;
  return const_cast<test::PrivateDbus&>(bus).connection().call(call, QDBus::Block, kPatienceMs).type() ==
         QDBusMessage::ReplyMessage;
}

}  // namespace

TEST(DisplaySleepDbus, ScreenSaverServiceSleepsAndWakesTheSampling) {
  test::PrivateDbus bus;
  if (!bus.ok()) GTEST_SKIP() << "no dbus-daemon";
  test::DbusMockServer mock(bus, "gnome_screensaver");
  ASSERT_TRUE(mock.waitForName("org.gnome.ScreenSaver"));

  // The private bus is the one source here: no X display is named.
  platform::LinuxDisplaySleep displays(QString(), bus.connection());
  Sampling s(displays);
  EXPECT_EQ(s.stats->timerInterval(), 5);

  ASSERT_TRUE(setActive(bus, true));
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.stats->asleep(); }, kPatienceMs));
  EXPECT_EQ(s.stats->timerInterval(), 60);

  // One second is short of both the 5 s and the 60 s interval, and the clock stands still after
  // `before` is taken, so the one extra read below can come from the waking alone.
  s.clock.advance(1);
  const int before = s.reads();
  ASSERT_TRUE(setActive(bus, false));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !s.stats->asleep(); }, kPatienceMs));
  EXPECT_EQ(s.stats->timerInterval(), 5);
  EXPECT_EQ(s.reads(), before + 1);  // waking samples at once
}

TEST(DisplaySleepX11, ScreenSaverNotifyEventsSleepAndWake) {
  auto x = test::OwnXServer::xvfb("640x480");
  ASSERT_TRUE(x && x->ok());
  // No connection was ever made under this name, so the bus side is disconnected and the X server
  // is the one source.
  platform::LinuxDisplaySleep displays(x->display(), QDBusConnection(QStringLiteral("none")));
  // Both spies are attached before the service starts and before xset runs, so no signal is missed
  // and a count of 1 means exactly one.
  QSignalSpy slept(&displays, &platform::DisplaySleep::slept);
  QSignalSpy woke(&displays, &platform::DisplaySleep::woke);
  Sampling s(displays);

  ASSERT_TRUE(x->run("xset", {"s", "activate"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return slept.count() == 1; }, kPatienceMs));
  EXPECT_TRUE(displays.asleep());
  EXPECT_EQ(s.stats->timerInterval(), 60);

  s.clock.advance(1);
  const int before = s.reads();
  ASSERT_TRUE(x->run("xset", {"s", "reset"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return woke.count() == 1; }, kPatienceMs));
  EXPECT_FALSE(displays.asleep());
  EXPECT_EQ(s.stats->timerInterval(), 5);
  EXPECT_EQ(s.reads(), before + 1);
}

TEST(DisplaySleepX11, NeitherSourceMeansNeverAsleep) {
  platform::LinuxDisplaySleep displays(QString(), QDBusConnection(QStringLiteral("none")));
  // Started twice on purpose: a repeated start has to be harmless even with nothing to listen to.
  displays.start();
  displays.start();
  EXPECT_FALSE(displays.asleep());
  Sampling s(displays);
  EXPECT_EQ(s.stats->timerInterval(), 5);
}

// The alert goes through the notification call to the desktop's server.
TEST(SystemAlertsDbus, NotificationServerReceivesTheCpuAlert) {
  test::PrivateDbus bus;
  if (!bus.ok()) GTEST_SKIP() << "no dbus-daemon";
  test::DbusMockServer mock(bus, "notification_daemon");
  ASSERT_TRUE(mock.waitForName("org.freedesktop.Notifications"));
  // Installed before the service is built, and reset at the end because the installed server is
  // global and uses this test's bus.
  platform::Notifications::install(std::make_unique<platform::FreedesktopNotificationServer>(bus.connection()));
  AppSettings::shared().setAlertSystem(true);

  test::FakeDisplaySleep displays;
  Sampling s(displays, true, 0.95);
  // 16 steps of 5 s make 80 s of fake time at a constant load of 0.95. Events are delivered after
  // each step, so each step's results are handled before the clock moves on.
  for (int i = 0; i < 16; ++i) {  // samples every 5 s, held from 0
    s.clock.advance(5);
    QCoreApplication::sendPostedEvents();
  }
  // Looks for one logged call that carries both title and body; the load of 0.95 has to arrive as
  // the text 95%. The log is read anew on each try, since the call reaches the mock in another
  // process some time later.
  const auto received = [&] {
    for (const QString& line : mock.calls())
      if (line.contains("Notify") && line.contains("\"High CPU usage\"") &&
          line.contains("\"CPU at 95%. Something is working hard.\""))
        return true;
    return false;
  };
  EXPECT_TRUE(QTest::qWaitFor(received, kPatienceMs)) << mock.calls().join("\n").toStdString();
  platform::Notifications::reset();
}
