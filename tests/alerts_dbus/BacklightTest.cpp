// The Linux backlight on a fixture /sys/class/backlight: the device logind
// would pick, levels read from its files, changes followed through backlight
// uevents on a socket pair, and writes through logind, whose presence is
// asked without waiting (a peer that never answers stands in for it).
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "platform/Backlight.h"
#include "support/HungPeer.h"
#include "support/PrivateDbus.h"
#include "support/SysfsFixture.h"
#include "support/TestEnv.h"
#include "support/UeventPair.h"

namespace pebra {
namespace {

using platform::LinuxBacklight;

struct BacklightTree : test::SysfsFixture {
  void device(const QString& name, const QByteArray& type, int now, int max) const {
    write(name, "type", type);
    write(name, "brightness", QByteArray::number(now));
    write(name, "max_brightness", QByteArray::number(max));
  }
};

QByteArray changeOf(const QByteArray& device) {
  return test::UeventPair::message("change", "/devices/pci0000:00/0000:00:02.0/backlight/" + device, "backlight",
                                   {"SOURCE=sysfs"});
}

TEST(LinuxBacklight, FollowsItsDeviceThroughUevents) {
  BacklightTree tree;
  tree.device("intel_backlight", "raw", 300, 1000);
  tree.device("acpi_video0", "firmware", 5, 10);
  test::UeventPair pair;
  ASSERT_TRUE(pair.ok());
  LinuxBacklight backlight(tree.folder(), QDBusConnection(QStringLiteral("no bus")), pair.monitor("backlight"));
  EXPECT_EQ(backlight.device(), "acpi_video0");
  EXPECT_FLOAT_EQ(*backlight.brightness(), 0.5f);
  EXPECT_FALSE(backlight.canSet());  // no logind without a bus

  QSignalSpy changed(&backlight, &platform::Backlight::changed);
  tree.device("acpi_video0", "firmware", 7, 10);
  // Another device's change, then ours: only ours counts (datagrams keep
  // their order).
  ASSERT_TRUE(pair.send(changeOf("intel_backlight")));
  ASSERT_TRUE(pair.send(changeOf("acpi_video0")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() >= 1; }, test::kPatienceMs));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_FLOAT_EQ(*backlight.brightness(), 0.7f);

  // Unreadable levels read as none.
  tree.write("acpi_video0", "brightness", "bright");
  EXPECT_FALSE(backlight.brightness());
  tree.device("acpi_video0", "firmware", 3, 0);
  EXPECT_FALSE(backlight.brightness());
}

TEST(LinuxBacklight, NoDeviceMeansNothingToFollow) {
  QTemporaryDir empty;
  LinuxBacklight backlight(empty.path(), QDBusConnection(QStringLiteral("no bus")));
  EXPECT_TRUE(backlight.device().isEmpty());
  EXPECT_FALSE(backlight.brightness());
  EXPECT_FALSE(backlight.canSet());
}

TEST(LinuxBacklight, WritesThroughLogindWithoutWaitingForIt) {
  if (!test::PrivateDbus::available() || !test::HungPeer::available()) GTEST_SKIP() << "dbus-daemon or python3-dbus missing";
  test::PrivateDbus bus(test::PrivateDbus::Kind::System);
  ASSERT_TRUE(bus.ok());
  test::HungPeer logind(bus.address(), {"org.freedesktop.login1"});
  ASSERT_TRUE(logind.ok());
  BacklightTree tree;
  tree.device("intel_backlight", "raw", 300, 1000);
  LinuxBacklight backlight(tree.folder(), bus.connection());
  EXPECT_FALSE(backlight.canSet());  // not known yet
  QSignalSpy answered(&backlight, &platform::Backlight::canSetChanged);
  ASSERT_TRUE(QTest::qWaitFor([&] { return answered.count() == 1; }, test::kPatienceMs));
  EXPECT_TRUE(backlight.canSet());
  backlight.setBrightness(0.25f);  // returns at once though logind never answers
  ASSERT_TRUE(QTest::qWaitFor([&] { return logind.holds("SetBrightness"); }, test::kPatienceMs));
}

}  // namespace
}  // namespace pebra
