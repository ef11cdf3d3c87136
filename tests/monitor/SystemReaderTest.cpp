/*
 * Runs SystemReader on fixture machines held in memory, with a clock that each test sets. A
 * typical test reads once to set the baseline, changes files, moves the clock and reads again,
 * then compares rates or checks which values were refreshed. What a read refreshes depends on the
 * time passed, on whether it is a full read and on the readings asked for, so the times passed in
 * matter as much as the files. The process list keeps a baseline of its own and is called
 * separately.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "monitor/SystemReader.h"
#include "platform/SystemFiles.h"
#include "support/FakeSystemFiles.h"
#include "support/TestEnv.h"

using namespace pebra;
using test::FakeSystemFiles;

namespace {

constexpr double KiB = 1024;

// A fixture machine in memory, on a clock the test sets.
struct Machine {
  // docker0 is listed first and is up, so a reader that took the first usable address would report
  // the wrong interface.
  explicit Machine(const char* name) {
    files.loadTree(test::fixturePath(QStringLiteral("system/") + name));
    files.addresses = {{"docker0", "172.17.0.1", true}, {"wlan0", "192.168.1.23", true}};
  }
  // The reader is built on first use, which lets a test change files or set the clock beforehand.
  // Its clock captures this object, so a Machine must stay where it was created.
  SystemReader& reader() {
    if (!m_reader) m_reader = std::make_unique<SystemReader>(files, [this] { return now; });
    return *m_reader;
  }
  SystemSnapshot read(double at, bool full = false, const QSet<Reading>& wanted = {}) {
    // The time is set before reader() is called, so a reader built by this very call already sees
    // it.
    now = at;
    return reader().read(full, wanted);
  }
  void counters(quint64 rx, quint64 tx) {
    files.set("/sys/class/net/wlan0/statistics/rx_bytes", QByteArray::number(rx));
    files.set("/sys/class/net/wlan0/statistics/tx_bytes", QByteArray::number(tx));
  }
  // Takes sector counts, which the tests turn into bytes at 512 each. The loop device carries
  // large counts of its own, so adding it in would show at once.
  void disk(quint64 sectorsRead, quint64 sectorsWritten) {
    files.set("/proc/diskstats", QByteArray(" 259 0 nvme0n1 1 0 ") + QByteArray::number(sectorsRead) +
                                     " 0 1 0 " + QByteArray::number(sectorsWritten) + " 0 0 0 0 0 0 0 0 0 0\n" +
                                     " 7 0 loop0 1 0 999999 0 1 0 999999 0 0 0 0\n");
  }
  // /proc/stat from (busy, idle) ticks per processor; busy is user time.
  void stat(const QList<std::pair<int, int>>& cpus, int first = 0) {
    // The summary line is all zeros, so correct totals can only come from the lines of the single
    // processors. `first` shifts their numbers, to imitate a different set of processors.
    QByteArray text = "cpu  0 0 0 0 0 0 0 0 0 0\n";
    for (int i = 0; i < cpus.size(); ++i)
      text += "cpu" + QByteArray::number(first + i) + ' ' + QByteArray::number(cpus[i].first) + " 0 0 " +
              QByteArray::number(cpus[i].second) + " 0 0 0 0 0 0\n";
    files.set("/proc/stat", text + "intr 0\n");
  }

  FakeSystemFiles files;
  double now = 0;

 private:
  // Declared after the files and the clock it uses, so it is destroyed before them.
  std::unique_ptr<SystemReader> m_reader;
};

}  // namespace

TEST(SystemReader, FirstCallReadsEverythingButHasNoRatesYet) {
  Machine m("laptop");
  const SystemSnapshot s = m.read(0);
  // Load needs the difference between two reads, so after one read there are no cores to list and
  // the rates are 0.
  EXPECT_TRUE(s.cores.isEmpty());
  EXPECT_EQ(s.cpu, 0);
  EXPECT_EQ(s.down, 0);
  EXPECT_EQ(s.diskRead, 0);
  EXPECT_EQ(s.efficiencyCores, 4);
  EXPECT_EQ(s.load, (QList<double>{1.84, 1.20, 0.95}));
  EXPECT_EQ(s.diskTotal, 500e9);
  EXPECT_EQ(s.diskFree, 120e9);
  // Only the interface with a device behind it counts.
  EXPECT_EQ(s.downTotal, 5e9);
  EXPECT_EQ(s.upTotal, 7e8);
  EXPECT_EQ(s.interface, "wlan0");
  EXPECT_EQ(s.address, "192.168.1.23");
  EXPECT_TRUE(s.heat.cpu);
  EXPECT_FALSE(s.heat.ssd);  // not a full read
  ASSERT_TRUE(s.battery);
  EXPECT_EQ(s.fans.size(), 2);

  const MemoryUse& mem = s.memory;
  EXPECT_EQ(mem.total, 16000000 * KiB);
  EXPECT_EQ(mem.wired, (200000 + 20000 + 80000) * KiB);
  EXPECT_EQ(mem.compressed, 100000 * KiB + 104857600);  // zswap and zram
  // Application memory is what remains, so application, wired and compressed together make
  // 16000000 - 9000000 = 7000000 KiB. The compressed part is 100000 KiB plus 102400 KiB.
  EXPECT_EQ(mem.app, mem.total - 9000000 * KiB - mem.wired - mem.compressed);
  EXPECT_EQ(mem.cached, (6000000 + 300000) * KiB);
  EXPECT_EQ(mem.swap, 1000000 * KiB);
  EXPECT_EQ(mem.pressure, 1);
}

// All the sources are changed at once after the first read, so a value refreshed too early shows
// up as a difference.
TEST(SystemReader, CheapCallsReadOnlyProcessorMemoryAndLoad) {
  Machine m("laptop");
  const SystemSnapshot first = m.read(0);
  m.counters(6e9, 8e8);
  m.disk(5000000, 3000000);
  m.files.set("/proc/loadavg", "3.00 2.00 1.00 1/1 1\n");
  m.files.set("/sys/class/hwmon/hwmon1/temp2_input", "90000\n");
  m.files.set("/sys/class/power_supply/BAT0/capacity", "10\n");
  m.files.set("/sys/class/hwmon/hwmon3/fan1_input", "4000\n");
  m.files.addresses = {};

  // Nothing is asked for and the slow group is not due, so network, disk, heat, battery and fans
  // must still hold the first read's values.
  SystemSnapshot s = m.read(1);
  EXPECT_EQ(s.load[0], 3.0);
  EXPECT_EQ(s.cores.size(), 8);
  EXPECT_EQ(s.downTotal, first.downTotal);
  EXPECT_EQ(s.down, 0);
  EXPECT_EQ(s.diskRead, 0);
  EXPECT_EQ(s.heat, first.heat);
  EXPECT_EQ(s.battery, first.battery);
  EXPECT_EQ(s.fans, first.fans);

  // Shown readings refresh on every call; the address only with the slow group.
  s = m.read(2, false, {Reading::network, Reading::fans});
  // The read at 1 s took no network sample, so the billion bytes are spread over the full 2 s.
  // Dividing by the time since the last call would double the rate.
  EXPECT_EQ(s.down, 1e9 / 2);
  EXPECT_EQ(s.up, 1e8 / 2);
  EXPECT_EQ(s.downTotal, 6e9);
  // The address list is already empty, but it is read with the slow group and not with the traffic
  // counters.
  EXPECT_EQ(s.address, "192.168.1.23");
  EXPECT_EQ(s.fans[0].rpm, 4000);
  EXPECT_EQ(s.heat, first.heat);

  s = m.read(9.4, false, {Reading::network});
  EXPECT_EQ(s.address, "192.168.1.23");
  EXPECT_EQ(s.down, 0);  // no change over 7.4 s
  // The slow group, not yet due at 9.4 s, is due at 10 s and brings in the changes that have been
  // waiting: no address, a battery at 10% and the new temperatures.
  s = m.read(10, false, {});
  EXPECT_EQ(s.interface, "");
  EXPECT_EQ(s.address, "");
  EXPECT_EQ(s.battery->fraction, 0.1);
  EXPECT_NE(s.heat, first.heat);
}

TEST(SystemReader, TemperaturesWantedRefreshEveryThreeAndAHalfSeconds) {
  Machine m("laptop");
  m.read(0);
  m.files.set("/sys/class/hwmon/hwmon1/temp1_input", "80000\n");
  // At 3 s the old value is returned although temperatures were asked for. That call must not
  // restart the interval, or the read at 3.6 s would also come too early.
  const double before = *m.read(3, false, {Reading::temp}).heat.cpu;
  const double after = *m.read(3.6, false, {Reading::temp}).heat.cpu;
  EXPECT_GT(after, before);
}

// Counters fall when a device is reset. They are unsigned, so a plain subtraction would wrap round
// to an enormous rate.
TEST(SystemReader, FallingCountersGiveZero) {
  Machine m("laptop");
  m.disk(5000000, 3000000);
  m.read(0);
  m.counters(1000, 1000);
  m.disk(10, 10);
  const SystemSnapshot s = m.read(10);
  EXPECT_EQ(s.down, 0);
  EXPECT_EQ(s.up, 0);
  EXPECT_EQ(s.diskRead, 0);
  EXPECT_EQ(s.diskWrite, 0);
}

TEST(SystemReader, AFailedDiskReadLeavesThePreviousCounters) {
  // The rate needs both the counters and the list of block devices, so failing to read either one
  // must leave the baseline untouched.
  for (const char* failing : {"/proc/diskstats", "/sys/block"}) {
    Machine m("laptop");
    m.disk(5000000, 3000000);
    m.read(0);
    m.files.failing.insert(failing);
    EXPECT_EQ(m.read(10).diskRead, 0);
    m.files.failing.clear();
    m.disk(5000000 + 2000, 3000000 + 400);
    const SystemSnapshot s = m.read(20);
    // The rate covers the 20 s since the last good read, not everything
    // since the machine started.
    EXPECT_EQ(s.diskRead, 2000 * 512 / 20.0) << failing;
    EXPECT_EQ(s.diskWrite, 400 * 512 / 20.0) << failing;
  }
}

TEST(SystemReader, ProcessorLoadPerCoreAndInTotal) {
  Machine m("vm");
  m.stat({{100, 900}, {100, 900}, {100, 900}});
  m.read(0);
  // cpu0 idles, cpu1 runs flat out, cpu2 did not advance.
  m.stat({{100, 1000}, {200, 900}, {100, 900}});
  SystemSnapshot s = m.read(1);
  EXPECT_EQ(s.cores, (QList<double>{0, 1, 0}));
  // cpu0 and cpu1 together have 100 busy ticks out of 200. Counting cpu2 as an idle core would
  // give a third.
  EXPECT_DOUBLE_EQ(s.cpu, 0.5);  // the still one is out of the totals
  EXPECT_DOUBLE_EQ(s.cpuUser, 0.5);
  EXPECT_EQ(s.cpuSystem, 0);

  // Nothing advanced: the totals stay.
  s = m.read(2);
  EXPECT_EQ(s.cores, (QList<double>{0, 0, 0}));
  EXPECT_DOUBLE_EQ(s.cpu, 0.5);

  // A changed processor count changes nothing for that call.
  m.stat({{300, 1000}, {300, 1000}});
  s = m.read(3);
  EXPECT_EQ(s.cores, (QList<double>{0, 0, 0}));
  EXPECT_DOUBLE_EQ(s.cpu, 0.5);
  // Nor does a different set of processors of the same count.
  m.stat({{300, 1000}, {300, 1000}}, 4);
  EXPECT_EQ(m.read(4).cores, (QList<double>{0, 0, 0}));
  m.stat({{400, 1000}, {300, 1100}}, 4);
  // The call that noticed the change still stored the new ticks, so this one can compare: cpu4
  // gained 100 busy ticks and cpu5 gained 100 idle ones.
  EXPECT_EQ(m.read(5).cores, (QList<double>{1, 0}));
}

TEST(SystemReader, SystemTimeIsItsOwnShare) {
  Machine m("vm");
  m.files.set("/proc/stat", "cpu0 0 0 0 0 0 0 0 0\n");
  m.read(0);
  // user 10, nice 10, system 10, idle 50, iowait 10, irq 5, softirq 5, steal 0
  m.files.set("/proc/stat", "cpu0 10 10 10 50 10 5 5 0 0 0\n");
  // Of the 100 new ticks 40 are busy. Waiting for the disk counts as idle, nice time belongs to
  // the user share, and both kinds of interrupt time belong to the system share: 10 + 5 + 5.
  const SystemSnapshot s = m.read(1);
  EXPECT_DOUBLE_EQ(s.cpu, 40.0 / 100);
  EXPECT_DOUBLE_EQ(s.cpuSystem, 20.0 / 100);
  EXPECT_DOUBLE_EQ(s.cpuUser, 20.0 / 100);
}

TEST(SystemReader, EfficiencyCoresLead) {
  {
    // Hybrid Intel: cpu_atom names them.
    Machine m("laptop");
    m.read(0);
    m.stat({{0, 10}, {0, 10}, {0, 10}, {0, 10}, {5, 5}, {5, 5}, {5, 5}, {5, 5}});
    // Sets the baseline. Load is a ratio of ticks, so it does not matter that no time has passed
    // on the clock.
    m.read(0);
    m.stat({{0, 20}, {0, 20}, {0, 20}, {0, 20}, {15, 5}, {15, 5}, {15, 5}, {15, 5}});
    const SystemSnapshot s = m.read(1);
    EXPECT_EQ(s.efficiencyCores, 4);
    // The busy processors are the last four in /proc/stat, yet they come first here, because
    // efficiency cores are moved to the front. coreAverage relies on that order to tell the two
    // kinds apart.
    EXPECT_EQ(s.cores, (QList<double>{1, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(s.coreAverage(true), 1);
    EXPECT_EQ(s.coreAverage(false), 0);
  }
  {
    // Elsewhere the cores of the lowest capacity.
    Machine m("vm");
    // Processors 2 and 3 get the lower capacity, so their loads of 1 and 0.5 have to move ahead of
    // the two idle ones. The files are in place before the first read, which lets the reader see
    // them from the start.
    for (int i = 0; i < 4; ++i)
      m.files.set(QString("/sys/devices/system/cpu/cpu%1/cpu_capacity").arg(i), i >= 2 ? "446\n" : "1024\n");
    m.stat({{0, 10}, {0, 10}, {0, 10}, {0, 10}});
    m.read(0);
    m.stat({{0, 20}, {0, 20}, {10, 10}, {5, 15}});
    const SystemSnapshot s = m.read(1);
    EXPECT_EQ(s.efficiencyCores, 2);
    EXPECT_EQ(s.cores, (QList<double>{1, 0.5, 0, 0}));
  }
  {
    // Equal capacities, or cpu_atom without cpu_core: no efficiency cores.
    Machine m("vm");
    for (int i = 0; i < 2; ++i) m.files.set(QString("/sys/devices/system/cpu/cpu%1/cpu_capacity").arg(i), "1024\n");
    m.files.set("/sys/devices/cpu_atom/cpus", "0-1\n");
    EXPECT_EQ(m.read(0).efficiencyCores, 0);
  }
}

// The "some" figure is 12 in both steps, so the rise from level 2 to level 4 comes from "full"
// going from 1 to 6.
TEST(SystemReader, MemoryPressureAndMissingFiles) {
  Machine m("vm");
  EXPECT_EQ(m.read(0).memory.compressed, 0);  // no zswap line, no zram
  m.files.set("/proc/pressure/memory", "some avg10=12.00 avg60=0 avg300=0 total=0\nfull avg10=1.00 avg60=0 avg300=0 total=0\n");
  EXPECT_EQ(m.read(1).memory.pressure, 2);
  m.files.set("/proc/pressure/memory", "some avg10=12.00 avg60=0 avg300=0 total=0\nfull avg10=6.00 avg60=0 avg300=0 total=0\n");
  EXPECT_EQ(m.read(2).memory.pressure, 4);
  m.files.remove("/proc/pressure");
  m.files.remove("/proc/meminfo");
  m.files.remove("/proc/loadavg");
  const SystemSnapshot s = m.read(3);
  // Without its files the memory goes back to the default instead of keeping the last figures, and
  // the load is still three entries long, so callers can index it.
  EXPECT_EQ(s.memory, MemoryUse{});
  EXPECT_EQ(s.load, (QList<double>{0, 0, 0}));
}

// Without a device link no interface counts as physical, and the reader falls back on those that
// are up. The lowest bit of the flags says so: it is set in 0x1091 and clear in 0x1002.
TEST(SystemReader, NetworkWithoutPhysicalInterfacesCountsEveryUpOne) {
  Machine m("vm");
  m.files.remove("/sys/class/net/eth0/device");
  m.files.set("/sys/class/net/tun0/flags", "0x1091\n");
  m.files.set("/sys/class/net/tun0/statistics/rx_bytes", "1000\n");
  m.files.set("/sys/class/net/tun0/statistics/tx_bytes", "10\n");
  m.files.set("/sys/class/net/veth1/flags", "0x1002\n");  // down
  m.files.set("/sys/class/net/veth1/statistics/rx_bytes", "77777\n");
  m.files.set("/sys/class/net/veth1/statistics/tx_bytes", "77777\n");
  m.files.addresses = {{"lo", "127.0.0.1", true}, {"veth1", "10.0.0.2", false}, {"eth0", "10.0.2.15", true}};
  const SystemSnapshot s = m.read(0);
  EXPECT_EQ(s.downTotal, 100000 + 1000);
  EXPECT_EQ(s.upTotal, 20000 + 10);
  // Loopback and the interface that is down come earlier in the list and are both passed over.
  EXPECT_EQ(s.interface, "eth0");
  EXPECT_EQ(s.address, "10.0.2.15");
}

TEST(SystemReader, GraphicsFromAmdgpu) {
  Machine m("vm");
  EXPECT_FALSE(m.read(0).gpu);
  m.files.set("/sys/class/drm/card1/device/gpu_busy_percent", "37\n");
  m.files.set("/sys/class/drm/card1/device/mem_info_vram_used", "268435456\n");
  m.files.set("/sys/class/drm/card1-DP-1/status", "connected\n");
  EXPECT_FALSE(m.read(1).gpu);  // not due, not wanted
  SystemSnapshot s = m.read(2, false, {Reading::gpu});
  EXPECT_DOUBLE_EQ(*s.gpu, 0.37);
  EXPECT_EQ(s.gpuMemory, 268435456.0);
  m.files.remove("/sys/class/drm/card1/device/mem_info_vram_used");
  m.files.set("/sys/class/drm/card1/device/gpu_busy_percent", "250\n");
  s = m.read(3, true);
  // A reading of 250% is held to 1. The memory figure disappears with its file instead of keeping
  // the value from the read before.
  EXPECT_EQ(s.gpu, 1.0);
  EXPECT_FALSE(s.gpuMemory);
  // A sleeping card is idle, and is not woken to be asked.
  m.files.set("/sys/class/drm/card1/device/power/runtime_status", "suspended\n");
  // The busy file still says 250, so a result of 0 shows that the power state is checked first.
  EXPECT_EQ(m.read(4, true).gpu, 0.0);
  m.files.remove("/sys/class/drm");
  EXPECT_EQ(m.read(5, true).gpu, 0.0);  // keeps its last value
}

// The volume is asked for again after about a minute on full reads and about five minutes
// otherwise. Both are measured from the last query, not from the last call.
TEST(SystemReader, DiskSpaceCadence) {
  Machine m("vm");
  m.read(0, true);
  m.files.disk = platform::VolumeSpace{500e9, 100e9};
  EXPECT_EQ(m.read(59, true).diskFree, 120e9);
  EXPECT_EQ(m.read(61, true).diskFree, 100e9);
  m.files.disk = platform::VolumeSpace{500e9, 90e9};
  EXPECT_EQ(m.read(300, false).diskFree, 100e9);
  // The last query was at 61 s, so 239 s had passed at the check before and 301 s have passed now.
  EXPECT_EQ(m.read(362, false).diskFree, 90e9);
  m.files.disk.reset();
  EXPECT_EQ(m.read(1000, true).diskFree, 90e9);  // a failed query keeps both
}

TEST(SystemReader, PowerAndClocksOnEveryFullRead) {
  Machine m("laptop");
  SystemSnapshot s = m.read(0, true);
  EXPECT_FALSE(s.power);  // the energy counter needs two reads
  EXPECT_EQ(s.clocks.gpu, 0.3);
  EXPECT_EQ(s.clocks.gpuTop, 1.3);
  EXPECT_FALSE(s.clocks.cpu);
  EXPECT_TRUE(s.heat.ssd);

  m.files.set("/sys/class/powercap/intel-rapl:1/energy_uj", "64000000\n");
  m.files.set("/sys/devices/system/cpu/cpufreq/policy0/stats/time_in_state", "800000 1000\n2400000 3100\n4600000 500\n");
  m.files.set("/sys/devices/system/cpu/cpufreq/policy4/stats/time_in_state", "800000 4100\n1800000 1000\n3200000 0\n");
  s = m.read(2, true);
  EXPECT_DOUBLE_EQ(*s.power, 12e6 / 1e6 / 2);
  // Each policy gained 100 ticks in one state, at 2.4 and at 0.8 GHz, and the two weigh the same,
  // which gives 1.6 GHz.
  EXPECT_DOUBLE_EQ(*s.clocks.cpu, (2.4 * 100 + 0.8 * 100) / 200);
  m.files.set("/sys/class/drm/card0/gt_act_freq_mhz", "0\n");
  s = m.read(3, false);
  // The power from the read at 2 s remains; computing it anew here would need another look at the
  // counter.
  EXPECT_DOUBLE_EQ(*s.power, 6);  // kept outside full reads
  EXPECT_EQ(s.clocks.gpu, 0.3);
  EXPECT_FALSE(m.read(4, true).clocks.gpu);  // idle
}

// With the energy counter gone, the battery's 10 W drain stands in for the machine's use. While
// charging, the battery's flow says nothing about that use, so there is no power value.
TEST(SystemReader, PowerFallsBackOnTheBatteryWhileItDischarges) {
  Machine m("laptop");
  m.files.remove("/sys/class/powercap");
  EXPECT_EQ(m.read(0, true).power, 10.0);
  m.files.set("/sys/class/power_supply/AC/online", "1\n");
  m.files.set("/sys/class/power_supply/BAT0/status", "Charging\n");
  EXPECT_FALSE(m.read(1, true).power);
}

TEST(SystemReader, Battery) {
  const QString bat = "/sys/class/power_supply/BAT0/";
  {
    Machine m("laptop");
    const BatteryInfo b = *m.read(0).battery;
    EXPECT_EQ(b.fraction, 0.8);
    EXPECT_FALSE(b.plugged);
    EXPECT_FALSE(b.charging);
    EXPECT_EQ(b.minutesLeft, 240);  // 40 Wh at 10 W
    EXPECT_EQ(b.cycles, 321);
    EXPECT_EQ(b.watts, -10.0);
    EXPECT_FALSE(b.adapterWatts);  // unplugged
    // Health is taken straight from the files by a static function, with no reader or earlier read
    // needed.
    EXPECT_EQ(SystemReader::batteryHealth(m.files), "87%");
  }
  {
    // Full on a USB-C charger, not charging.
    Machine m("laptop");
    m.files.set(bat + "status", "Full\n");
    m.files.set(bat + "power_now", "0\n");
    // The only supply online is the USB-C one, so being plugged in cannot depend on the mains
    // adapter alone.
    m.files.set("/sys/class/power_supply/ucsi-source-psy-USBC000:001/online", "1\n");
    const BatteryInfo b = *m.read(0).battery;
    EXPECT_TRUE(b.plugged);
    EXPECT_FALSE(b.charging);
    EXPECT_FALSE(b.minutesLeft);
    EXPECT_EQ(b.adapterWatts, 65);
    EXPECT_EQ(b.watts, 0.0);
  }
  {
    // Charging with the kernel's own estimate, charge and current units.
    Machine m("laptop");
    // Removing the energy files forces the reader onto the charge and current ones. Health is then
    // 4000000 / 5000000 = 80%, and 1800 seconds to full become 30 minutes.
    for (const char* f : {"energy_now", "energy_full", "energy_full_design", "power_now", "cycle_count"})
      m.files.remove(bat + f);
    m.files.set(bat + "status", "Charging\n");
    m.files.set(bat + "time_to_full_now", "1800\n");
    m.files.set(bat + "charge_full", "4000000\n");
    m.files.set(bat + "charge_full_design", "5000000\n");
    m.files.set(bat + "current_now", "1500000\n");
    m.files.set("/sys/class/power_supply/AC/online", "1\n");
    const BatteryInfo b = *m.read(0).battery;
    EXPECT_TRUE(b.plugged);
    EXPECT_TRUE(b.charging);
    EXPECT_EQ(b.minutesLeft, 30);
    EXPECT_FALSE(b.cycles);
    // 15.4 V × 1.5 A = 23.1 W, positive because the battery is being charged.
    EXPECT_DOUBLE_EQ(*b.watts, 15.4 * 1.5);  // voltage × current
    EXPECT_FALSE(b.adapterWatts);  // the mains adapter reports no rating
    EXPECT_EQ(SystemReader::batteryHealth(m.files), "80%");
  }
  {
    // Only a mouse's battery: no battery.
    Machine m("laptop");
    m.files.remove("/sys/class/power_supply/BAT0");
    EXPECT_FALSE(m.read(0).battery);
    EXPECT_FALSE(SystemReader::batteryHealth(m.files));
  }
  {
    Machine m("vm");
    EXPECT_FALSE(m.read(0).battery);
  }
}

TEST(SystemReader, AVirtualMachineReportsWhatItHasAndNothingElse) {
  // Through the real backend, on the fixture tree.
  platform::LinuxSystemFiles files(test::fixturePath("system/vm"));
  double now = 0;
  SystemReader reader(files, [&] { return now; });
  // The first read only sets the baselines. After a second one 2 s later, a missing power or clock
  // value means that the machine has no such source, not that it was asked too soon.
  reader.read(true, {});
  now = 2;
  const SystemSnapshot s = reader.read(true, {});
  EXPECT_EQ(s.cores.size(), 2);
  EXPECT_EQ(s.downTotal, 100000);
  EXPECT_GT(s.diskTotal, 0);
  EXPECT_EQ(s.memory.total, 16000000 * KiB);
  EXPECT_EQ(s.interface, "");  // no addresses under a fixture root
  EXPECT_FALSE(s.gpu);
  EXPECT_FALSE(s.battery);
  EXPECT_EQ(s.heat, Heat{});
  EXPECT_TRUE(s.fans.isEmpty());
  EXPECT_FALSE(s.power);
  EXPECT_EQ(s.clocks, Clocks{});
  EXPECT_EQ(s.efficiencyCores, 0);
  EXPECT_EQ(reader.processes().size(), 1);
}

// ---- process list

namespace {
// The result points into the list passed in, so it is valid only while that list lives. A
// temporary list is fine when the pointer is used within the same expression.
const ProcessUse* row(const QList<ProcessUse>& rows, const QString& path) {
  for (const ProcessUse& r : rows)
    if (r.path == path) return &r;
  return nullptr;
}
// Writes a process's stat line with user and system time in their usual places after the name. The
// name may itself hold a space or a closing bracket, as "odd) name" does, so a reader has to look
// for the last bracket.
void setTimes(FakeSystemFiles& f, int pid, const QByteArray& name, int utime, int stime) {
  f.set(QString("/proc/%1/stat").arg(pid), QByteArray::number(pid) + " (" + name + ") S 1 1 1 0 -1 0 0 0 0 0 " +
                                               QByteArray::number(utime) + ' ' + QByteArray::number(stime) +
                                               " 0 0 20 0 1 0 5\n");
}
}  // namespace

TEST(ProcessList, OneRowPerExecutable) {
  Machine m("laptop");
  const QList<ProcessUse> rows = m.reader().processes();
  ASSERT_EQ(rows.size(), 5) << "systemd, kthreadd, editor, odd, agent and nothing for /proc/self";
  const ProcessUse* editor = row(rows, "/opt/My Editor/editor");
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->name, "editor");
  // Two processes share this executable, and their memory is added up after 10000 and 2000 pages
  // are taken off: 30000 pages of 4096 bytes.
  EXPECT_EQ(editor->memory, ((30000 - 10000) + (12000 - 2000)) * 4096.0);
  EXPECT_EQ(editor->cpu, 0);  // the first read has nothing to compare with
  const ProcessUse* odd = row(rows, "/usr/bin/odd");  // no executable link: argv[0]
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->name, "odd");
  ASSERT_TRUE(row(rows, "kthreadd"));
  EXPECT_EQ(row(rows, "kthreadd")->memory, 0);
  ASSERT_TRUE(row(rows, "agent"));  // no link, no arguments: the name
  EXPECT_EQ(row(rows, "agent")->name, "agent");
}

TEST(ProcessList, SharesFromTheSecondReadAtLeastAThirdOfASecondLater) {
  Machine m("laptop");
  m.now = 10;
  m.reader().processes();
  setTimes(m.files, 1200, "editor", 500, 100);  // +100 ticks
  m.now = 10.2;
  QList<ProcessUse> rows = m.reader().processes();
  EXPECT_EQ(row(rows, "/opt/My Editor/editor")->cpu, 0);  // too soon, but the new baseline

  setTimes(m.files, 1200, "editor", 700, 100);  // +200 ticks = 2 s
  setTimes(m.files, 1201, "editor", 150, 50);   // +50 ticks = 0.5 s
  setTimes(m.files, 1300, "odd) name", 1, 1);   // a reused identifier counting from less adds nothing
  m.now = 11.2;
  rows = m.reader().processes();
  // 250 ticks at 100 a second are 2.5 s of work, over 1 s and 8 processors: 0.3125. Measured from
  // the very first read it would be 3.5 s over 1.2 s.
  EXPECT_DOUBLE_EQ(row(rows, "/opt/My Editor/editor")->cpu, 2.5 / 1 / 8);
  EXPECT_EQ(row(rows, "/usr/bin/odd")->cpu, 0);

  // Forgotten times start over.
  m.reader().forgetProcessTimes();
  setTimes(m.files, 1200, "editor", 900, 100);
  m.now = 13;
  // The process has used 200 more ticks, but with its earlier times forgotten this read counts as
  // a first one.
  EXPECT_EQ(row(m.reader().processes(), "/opt/My Editor/editor")->cpu, 0);
}

TEST(ProcessList, AnUnlistableProcessTableKeepsTheLastTimes) {
  Machine m("laptop");
  m.now = 0;
  m.reader().processes();
  m.files.failing.insert("/proc");
  m.now = 1;
  EXPECT_TRUE(m.reader().processes().isEmpty());
  m.files.failing.clear();
  setTimes(m.files, 1200, "editor", 500, 100);
  m.now = 2;
  // 100 ticks are 1 s of work over the 2 s since the first read. Had the failed listing replaced
  // the stored times with nothing, the process would look new and its share would be 0.
  EXPECT_DOUBLE_EQ(row(m.reader().processes(), "/opt/My Editor/editor")->cpu, 1.0 / 2 / 8);
}
