/*
 * Drives the temperature, fan, power and clock readers on a fake /sys held in memory. A test
 * writes the files, builds a reader, and then often changes the files between calls to tell what
 * is read afresh from what was settled at the first look. Power and residency clocks are
 * differences between two calls, so their first call only sets a baseline. A missing value is an
 * empty optional, never a zero standing in for one.
 */
#include <gtest/gtest.h>

#include "monitor/ClockReader.h"
#include "monitor/SMCReader.h"
#include "support/FakeSystemFiles.h"

using namespace pebra;
using test::FakeSystemFiles;

namespace {

// Adds hwmon device `n` called `name` with temperatures in °C.
void hwmon(FakeSystemFiles& f, int n, const QByteArray& name, const QList<double>& celsius) {
  const QString base = QString("/sys/class/hwmon/hwmon%1/").arg(n);
  f.set(base + "name", name + '\n');
  // The kernel gives thousandths of a degree and numbers sensors from 1, so the list's first entry
  // of 61 becomes 61000 in temp1_input.
  for (int i = 0; i < celsius.size(); ++i)
    f.set(base + QString("temp%1_input").arg(i + 1), QByteArray::number(qint64(celsius[i] * 1000)) + '\n');
}
// Rewrites one sensor of an existing device, which lets a test change a value after the reader has
// discovered it. Here `i` is the number in the file name, starting at 1. No newline is added, so
// values must parse with and without one.
void temp(FakeSystemFiles& f, int n, int i, double celsius) {
  f.set(QString("/sys/class/hwmon/hwmon%1/temp%2_input").arg(n).arg(i), QByteArray::number(qint64(celsius * 1000)));
}

}  // namespace

TEST(SMCReader, FewReadsEveryFifthSensorOfALargeGroup) {
  struct Case {
    int sensors;
    QList<double> read;  // the positions of the sensors a reduced read uses
  };
  // Five sensors are still all read; with six the thinning begins, starting at position 1 and
  // stepping by five. Twelve sensors give 41, 46 and 51, an average of 46, where the full read
  // averages 45.5.
  const Case cases[] = {{5, {0, 1, 2, 3, 4}}, {6, {1}}, {12, {1, 6, 11}}};
  for (const Case& c : cases) {
    FakeSystemFiles f;
    QList<double> values;
    for (int i = 0; i < c.sensors; ++i) values << 40 + i;
    hwmon(f, 0, "coretemp", values);
    SMCReader smc(f);
    const Heat few = smc.heat(false, {});
    double sum = 0;
    for (double p : c.read) sum += 40 + p;
    EXPECT_DOUBLE_EQ(*few.cpu, sum / c.read.size()) << c.sensors;
    // The values rise with the position, so the last sensor that was read is the peak.
    EXPECT_EQ(*few.cpuPeak, 40 + c.read.last()) << c.sensors;
    EXPECT_DOUBLE_EQ(*smc.heat(true, {}).cpu, 40 + (c.sensors - 1) / 2.0) << c.sensors;
  }
}

// A sensor is judged twice: its first reading decides whether it is ever used, and each later
// reading decides only whether it counts in that call.
TEST(SMCReader, ImplausibleReadingsAreDropped) {
  FakeSystemFiles f;
  hwmon(f, 0, "k10temp", {115, 5, 50});
  hwmon(f, 1, "acpitz", {60});  // not a processor driver
  SMCReader smc(f);
  // The reading of 5 is left out, and so is the acpitz device; its 60 would pull the average down
  // to 75.
  EXPECT_DOUBLE_EQ(*smc.heat(true, {}).cpu, (115 + 50) / 2.0);
  temp(f, 0, 1, 125);  // still counts after discovery
  temp(f, 0, 2, 50);   // was 5 at discovery: never used
  EXPECT_DOUBLE_EQ(*smc.heat(true, {}).cpu, (125 + 50) / 2.0);
  temp(f, 0, 1, 131);
  // 131 is too high to count even for an accepted sensor, so the one at 50 is both average and
  // peak.
  const Heat h = smc.heat(true, {});
  EXPECT_EQ(h.cpu, 50);
  EXPECT_EQ(h.cpuPeak, 50);
  temp(f, 0, 3, 10);
  // With the last sensor at 10 no plausible reading remains, and the result is empty instead of 0.
  EXPECT_FALSE(smc.heat(true, {}).cpu);
}

