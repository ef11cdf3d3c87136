/*
 * Runs the real BlueZ and UPower backends against mocked services on private buses and follows
 * what they report up to the device list and the alerts. A test changes the mock, then lets the
 * event loop run until the change has come through, since replies and signals arrive only there.
 * Each fixture starts its bus and mock before a backend is made and skips the test where the tools
 * are missing. Spies are set up before the wait they serve, so no signal is missed.
 */
#include <gtest/gtest.h>

#include <QDBusObjectPath>
#include <QSignalSpy>
#include <QTest>

#include "alerts/AccessoryBattery.h"
#include "alerts/BluetoothManager.h"
#include "alerts/ManualClock.h"
#include "alerts/NotchAlertCenter.h"
#include "alerts/PowerState.h"
#include "core/UserDefaults.h"
#include "platform/BlueZBluetooth.h"
#include "platform/PowerSources.h"
#include "settings/AppSettings.h"
#include "support/BlueZMock.h"
#include "support/DbusMock.h"
#include "support/FakeBluetooth.h"
#include "support/FakePower.h"
#include "support/PrivateDbus.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

using test::BlueZMock;
using test::DbusMock;
using test::PrivateDbus;

const QString kAddr = QStringLiteral("11:22:33:44:55:66");
// BlueZ builds a device's path from its adapter and address, with underscores for the colons, so
// this must change together with kAddr.
const QString kDevPath = QStringLiteral("/org/bluez/hci0/dev_11_22_33_44_55_66");
const QString kAdapterPath = QStringLiteral("/org/bluez/hci0");

struct BlueZFixture : ::testing::Test {
  std::unique_ptr<BlueZMock> bluez;
  // Borrowed from `bluez`, which owns it; valid only once SetUp has succeeded.
  DbusMock* mock = nullptr;
  // QDBusConnection has no default constructor, so an unconnected one holds the place until SetUp.
  QDBusConnection conn{QString()};

  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running, so tests may use `mock` unchecked.
    if (!BlueZMock::available()) GTEST_SKIP() << "dbus-daemon or python3-dbusmock missing";
    bluez = std::make_unique<BlueZMock>();
    ASSERT_TRUE(bluez->ok());
    conn = bluez->connection();
    mock = &bluez->mock();
    // Peripheral, pointing device.
    constexpr quint32 kMouse = (5 << 8) | (2 << 6);
    // The class comes to 0x580: major class 5 from bit 8, minor bits 2 from bit 6. The device is
    // paired but not yet connected.
    ASSERT_TRUE(bluez->addPaired(kAddr, "Travel Mouse", kMouse));
    bluez->setDeviceProperty(kAddr, "Class", QVariant::fromValue(uint(kMouse)));
    // The level is there before any connection, so a test that connects the mouse can expect 77%.
    bluez->addBattery(kAddr, 77);
  }
};

TEST_F(BlueZFixture, LateConnectShowsTheAlertWithItsLevel) {
  platform::BlueZBluetooth backend(conn, 3000);
  test::FakePower power;
  // With no power source to ask, the level in the alert can only come from BlueZ.
  power.isAvailable = false;
  BluetoothManager manager(&backend, &power);
  // The standard defaults are shared by the whole process, so values left by another test would
  // change which alerts are on.
  for (const QString& k : UserDefaults::standard().keys()) UserDefaults::standard().remove(k);
  AppSettings settings(UserDefaults::standard());
  auto clock = std::make_shared<test::ManualClock>();
  NotchAlertCenter centre(settings, manager, &power, &backend, clock);
  centre.start();
  // The connected-at-start pass: the backend's first look at the bus is
  // answered ahead of a later call on the same connection.
  mock->callsOf(kDevPath);
  // Delivers the replies already queued, so the first look finds the mouse still disconnected and
  // the connection below counts as a new one.
  QCoreApplication::processEvents();
  // Moves the centre's time on without sleeping, so the connection comes well after the start.
  clock->t += 4.5;
  ASSERT_TRUE(bluez->connectDevice(kAddr));
  ASSERT_TRUE(QTest::qWaitFor([&] { return bool(centre.current().has_value()); }, test::kPatienceMs));
  EXPECT_EQ(centre.current()->text, "Travel Mouse");
  EXPECT_EQ(centre.current()->icon, "magicmouse");
  // The level may arrive after the alert itself, hence a second wait. The alert is checked again
  // each time because reading an empty optional is undefined.
  ASSERT_TRUE(QTest::qWaitFor([&] { return centre.current() && centre.current()->detail == QString("77%"); },
                              test::kPatienceMs))
      << "centre.current()->detail";
  ASSERT_EQ(manager.devices().size(), 1);
  EXPECT_TRUE(manager.devices()[0].connected);
  EXPECT_EQ(manager.devices()[0].type, BTType::mouse);

  bluez->disconnectDevice(kAddr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return centre.current() && centre.current()->detail == QString("Off"); },
                              test::kPatienceMs))
      << "centre.current()->detail";
}

