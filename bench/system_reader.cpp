// The system reader runs on every sample: a cheap read every few seconds
// while side items show readings, a full one every 2 s while a detailed
// view is open, and the process list every 3.5 s while one is watched.
// Measured on a generated machine (16 processors, 20 sensors, 400
// processes) and on the running one.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "monitor/SystemReader.h"
#include "platform/SystemFiles.h"

using namespace pebra;

namespace {

// Writes one file under root, making its directories first. The path must begin with a slash:
// section(0, -2) drops the last part, so root/proc/stat gives root/proc. A file that cannot be
// opened is simply left out of the tree.
void put(const QString& root, const QString& path, const QByteArray& text) {
  const QString full = root + path;
  QDir().mkpath(full.section('/', 0, -2));
  QFile f(full);
  if (f.open(QIODevice::WriteOnly)) f.write(text);
}

// Makes a symbolic link at path that holds target as given. The target need not exist, and those
// used below are not created in the tree.
void linkTo(const QString& root, const QString& path, const QString& target) {
  const QString full = root + path;
  QDir().mkpath(full.section('/', 0, -2));
  QFile::link(target, full);
}

// A desktop machine: 16 processors in 16 cpufreq policies, 12 processor,
// 3 drive and 2 graphics temperatures and 3 fans, a battery, 400 processes.
QString machine(const QString& root) {
  // The generated files are written once and never change, so each read of this machine parses the
  // same text and finds counters that have not advanced.
  QByteArray stat = "cpu  1 2 3 4 5 6 7 8 0 0\n";
  for (int i = 0; i < 16; ++i) {
    stat += "cpu" + QByteArray::number(i) + " 123456 789 45678 9876543 1234 0 567 0 0 0\n";
    // One policy for each processor, so the reader meets 16 frequency directories rather than one
    // shared by all.
    const QString policy = QString("/sys/devices/system/cpu/cpufreq/policy%1/").arg(i);
    put(root, policy + "affected_cpus", QByteArray::number(i) + "\n");
    put(root, policy + "scaling_cur_freq", "2400000\n");
    put(root, policy + "stats/time_in_state", "800000 12345\n1600000 2345\n2400000 34567\n3600000 456\n4800000 78\n");
    put(root, QString("/sys/devices/system/cpu/cpu%1/online").arg(i), "1\n");
  }
  // The interrupt line carries 400 numbers, about 1,600 bytes, to give the file the bulk such a
  // line has on a real machine.
  stat += "intr " + QByteArray("123 ").repeated(400) + "\nctxt 1\nbtime 1\nprocesses 1\nprocs_running 1\n";
  put(root, "/proc/stat", stat);
  put(root, "/proc/meminfo",
      "MemTotal: 32000000 kB\nMemFree: 2000000 kB\nMemAvailable: 20000000 kB\nBuffers: 300000 kB\n"
      "Cached: 9000000 kB\nSwapCached: 0 kB\nActive: 1 kB\nInactive: 1 kB\nSwapTotal: 8000000 kB\n"
      "SwapFree: 8000000 kB\nZswap: 0 kB\nZswapped: 0 kB\nDirty: 1 kB\nSlab: 1 kB\nSReclaimable: 1 kB\n"
      "SUnreclaim: 200000 kB\nKernelStack: 20000 kB\nPageTables: 80000 kB\nCommitLimit: 1 kB\n");
  put(root, "/proc/pressure/memory", "some avg10=0.00 avg60=0.00 avg300=0.00 total=0\nfull avg10=0.00 avg60=0.00 avg300=0.00 total=0\n");
  put(root, "/proc/loadavg", "1.00 1.00 1.00 1/800 4000\n");
  put(root, "/proc/diskstats",
      " 259 0 nvme0n1 40000 1000 2000000 9000 30000 2000 1000000 15000 0 20000 24000 0 0 0 0 500 300\n"
      " 259 1 nvme0n1p1 300 0 12000 50 2 0 8 1 0 40 51 0 0 0 0 0 0\n"
      " 8 0 sda 40000 1000 2000000 9000 30000 2000 1000000 15000 0 20000 24000 0 0 0 0 500 300\n");
  // Only the two whole drives get a device link. The partition nvme0n1p1 and loop0 have none, nor
  // does the lo interface below, while enp3s0 does.
  for (const char* disk : {"nvme0n1", "sda"}) linkTo(root, QString("/sys/block/%1/device").arg(disk), "../../x");
  put(root, "/sys/block/loop0/size", "0\n");
  linkTo(root, "/sys/class/net/enp3s0/device", "../../x");
  put(root, "/sys/class/net/enp3s0/flags", "0x1003\n");
  put(root, "/sys/class/net/enp3s0/statistics/rx_bytes", "123456789\n");
  put(root, "/sys/class/net/enp3s0/statistics/tx_bytes", "12345678\n");
  put(root, "/sys/class/net/lo/flags", "0x9\n");
  const QString bat = "/sys/class/power_supply/BAT0/";
  put(root, bat + "type", "Battery\n");
  put(root, bat + "capacity", "80\n");
  put(root, bat + "status", "Discharging\n");
  // Agrees with the capacity above: 40 of 50 million is 80 percent, and at the power given below
  // it would last 4 hours.
  put(root, bat + "energy_now", "40000000\n");
  put(root, bat + "energy_full", "50000000\n");
  put(root, bat + "power_now", "10000000\n");
  put(root, "/sys/class/power_supply/AC/type", "Mains\n");
  put(root, "/sys/class/power_supply/AC/online", "0\n");
  // Builds one sensor chip. Inputs are numbered from 1 as in sysfs, and temperatures are in
  // thousandths of a degree, so 45000 is 45 °C.
  const auto hwmon = [&](int n, const QByteArray& name, int temps, int fans) {
    const QString base = QString("/sys/class/hwmon/hwmon%1/").arg(n);
    put(root, base + "name", name + "\n");
    for (int i = 1; i <= temps; ++i) put(root, base + QString("temp%1_input").arg(i), "45000\n");
    for (int i = 1; i <= fans; ++i) {
      put(root, base + QString("fan%1_input").arg(i), "1200\n");
      put(root, base + QString("fan%1_max").arg(i), "3000\n");
    }
  };
  // 12 + 3 + 2 temperatures and 3 fans make the 20 sensors.
  hwmon(0, "coretemp", 12, 0);
  hwmon(1, "nvme", 3, 0);
  hwmon(2, "amdgpu", 2, 0);
  hwmon(3, "nct6775", 0, 3);
  put(root, "/sys/class/drm/card0/device/gpu_busy_percent", "12\n");
  put(root, "/sys/class/drm/card0/device/mem_info_vram_used", "123456789\n");
  // The asterisk marks the level in use, here 1200 MHz.
  put(root, "/sys/class/drm/card0/device/pp_dpm_sclk", "0: 500Mhz\n1: 1200Mhz *\n2: 2100Mhz\n");
  // Process ids 1000 to 1399. The remainder by 40 gives 40 program names with ten processes each,
  // so there is something to group.
  for (int pid = 1000; pid < 1400; ++pid) {
    const QString base = QString("/proc/%1/").arg(pid);
    // The name in parentheses contains a space, so the fields after it can only be counted from
    // the closing parenthesis.
    put(root, base + "stat",
        QByteArray::number(pid) + " (worker " + QByteArray::number(pid % 40) +
            ") S 1 1 1 0 -1 4194560 41000 900000 120 800 150 80 3000 1200 20 0 1 0 5 170000000 3000 "
            "18446744073709551615 1 1 0 0 0 0 0 4096 1260 0 0 0 17 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
    put(root, base + "statm", "42000 3000 2000 300 0 5000 0\n");
    linkTo(root, base + "exe", QString("/usr/bin/worker%1").arg(pid % 40));
    // The length is given because the text holds zero bytes, at which a plain string would end: 15
    // + 1 + 6 + 1 = 23.
    put(root, base + "cmdline", QByteArray("/usr/bin/worker\0--flag\0", 23));
  }
  return root;
}

// A reader with its own files and hand-moved clock. The reader is built from files, so files must
// be declared before it, and its clock captures this, so a Bench must stay at one address; the
// globals hold it by pointer for that.
struct Bench {
  explicit Bench(const QString& root) : files(root) {}
  platform::LinuxSystemFiles files;
  double now = 0;
  SystemReader reader{files, [this] { return now; }};
};

std::unique_ptr<QTemporaryDir> g_dir;
std::unique_ptr<Bench> g_fixture;
std::unique_ptr<Bench> g_real;

// Both machines must have been made in main; the pointers are not checked.
Bench& pick(const benchmark::State& state) { return state.range(0) == 0 ? *g_fixture : *g_real; }

// The reader is shared between runs, so the 100 s jump makes the slow group due again and the
// untimed read takes it. The clock then stands still through the loop, so it does not fall due in
// a timed read.
void BM_CheapRead(benchmark::State& state) {
  Bench& b = pick(state);
  b.now += 100;
  b.reader.read(false, {});  // the slow group, then none of it
  b.now += 1;
  for (auto _ : state) benchmark::DoNotOptimize(b.reader.read(false, {}));
}

// The clock moves 2 s before each read, the pace of an open detailed view, so work that depends on
// elapsed time is included in its usual share.
void BM_FullRead(benchmark::State& state) {
  Bench& b = pick(state);
  for (auto _ : state) {
    b.now += 2;
    benchmark::DoNotOptimize(b.reader.read(true, {}));
  }
}

void BM_ProcessList(benchmark::State& state) {
  Bench& b = pick(state);
  for (auto _ : state) {
    b.now += 3.5;
    benchmark::DoNotOptimize(b.reader.processes());
  }
}

}  // namespace

// Argument 0: the generated machine; 1: the running one.
BENCHMARK(BM_CheapRead)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRead)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProcessList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The tree must exist before the reader over it is made. The resets run in the opposite order, so
// the directory is removed last, and while the application object still exists.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  g_dir = std::make_unique<QTemporaryDir>();
  g_fixture = std::make_unique<Bench>(machine(g_dir->path()));
  g_real = std::make_unique<Bench>(QStringLiteral("/"));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  g_real.reset();
  g_fixture.reset();
  g_dir.reset();
  return 0;
}