// No hwmon device here belongs to a processor driver, so the processor temperature comes from the
// thermal zone of type x86_pkg_temp; the acpitz zone is passed over. Drives of both kinds share
// one group: 40 and 30 average to 35.
TEST(SMCReader, GroupsByDriverWithThePackageZoneAsFallback) {
  FakeSystemFiles f;
  hwmon(f, 0, "amdgpu", {60, 70});
  hwmon(f, 1, "nvme", {40});
  hwmon(f, 2, "drivetemp", {30});
  f.set("/sys/class/thermal/thermal_zone0/type", "acpitz\n");
  f.set("/sys/class/thermal/thermal_zone0/temp", "27800\n");
  f.set("/sys/class/thermal/thermal_zone1/type", "x86_pkg_temp\n");
  f.set("/sys/class/thermal/thermal_zone1/temp", "55000\n");
  SMCReader smc(f);
  Heat h = smc.heat(true, 31.2);
  EXPECT_EQ(h.cpu, 55);
  EXPECT_EQ(h.gpu, 65);
  EXPECT_EQ(h.ssd, 35);
  EXPECT_EQ(h.battery, 31.2);
  // A reduced read leaves out the graphics, drive and battery temperatures, even though the
  // battery's is handed in by the caller.
  h = smc.heat(false, 31.2);
  EXPECT_EQ(h.cpu, 55);
  EXPECT_FALSE(h.gpu);
  EXPECT_FALSE(h.ssd);
  EXPECT_FALSE(h.battery);

  FakeSystemFiles none;
  SMCReader empty(none);
  EXPECT_EQ(empty.heat(true, {}), Heat{});
  // A battery whose first reading is implausible is never used.
  EXPECT_FALSE(empty.heat(true, 5).battery);
  // 30 would be plausible by itself, but the 5 just before has already ruled the battery out for
  // this reader.
  EXPECT_FALSE(empty.heat(true, 30).battery);
}

TEST(SMCReader, ASleepingGraphicsCardIsNotWokenForItsTemperature) {
  FakeSystemFiles f;
  hwmon(f, 0, "amdgpu", {5});
  hwmon(f, 1, "amdgpu", {61});
  for (int n : {0, 1}) f.set(QString("/sys/class/hwmon/hwmon%1/device/power/runtime_status").arg(n), "suspended\n");
  // Both cards sleep when the reader is built, so judging their sensors has to wait. Rejecting
  // them now would lose the good one for good.
  SMCReader smc(f);
  EXPECT_FALSE(smc.heat(true, {}).gpu);
  // Awake, each sensor is judged by its first reading as at discovery.
  for (int n : {0, 1}) f.set(QString("/sys/class/hwmon/hwmon%1/device/power/runtime_status").arg(n), "active\n");
  EXPECT_EQ(smc.heat(true, {}).gpu, 61);
  temp(f, 0, 1, 50);
  EXPECT_EQ(smc.heat(true, {}).gpu, 61);  // first read 5: never used
}

// Five or more fans are on offer and four are taken in device order: two from hwmon0, then the
// first two of hwmon1. The fourth therefore turns at 500 × 2 = 1000.
TEST(SMCReader, FirstFourFansWithLimitsReadOnce) {
  FakeSystemFiles f;
  f.set("/sys/class/hwmon/hwmon0/name", "thinkpad\n");
  f.set("/sys/class/hwmon/hwmon0/fan1_input", "2400\n");
  f.set("/sys/class/hwmon/hwmon0/fan1_min", "1000\n");
  f.set("/sys/class/hwmon/hwmon0/fan1_max", "6000\n");
  f.set("/sys/class/hwmon/hwmon0/fan2_input", "1800\n");  // no limits
  f.set("/sys/class/hwmon/hwmon1/name", "nct6775\n");
  for (int i = 1; i <= 4; ++i) f.set(QString("/sys/class/hwmon/hwmon1/fan%1_input").arg(i), QByteArray::number(500 * i));
  SMCReader smc(f);
  QList<FanSpeed> fans = smc.fans();
  ASSERT_EQ(fans.size(), 4);
  EXPECT_EQ(fans[0], (FanSpeed{2400, 1000, 6000}));
  EXPECT_EQ(fans[1], (FanSpeed{1800, 0, 0}));
  EXPECT_EQ(fans[3].rpm, 1000);
  f.set("/sys/class/hwmon/hwmon0/fan1_max", "9000\n");
  f.remove("/sys/class/hwmon/hwmon0/fan2_input");
  fans = smc.fans();
  // The lost fan's place is not filled by the third one of hwmon1, because the choice of fans is
  // settled. The raised maximum is not seen either, as limits are read once.
  ASSERT_EQ(fans.size(), 3);  // a fan that does not answer is left out
  EXPECT_EQ(fans[0].high, 6000);
}

TEST(SMCReader, PowerFromTheEnergyCounterAcrossItsWrap) {
  FakeSystemFiles f;
  SMCReader none(f);
  EXPECT_FALSE(none.hasPowerMeter());
  const QString rapl = "/sys/class/powercap/intel-rapl:1/";
  f.set(rapl + "name", "psys\n");
  f.failing.insert(rapl + "energy_uj");  // root only
  // A counter that exists but cannot be read does not count as a meter.
  EXPECT_FALSE(SMCReader(f).hasPowerMeter());
  f.failing.clear();
  // This second domain stays at 1, so the wattages below can only come from the psys counter.
  f.set("/sys/class/powercap/intel-rapl:0/name", "package-0\n");
  f.set("/sys/class/powercap/intel-rapl:0/energy_uj", "1\n");
  f.set(rapl + "name", "psys\n");
  f.set(rapl + "max_energy_range_uj", "262143328850\n");
  f.set(rapl + "energy_uj", "262142328850\n");
  SMCReader smc(f);
  EXPECT_TRUE(smc.hasPowerMeter());
  EXPECT_FALSE(smc.power(10));
  f.set(rapl + "energy_uj", "4000000\n");
  // The counter stood 1,000,000 below its range and has since reached 4,000,000: 5,000,000
  // microjoules in one second is 5 W. A plain subtraction would come out negative.
  EXPECT_DOUBLE_EQ(*smc.power(11), 5);
  f.set(rapl + "energy_uj", "10000000\n");
  // 6,000,000 microjoules over the two seconds from 11 to 13 give 3 W.
  EXPECT_DOUBLE_EQ(*smc.power(13), 3);
  EXPECT_FALSE(smc.power(13));  // no time passed
  f.failing.insert(rapl + "energy_uj");
  EXPECT_FALSE(smc.power(14));
}