// The mouse is connected before the backend exists and the clock never moves. Waiting for
// deviceConnected matters: it proves the device was reported, so the missing alert is a decision
// and not just an early look.
TEST_F(BlueZFixture, ConnectedAtStartGivesNoAlert) {
  bluez->connectDevice(kAddr);
  platform::BlueZBluetooth backend(conn, 3000);
  test::FakePower power;
  BluetoothManager manager(&backend, &power);
  AppSettings settings(UserDefaults::standard());
  NotchAlertCenter centre(settings, manager, &power, &backend, std::make_shared<test::ManualClock>());
  QSignalSpy connected(&backend, &platform::BluetoothSystem::deviceConnected);
  centre.start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return connected.count() > 0; }, test::kPatienceMs)) << "no connected-at-start pass";
  EXPECT_FALSE(centre.current());
}

TEST_F(BlueZFixture, ActionsReachTheDeviceAndAdapter) {
  platform::BlueZBluetooth backend(conn, 3000);
  test::FakePower power;
  BluetoothManager manager(&backend, &power);
  // Shortens the pause between a toggle and its refresh to 50 ms to keep the test quick.
  manager.setToggleRefreshDelay(50);
  manager.refresh();
  ASSERT_TRUE(QTest::qWaitFor([&] { return bool(!manager.loading()); }, test::kPatienceMs));
  ASSERT_EQ(manager.devices().size(), 1);
  // A copy, so its `connected` stays false whatever happens to the device later.
  const BTDevice d = manager.devices()[0];
  EXPECT_EQ(d.address, kAddr);
  EXPECT_FALSE(d.connected);
  // A toggle refreshes the list a moment later (and a refresh restarts a
  // scan): wait for that refresh to have come and gone.
  QSignalSpy loads(&manager, &BluetoothManager::loadingChanged);
  // One refresh changes loading twice, on and off. Asking for `!loading()` alone would already
  // hold before the refresh begins.
  const auto refreshedSinceToggle = [&] { return loads.count() >= 2 && !manager.loading(); };
  mock->clearCalls(kDevPath);
  manager.toggle(d);
  ASSERT_TRUE(QTest::qWaitFor([&] { return bool(mock->callsOf(kDevPath).contains("Connect")); }, test::kPatienceMs));
  // The mock's own Connect leaves its property as it was; make it connected for real.
  bluez->connectDevice(kAddr);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return refreshedSinceToggle() && manager.devices().size() == 1 && manager.devices()[0].connected; },
      test::kPatienceMs));
  // Counting starts again, or the first toggle's refresh would pass for the second's.
  loads.clear();
  // `d` still says disconnected, yet Disconnect is expected: the direction must come from the
  // device's present state, not from the copy passed in.
  manager.toggle(d);
  ASSERT_TRUE(QTest::qWaitFor([&] { return bool(mock->callsOf(kDevPath).contains("Disconnect")); }, test::kPatienceMs));
  ASSERT_TRUE(QTest::qWaitFor(refreshedSinceToggle, test::kPatienceMs));

  mock->clearCalls(kAdapterPath);
  manager.forget(d);
  // The list drops the device at once, without waiting for the adapter's answer; the call itself
  // is seen on the bus only later.
  EXPECT_TRUE(manager.devices().isEmpty());
  ASSERT_TRUE(QTest::qWaitFor([&] { return bool(mock->callsOf(kAdapterPath).contains("RemoveDevice " + kDevPath)); },
                              test::kPatienceMs));

  // Discovery runs on the adapter; a device added meanwhile is found.
  // The mock's StartDiscovery needs a filter set first (BlueZ itself does not).
  mock->call(kAdapterPath, "org.bluez.Adapter1", "SetDiscoveryFilter", {QVariant::fromValue(QVariantMap())});
  manager.setScanAround(true);
  manager.startScan();
  ASSERT_TRUE(QTest::qWaitFor([&] { return bool(manager.scanning()); }, test::kPatienceMs));
  EXPECT_TRUE(mock->callsOf(kAdapterPath).contains("StartDiscovery"));
  // Never paired, so it belongs in nearby() and not in devices().
  bluez->addDevice("AA:BB:CC:DD:EE:01", "Stranger Phone");
  ASSERT_TRUE(QTest::qWaitFor([&] { return manager.nearby().size() == 1; }, test::kPatienceMs))
      << "manager.nearby().size()";
  EXPECT_EQ(manager.nearby()[0].name, "Stranger Phone");
  manager.stopScan();
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return bool(mock->callsOf(kAdapterPath).contains("StopDiscovery")); }, test::kPatienceMs));
}

