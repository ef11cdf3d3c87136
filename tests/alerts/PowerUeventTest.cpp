// Power without UPower: the /sys/class/power_supply fallback read from a
// fixture tree and followed through power_supply uevents fed on a socket
// pair, up to the alerts they give.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include "alerts/BluetoothManager.h"
#include "alerts/ManualClock.h"
#include "alerts/NotchAlertCenter.h"
#include "alerts/PowerState.h"
#include "core/UserDefaults.h"
#include "platform/PowerSources.h"
#include "settings/AppSettings.h"
#include "support/FakeBluetooth.h"
#include "support/FakePower.h"
#include "support/SysfsFixture.h"
#include "support/TestEnv.h"
#include "support/UeventPair.h"

namespace pebra {
namespace {

using platform::UPowerSources;

QByteArray batteryEvent() {
  return test::UeventPair::message("change", "/devices/LNXSYSTM:00/PNP0C0A:00/power_supply/BAT0", "power_supply");
}

TEST(PowerUevents, WithoutUPowerTheFallbackFollowsEveryChange) {
  for (const QString& k : UserDefaults::standard().keys()) UserDefaults::standard().remove(k);
  test::SysfsFixture tree;
  ASSERT_TRUE(tree.powerSupply(25, false));
  test::UeventPair pair;
  ASSERT_TRUE(pair.ok());
  UPowerSources sources(QDBusConnection(QStringLiteral("no bus")), tree.folder(), 1000, pair.monitor("power_supply"));
  // Nothing is read before the event loop runs; the first reading arrives as
  // every later one does.
  EXPECT_FALSE(sources.available());
  EXPECT_TRUE(sources.sources().isEmpty());
  QSignalSpy changed(&sources, &platform::PowerSources::changed);
  ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() == 1; }, test::kPatienceMs));
  EXPECT_EQ(sources.backend(), UPowerSources::Backend::sysfs);
  EXPECT_EQ(PowerState::current(sources), (PowerState{25, false}));

  AppSettings settings(UserDefaults::standard());
  test::FakeBluetooth bt;
  test::FakePower noAccessories;
  BluetoothManager manager(&bt, &noAccessories);
  auto clock = std::make_shared<test::ManualClock>();
  NotchAlertCenter centre(settings, manager, &sources, &bt, clock);
  centre.start();

  struct Step {
    int capacity;
    bool online;
    const char* alert;  // the text posted, or none
  };
  const Step steps[] = {
      {21, false, nullptr}, {20, false, "Low battery"}, {20, true, "Plugged in"},
      {19, true, nullptr},  {19, false, "On battery"},  {9, false, "Low battery"},
  };
  for (const Step& s : steps) {
    centre.hide();
    ASSERT_TRUE(tree.powerSupply(s.capacity, s.online));
    ASSERT_TRUE(pair.send(batteryEvent()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return centre.power() == PowerState{s.capacity, s.online}; }, test::kPatienceMs))
        << s.capacity << (s.online ? " plugged" : " on battery");
    if (s.alert) {
      ASSERT_TRUE(centre.current()) << s.alert;
      EXPECT_EQ(centre.current()->text, s.alert);
      EXPECT_EQ(centre.current()->detail, QString::number(s.capacity) + "%");
    } else {
      EXPECT_FALSE(centre.current()) << s.capacity;
    }
  }

  // The battery taken out: the item has nothing to show any more, yet the
  // last reading stays and no alert comes.
  QDir(tree.folder() + "/BAT0").removeRecursively();
  const int before = changed.count();
  ASSERT_TRUE(pair.send(test::UeventPair::message("remove", "/devices/LNXSYSTM:00/PNP0C0A:00/power_supply/BAT0",
                                                  "power_supply")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() > before; }, test::kPatienceMs));
  EXPECT_TRUE(sources.sources().isEmpty());
  EXPECT_EQ(centre.power(), (PowerState{9, false}));
}

TEST(PowerUevents, NoPowerSupplyFolderIsNoSource) {
  test::UeventPair pair;
  UPowerSources sources(QDBusConnection(QStringLiteral("no bus")), "/nonexistent/power_supply", 1000,
                        pair.monitor("power_supply"));
  QSignalSpy changed(&sources, &platform::PowerSources::changed);
  ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() == 1; }, test::kPatienceMs));
  EXPECT_FALSE(sources.available());
  EXPECT_FALSE(PowerState::current(sources));
}

}  // namespace
}  // namespace pebra
