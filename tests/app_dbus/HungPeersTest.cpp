// Peers that take their bus names and never answer (hung daemons) hold
// nothing up: the launch completes and the notch shows while their calls
// are still pending, and single instance still settles.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QTest>
#include <QWindow>

#include "alerts/NotchAlertCenter.h"
#include "app/AppDelegate.h"
#include "core/UserDefaults.h"
#include "notch/surface/NotchWindow.h"
#include "platform/BlueZBluetooth.h"
#include "platform/NotificationServer.h"
#include "platform/PowerSources.h"
#include "platform/SingleInstance.h"
#include "support/DelegateHarness.h"
#include "support/HungPeer.h"
#include "support/PrivateDbus.h"
#include "support/TestEnv.h"

using namespace pebra;
using pebra::test::HungPeer;
using pebra::test::PrivateDbus;

namespace {

// Longer than any run of the suite: a call that blocked the launch would
// hold the test until its own time-out.
constexpr int kForever = 24 * 3600 * 1000;

class HungPeers : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PrivateDbus::available() || !HungPeer::available()) GTEST_SKIP() << "dbus-daemon or python3-dbus missing";
    ASSERT_TRUE(bus.ok());
    conn = bus.connection();
  }
  PrivateDbus bus;
  QDBusConnection conn{QString()};
};

}  // namespace

TEST_F(HungPeers, LaunchShowsTheNotchWhileTheirCallsArePending) {
  HungPeer peer(bus.address(), {"org.freedesktop.UPower", "org.bluez", "org.freedesktop.Notifications"});
  ASSERT_TRUE(peer.ok());
  auto* power = new platform::UPowerSources(conn, "/nonexistent", kForever);
  platform::Power::install(std::unique_ptr<platform::PowerSources>(power));
  platform::Bluetooth::install(std::make_unique<platform::BlueZBluetooth>(conn, kForever));
  platform::Notifications::install(std::make_unique<platform::FreedesktopNotificationServer>(conn));
  UserDefaults::standard().setValue("welcomeSeen", true);
  {
    test::DelegateHarness harness;
    AppDelegate delegate(harness.environment());
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(delegate.window());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(delegate.window()));
    // The power reading was asked for, and its answer can still not have come.
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.holds("GetAll"); }, test::kPatienceMs)) << peer.calls().join("; ").toStdString();
    EXPECT_EQ(power->backend(), platform::UPowerSources::Backend::upower);
    EXPECT_FALSE(delegate.alerts().power());
    delegate.applicationWillTerminate();
  }
  platform::Notifications::reset();
  platform::Bluetooth::reset();
  platform::Power::reset();
}

TEST_F(HungPeers, SecondLaunchReopensTheFirstOrRunsAloneWhenItHangs) {
  // A live first instance: the second launch asks it to reopen and ends.
  {
    PrivateDbus session;
    ASSERT_TRUE(session.ok());
    QDBusConnection a = QDBusConnection::connectToBus(session.address(), "pebra-first");
    QDBusConnection b = QDBusConnection::connectToBus(session.address(), "pebra-second");
    std::optional<platform::SingleInstance::Outcome> first, second;
    int reopened = 0;
    {
      platform::DBusSingleInstance one(a);
      one.onReopen = [&] { ++reopened; };
      one.claim([&](platform::SingleInstance::Outcome o) { first = o; });
      EXPECT_FALSE(first);  // answered through the event loop
      ASSERT_TRUE(QTest::qWaitFor([&] { return first.has_value(); }, test::kPatienceMs));
      EXPECT_EQ(*first, platform::SingleInstance::Outcome::primary);
      platform::DBusSingleInstance two(b);
      two.claim([&](platform::SingleInstance::Outcome o) { second = o; });
      ASSERT_TRUE(QTest::qWaitFor([&] { return second.has_value(); }, test::kPatienceMs));
      EXPECT_EQ(*second, platform::SingleInstance::Outcome::reopened);
      EXPECT_EQ(reopened, 1);
    }
    QDBusConnection::disconnectFromBus("pebra-first");
    QDBusConnection::disconnectFromBus("pebra-second");
  }
  // A first instance that hangs: the launch waits for it only as long as
  // the bound, with the event loop running, then runs alone.
  HungPeer owner(bus.address(), {platform::DBusSingleInstance::serviceName});
  ASSERT_TRUE(owner.ok());
  std::optional<platform::SingleInstance::Outcome> outcome;
  platform::DBusSingleInstance later(conn, 300);
  later.claim([&](platform::SingleInstance::Outcome o) { outcome = o; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return owner.holds("Reopen"); }, test::kPatienceMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, test::kPatienceMs));
  EXPECT_EQ(*outcome, platform::SingleInstance::Outcome::unavailable);
}