// ---- clocks

namespace {
// Frequencies are in kHz, and each residency line holds a frequency and the ticks spent at it. An
// empty timeInState writes no stats file, which stands for a kernel without residency figures; a
// file written earlier stays in place.
void policy(FakeSystemFiles& f, int n, const QByteArray& cpus, const QByteArray& timeInState, const QByteArray& cur) {
  const QString base = QString("/sys/devices/system/cpu/cpufreq/policy%1/").arg(n);
  f.set(base + "affected_cpus", cpus + '\n');
  f.set(base + "scaling_cur_freq", cur + '\n');
  if (!timeInState.isEmpty()) f.set(base + "stats/time_in_state", timeInState);
}
}  // namespace

TEST(ClockReader, ProcessorClockFromResidencyWeightedByPolicySize) {
  FakeSystemFiles f;
  policy(f, 0, "0 1", "1000000 100\n3000000 100\n", "3000000");
  policy(f, 2, "2 3 4 5", "500000 0\n2000000 0\n", "500000");
  ClockReader clocks(f);
  EXPECT_FALSE(clocks.read().cpu);  // primes
  policy(f, 0, "0 1", "1000000 150\n3000000 200\n", "3000000");  // 50 at 1 GHz, 100 at 3 GHz
  policy(f, 2, "2 3 4 5", "500000 100\n2000000 0\n", "500000");  // 100 at 0.5 GHz
  // In numbers: (2 × 350 + 4 × 50) / 700, about 1.29 GHz. The current frequencies would give 1.33,
  // so the two sources can be told apart.
  const double weighted = (2 * (50 * 1.0 + 100 * 3.0) + 4 * (100 * 0.5)) / (2 * 150 + 4 * 100);
  EXPECT_DOUBLE_EQ(*clocks.read().cpu, weighted);
  // With unchanged counters the reader gives nothing; it neither divides by zero nor falls back on
  // the current frequency.
  EXPECT_FALSE(clocks.read().cpu);  // no time in any state
}

// Current frequencies need no earlier call, so the first read already has a value: 8 / 6 GHz,
// weighted by the processors in each policy.
TEST(ClockReader, ProcessorClockFromCurrentFrequenciesWithoutResidency) {
  FakeSystemFiles f;
  policy(f, 0, "0 1", {}, "2400000");
  policy(f, 2, "2 3 4 5", {}, "800000");
  ClockReader clocks(f);
  EXPECT_DOUBLE_EQ(*clocks.read().cpu, (2 * 2.4 + 4 * 0.8) / 6);
}

TEST(ClockReader, GraphicsClocks) {
  {
    FakeSystemFiles f;
    f.set("/sys/class/drm/card0/gt_act_freq_mhz", "0\n");
    f.set("/sys/class/drm/card0/gt_RP0_freq_mhz", "1300\n");
    ClockReader clocks(f);
    Clocks c = clocks.read();
    // 0 MHz is taken as no clock at all, while the top frequency is still reported.
    EXPECT_FALSE(c.gpu);  // asleep
    EXPECT_EQ(c.gpuTop, 1.3);
    f.set("/sys/class/drm/card0/gt_act_freq_mhz", "850\n");
    EXPECT_EQ(clocks.read().gpu, 0.85);
  }
  {
    FakeSystemFiles f;
    // The name of a connector also begins with "card", but it is not a card; the reader has to go
    // on to card1.
    f.set("/sys/class/drm/card0-HDMI-A-1/status", "connected\n");
    f.set("/sys/class/drm/card1/device/pp_dpm_sclk", "0: 500Mhz\n1: 1200Mhz *\n2: 2100Mhz\n");
    ClockReader clocks(f);
    const Clocks c = clocks.read();
    // The star marks the state in use, 1200 MHz, and the highest entry gives the top.
    EXPECT_EQ(c.gpu, 1.2);
    EXPECT_EQ(c.gpuTop, 2.1);
    EXPECT_FALSE(c.cpu);
    f.set("/sys/class/drm/card1/device/power/runtime_status", "suspended\n");
    // The frequency table still marks a state, yet a suspended card gives no clock. The top is
    // kept, as it does not depend on the card being awake.
    EXPECT_FALSE(clocks.read().gpu);
    EXPECT_EQ(clocks.read().gpuTop, 2.1);
  }
  {
    FakeSystemFiles f;
    ClockReader clocks(f);
    EXPECT_EQ(clocks.read(), Clocks{});
  }
}
