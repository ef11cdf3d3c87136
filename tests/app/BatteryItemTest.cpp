// The closed notch's battery item follows the battery without UPower: the
// power_supply folder is a fixture tree found through PEBRA_SYSTEM_ROOT, and
// its changes arrive as uevents on a socket pair in place of the kernel's.
// The notch is drawn offscreen; its pictures go where test screenshots go.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>

#include "alerts/NotchAlertCenter.h"
#include "app/AppDelegate.h"
#include "core/UserDefaults.h"
#include "notch/surface/NotchWindow.h"
#include "platform/PowerSources.h"
#include "platform/SystemFiles.h"
#include "support/DelegateHarness.h"
#include "support/QuickSettle.h"
#include "support/SysfsFixture.h"
#include "support/TestEnv.h"
#include "support/UeventPair.h"

using namespace pebra;

namespace {

class BatteryItem : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pair.ok());
    qputenv("PEBRA_SYSTEM_ROOT", tree.root().toUtf8());
    ASSERT_TRUE(tree.powerSupply(80, false));
    platform::Power::install(std::make_unique<platform::UPowerSources>(
        QDBusConnection(QStringLiteral("no bus")), platform::systemPath("/sys/class/power_supply"), 1000,
        pair.monitor("power_supply")));
    UserDefaults::standard().setValue("welcomeSeen", true);
    UserDefaults::standard().remove("sideRight");  // the battery
  }
  void TearDown() override {
    platform::Power::reset();
    qunsetenv("PEBRA_SYSTEM_ROOT");
  }
  // The area of the closed notch's right (or left) side item.
  static QImage side(QQuickWindow& w, bool right) {
    const QImage all = w.grabWindow();
    const qreal dpr = all.devicePixelRatio();
    const qreal x = right ? w.width() / 2.0 + 90 : w.width() / 2.0 - 90 - 78;
    return all.copy(QRect(int(x * dpr), 0, int(78 * dpr), int(24 * dpr)));
  }
  // Waits until that area shows something other than `before` and nothing
  // moves any more, and keeps a picture of the notch.
  static QImage waitForChange(QQuickWindow& w, bool right, const QImage& before, const QString& name) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return side(w, right) != before; }, test::kPatienceMs)) << name.toStdString();
    EXPECT_TRUE(test::waitUntilStill(w.contentItem())) << name.toStdString();
    EXPECT_TRUE(test::saveShot(w.grabWindow().copy(QRect(0, 0, w.width(), 40)), name + ".png"));
    return side(w, right);
  }

  test::DelegateHarness harness;
  test::SysfsFixture tree{"sys/class/power_supply"};
  test::UeventPair pair;
};

}  // namespace

TEST_F(BatteryItem, FollowsTheBatteryThroughUevents) {
  AppDelegate delegate(harness.environment());
  delegate.applicationDidFinishLaunching();
  ASSERT_TRUE(delegate.window());
  QQuickWindow& w = *delegate.window();
  ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.alerts().power() == PowerState{80, false}; }, test::kPatienceMs));
  const QImage at80 = waitForChange(w, true, QImage(), "battery-80");
  const QImage date = side(w, false);

  auto change = [&](int capacity, bool online) {
    ASSERT_TRUE(tree.powerSupply(capacity, online));
    ASSERT_TRUE(pair.send(test::UeventPair::message("change", "/devices/LNXSYSTM:00/PNP0C0A:00/power_supply/BAT0",
                                                    "power_supply")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.alerts().power() == PowerState{capacity, online}; }, test::kPatienceMs));
  };
  change(45, false);
  EXPECT_FALSE(delegate.alerts().current());  // no threshold crossed
  const QImage at45 = waitForChange(w, true, at80, "battery-45");

  // Plugging in posts its alert over the side items; once it is gone the
  // item shows the charging look.
  change(45, true);
  ASSERT_TRUE(delegate.alerts().current());
  EXPECT_EQ(delegate.alerts().current()->text, "Plugged in");
  waitForChange(w, false, date, "battery-plugged-alert");
  // Its text has room in full beside the detail.
  bool shown = false;
  std::function<void(QQuickItem*)> look = [&](QQuickItem* item) {
    if (!item->isVisible()) return;
    if (item->property("text").toString() == QLatin1String("Plugged in")) {
      shown = true;
      EXPECT_FALSE(item->property("truncated").toBool());
    }
    for (QQuickItem* child : item->childItems()) look(child);
  };
  look(w.contentItem());
  EXPECT_TRUE(shown);
  delegate.alerts().hide();
  waitForChange(w, true, at45, "battery-plugged");
  delegate.applicationWillTerminate();
}
