/*
 * Writes thermal zones into a fake file system and checks the one state that ThermalZones derives
 * from them. A zone offers a temperature and typed trip points, all as text in millidegrees; only
 * hot and critical trips raise the state, and one zone at such a trip is enough. The second test
 * keeps the same reader while the files change under it, so a state kept from the first read would
 * fail.
 */
#include <gtest/gtest.h>

#include "platform/ThermalState.h"
#include "support/FakeSystemFiles.h"

using namespace pebra;
using platform::ThermalState;

namespace {

// A zone with its temperature and (type, millidegrees) trip points.
void zone(test::FakeSystemFiles& f, int n, const QByteArray& temp, const QList<std::pair<QByteArray, QByteArray>>& trips) {
  const QString dir = QStringLiteral("/sys/class/thermal/thermal_zone%1/").arg(n);
  // Values end in a newline, as sysfs files do, so the reader has to cope with it in numbers and
  // in type names.
  f.set(dir + "temp", temp + "\n");
  f.set(dir + "type", "x86_pkg_temp\n");
  for (int i = 0; i < trips.size(); ++i) {
    f.set(dir + QStringLiteral("trip_point_%1_type").arg(i), trips[i].first + "\n");
    f.set(dir + QStringLiteral("trip_point_%1_temp").arg(i), trips[i].second + "\n");
  }
}

}  // namespace

TEST(ThermalZones, HotAndCriticalTripPoints) {
  struct Case {
    const char* what;
    QByteArray temp;
    QList<std::pair<QByteArray, QByteArray>> trips;
    ThermalState state;
  };
  // A trip counts from its exact temperature on: 90000 against a hot trip of 90000 is already
  // serious, while 60000 above a passive trip of 50000 stays nominal.
  const Case cases[] = {
      {"below every trip", "60000", {{"passive", "50000"}, {"hot", "90000"}, {"critical", "105000"}},
       ThermalState::nominal},
      {"at the hot trip", "90000", {{"hot", "90000"}, {"critical", "105000"}}, ThermalState::serious},
      {"at the critical trip", "105000", {{"hot", "90000"}, {"critical", "105000"}}, ThermalState::critical},
      {"passive and active trips only", "99000", {{"passive", "50000"}, {"active", "60000"}}, ThermalState::nominal},
      {"a placeholder trip at 0", "30000", {{"critical", "0"}}, ThermalState::nominal},
      {"an unreadable temperature", "n/a", {{"hot", "10000"}}, ThermalState::nominal},
  };
  for (const Case& c : cases) {
    test::FakeSystemFiles f;
    zone(f, 0, c.temp, c.trips);
    platform::ThermalZones zones(f);
    EXPECT_EQ(zones.state(), c.state) << c.what;
  }
}

TEST(ThermalZones, TheHottestZoneWinsAndTemperaturesAreReadEachTime) {
  test::FakeSystemFiles f;
  EXPECT_EQ(platform::ThermalZones(f).state(), ThermalState::nominal);  // no thermal folder at all
  zone(f, 0, "40000", {{"critical", "100000"}});
  zone(f, 1, "95000", {{"hot", "95000"}});
  platform::ThermalZones zones(f);
  EXPECT_EQ(zones.state(), ThermalState::serious);
  f.set("/sys/class/thermal/thermal_zone0/temp", "100000\n");
  // Zone 1 is still at its hot trip here, so critical has to outrank serious whichever zone is
  // read first.
  EXPECT_EQ(zones.state(), ThermalState::critical);
  f.set("/sys/class/thermal/thermal_zone0/temp", "20000\n");
  f.set("/sys/class/thermal/thermal_zone1/temp", "20000\n");
  EXPECT_EQ(zones.state(), ThermalState::nominal);
}