// The backend waits at most 300 ms here, well under the test's own patience. Loading has to end
// with an empty list, and the second refresh shows that a timeout does not leave the manager
// stuck.
TEST_F(BlueZFixture, PeerThatNeverAnswersEndsLoadingAfterTheBound) {
  platform::BlueZBluetooth backend(conn, 300);
  test::FakePower power;
  BluetoothManager manager(&backend, &power);
  // Frozen after the backend is made, so it is the refresh that goes unanswered.
  mock->freeze();
  manager.refresh();
  EXPECT_TRUE(manager.loading());
  ASSERT_TRUE(QTest::qWaitFor([&] { return bool(!manager.loading()); }, test::kPatienceMs));
  EXPECT_TRUE(manager.devices().isEmpty());
  mock->resume();
  manager.refresh();
  ASSERT_TRUE(QTest::qWaitFor([&] { return bool(!manager.loading()); }, test::kPatienceMs));
  EXPECT_EQ(manager.devices().size(), 1);
}

struct UPowerFixture : ::testing::Test {
  // Members are destroyed in reverse order, so the mock goes before the bus it is connected to.
  std::unique_ptr<PrivateDbus> bus;
  std::unique_ptr<DbusMock> mock;
  QDBusConnection conn{QString()};
  QString battery;

  void SetUp() override {
    if (!PrivateDbus::available() || !DbusMock::available()) GTEST_SKIP() << "dbus-daemon or python3-dbusmock missing";
    bus = std::make_unique<PrivateDbus>(PrivateDbus::Kind::System);
    ASSERT_TRUE(bus->ok());
    conn = bus->connection();
    mock = std::make_unique<DbusMock>(bus->address(), conn, "upower", "org.freedesktop.UPower",
                                      DbusMock::Bus::System, R"({"OnBattery": true})");
    ASSERT_TRUE(mock->ok());
    const QString upMock = "org.freedesktop.DBus.Mock";
    const QString path = "/org/freedesktop/UPower";
    // The mock returns the new object's path, kept so that a test can change this battery later. A
    // failed call leaves it empty, which the assertion below catches.
    battery = mock->call(path, upMock, "AddDischargingBattery", {"bat0", "Main Battery", 21.0, qint64(3600)})
                  .arguments().value(0).toString();
    ASSERT_FALSE(battery.isEmpty());
    const QString mouse = mock->call(path, upMock, "AddDischargingBattery", {"mouse", "Travel Mouse", 49.5, qint64(0)})
                              .arguments().value(0).toString();
    // PowerSupply false marks a battery that does not feed the computer. That keeps 49.5 out of
    // PowerState, which must report the 21 of bat0, and leaves it to AccessoryBattery.
    mock->call(path, upMock, "SetDeviceProperties",
               {QVariant::fromValue(QDBusObjectPath(mouse)),
                QVariantMap{{"PowerSupply", false}, {"Type", QVariant::fromValue(uint(5))}}});
  }
};

TEST_F(UPowerFixture, ReadsBatteriesAndFollowsSignals) {
  // The fallback folder does not exist, so every reading must come from UPower.
  platform::UPowerSources sources(conn, "/nonexistent", test::kPatienceMs);
  // The first reading arrives later, with changed().
  EXPECT_FALSE(PowerState::current(sources));
  QSignalSpy changed(&sources, &platform::PowerSources::changed);
  ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() >= 1; }, test::kPatienceMs));
  EXPECT_EQ(sources.backend(), platform::UPowerSources::Backend::upower);
  EXPECT_EQ(PowerState::current(sources), (PowerState{21, false}));
  // Names are looked up in lower case, and 49.5 is rounded up to 50.
  EXPECT_EQ(AccessoryBattery::all(sources).value("travel mouse").main, 50);

  AppSettings settings(UserDefaults::standard());
  test::FakeBluetooth* none = nullptr;
  (void)none;
  platform::BlueZBluetooth backend(conn, 300);  // no BlueZ on this bus
  BluetoothManager manager(&backend, &sources);
  auto clock = std::make_shared<test::ManualClock>();
  NotchAlertCenter centre(settings, manager, &sources, &backend, clock);
  centre.start();
  // The centre started at 21%, which gives no alert; the step down to 20% does. UPower's
  // Percentage is a double, hence 20.0.
  mock->call("/org/freedesktop/UPower", "org.freedesktop.DBus.Mock", "SetDeviceProperties",
             {QVariant::fromValue(QDBusObjectPath(battery)), QVariantMap{{"Percentage", 20.0}}});
  ASSERT_TRUE(QTest::qWaitFor([&] { return bool(centre.current().has_value()); }, test::kPatienceMs));
  EXPECT_EQ(centre.current()->text, "Low battery");
  EXPECT_EQ(centre.current()->detail, "20%");
}

}  // namespace
}  // namespace pebra
