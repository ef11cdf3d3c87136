/*
 * Reads a fixture copy of a power_supply folder and checks the maps made from it, in a fixed
 * order: the laptop's own battery, then an accessory.
 */
#include <gtest/gtest.h>

#include "platform/PowerSources.h"
#include "support/TestEnv.h"

using namespace pebra;

TEST(PowerSupplyFolder, BatteriesWithTheirDetails) {
  const QList<QVariantMap> sources =
      platform::UPowerSources::readSysfs(test::fixturePath("system/laptop/sys/class/power_supply"));
  ASSERT_EQ(sources.size(), 2);
  const QVariantMap& bat = sources[0];
  EXPECT_EQ(bat.value("Type"), "InternalBattery");
  EXPECT_EQ(bat.value("Name"), "5B10W13930");
  EXPECT_EQ(bat.value("Current Capacity"), 80);
  EXPECT_EQ(bat.value("Power Source State"), "Battery Power");
  EXPECT_EQ(bat.value("Is Charging"), false);
  EXPECT_EQ(bat.value("Time to Empty"), 240);
  // A battery that is discharging has a time to empty and no time to full; the key is absent, not
  // zero.
  EXPECT_FALSE(bat.contains("Time to Full Charge"));
  EXPECT_EQ(bat.value("Cycle Count"), 321);
  // Negative while power flows out of the battery.
  EXPECT_EQ(bat.value("Watts"), -10.0);
  EXPECT_EQ(bat.value("Temperature"), 31.2);
  EXPECT_EQ(bat.value("Maximum Capacity"), 87);
  EXPECT_FALSE(bat.contains("Adapter Watts"));
  // A device's own battery (scope Device) is an accessory.
  EXPECT_EQ(sources[1].value("Type"), "Accessory");
  EXPECT_EQ(sources[1].value("Name"), "Wireless Mouse");
}
