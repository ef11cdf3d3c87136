/*
 * Builds one snapshot of the machine's state from /proc and /sys, and separately a list of
 * processes grouped by executable. read() takes the time once, decides which parts are due, lets
 * the helpers write into m_snapshot and returns it; parts that were not due keep their former
 * values. Processor, network and disk rates come from cumulative counters, so each helper stores
 * the last counters and the first call only sets a baseline. processes() keeps a baseline of its
 * own and divides by the processor count, which it takes from the last processor sample when there
 * is one.
 */
#include "monitor/SystemReader.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/PowerSources.h"
#include "platform/SystemFiles.h"

namespace pebra {

namespace kt = kerneltext;

namespace {

// The time since minus infinity is infinite and exceeds every interval below, so the first read()
// refreshes disk space, heat and the slow group even when it is not full.
constexpr double kPast = -std::numeric_limits<double>::infinity();
// Ages in seconds, compared with a strict greater-than. With samples 5 s apart, the slow group
// runs on every second one, as 5 is below 9.5 and 10 is above.
constexpr double kSlowEvery = 9.5;
constexpr double kHeatEvery = 3.5;
constexpr double kSpaceEveryFull = 60;
constexpr double kSpaceEvery = 300;
// /proc/diskstats counts in units of 512 bytes, whatever the sector size of the drive.
constexpr double kSector = 512;

// Per-second rate of a counter; 0 when it went down.
double rate(quint64 now, quint64 before, double seconds) { return now < before ? 0 : double(now - before) / seconds; }

// Negative values are refused, because the cast to an unsigned type would turn -1 into an enormous
// count.
std::optional<quint64> unsignedFile(const platform::SystemFiles& files, const QString& path) {
  const auto bytes = files.read(path, 64);
  const auto v = bytes ? kt::parseInteger(*bytes) : std::nullopt;
  if (!v || *v < 0) return std::nullopt;
  return quint64(*v);
}

// "/usr/bin/foo" gives "foo". Without a slash the index is -1 and the slice starts at 0, so the
// whole text is kept; a path ending in a slash also comes back whole.
QString lastComponent(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  const QString name = path.sliced(slash + 1);
  return name.isEmpty() ? path : name;
}

}  // namespace

SystemReader::Clock SystemReader::steadyClock() {
  return [] {
    // The timer starts at the first call and is shared by every clock returned here. Times
    // therefore begin near 0, and a stored time of 0 could not stand for "long ago".
    static QElapsedTimer t = [] {
      QElapsedTimer e;
      e.start();
      return e;
    }();
    return double(t.nsecsElapsed()) / 1e9;
  };
}

// files must outlive this object, since m_smc holds a reference to it. The zram devices are listed
// here because read() calls memory() before readDiskSpeed(), which refreshes that list.
SystemReader::SystemReader(const platform::SystemFiles& files, Clock clock)
    : m_files(files), m_clock(std::move(clock)), m_smc(files), m_diskSpaceAt(kPast), m_heatAt(kPast),
      m_slowAt(kPast) {
  findEfficiencyCores();
  if (const auto blocks = m_files.list(QStringLiteral("/sys/block")))
    for (const QString& b : *blocks)
      if (b.startsWith(QLatin1String("zram"))) m_zram << b;
}

void SystemReader::findEfficiencyCores() {
  // Hybrid Intel parts name their two kinds of cores.
  if (m_files.exists(QStringLiteral("/sys/devices/cpu_core"))) {
    // If this file is absent or names no cores, the set stays empty and the capacities below are
    // tried.
    if (const auto atom = m_files.read(QStringLiteral("/sys/devices/cpu_atom/cpus"), 4096))
      for (int id : kt::parseCpuList(*atom)) m_efficiency.insert(id);
  }
  // Elsewhere the cores of the lowest capacity, when capacities differ.
  if (m_efficiency.isEmpty()) {
    const QString base = QStringLiteral("/sys/devices/system/cpu/");
    QList<std::pair<int, qint64>> capacities;
    for (const auto& [id, name] : kt::numbered(m_files.list(base).value_or(QStringList()), u"cpu")) {
      const auto bytes = m_files.read(base + name + QStringLiteral("/cpu_capacity"), 64);
      if (const auto c = bytes ? kt::parseInteger(*bytes) : std::nullopt) capacities << std::make_pair(id, *c);
    }
    if (!capacities.isEmpty()) {
      // Capacities of 400, 400, 1024 and 1024 mark the first two cores. When all are equal nothing
      // is marked, and the machine counts as having one kind of core.
      const auto [low, high] = std::minmax_element(capacities.begin(), capacities.end(),
                                                   [](const auto& a, const auto& b) { return a.second < b.second; });
      if (low->second != high->second)
        for (const auto& [id, c] : capacities)
          if (c == low->second) m_efficiency.insert(id);
    }
  }
  m_snapshot.efficiencyCores = int(m_efficiency.size());
}

SystemSnapshot SystemReader::read(bool full, const QSet<Reading>& wanted) {
  const double now = m_clock();
  // A full read counts as a slow one and moves m_slowAt, so it also postpones the next slow pass
  // in the background.
  const bool slow = full || now - m_slowAt > kSlowEvery;
  if (slow) m_slowAt = now;

  readCPU();
  m_snapshot.memory = memory();

  // Stays empty unless the battery is read in this pass. heat() reports a battery temperature only
  // on full reads, and those include the slow part.
  std::optional<double> batteryTemp;
  if (slow) {
    readGPU();
    readNetwork(now, true);
    readDiskSpeed(now);
    const Battery b = battery();
    m_snapshot.battery = b.info;
    batteryTemp = b.temperature;
  } else {
    if (wanted.contains(Reading::gpu)) readGPU();
    // Rates only: the interface name and address stay as the last slow pass left them.
    if (wanted.contains(Reading::network)) readNetwork(now, false);
  }

  // Both intervals use the same stamp: if the last look was 100 s ago, a full read refreshes the
  // space at once, while a background read waits until 300 s have passed.
  if (now - m_diskSpaceAt > (full ? kSpaceEveryFull : kSpaceEvery)) {
    m_diskSpaceAt = now;
    readDiskSpace();
  }

  if (slow || (wanted.contains(Reading::temp) && now - m_heatAt > kHeatEvery)) {
    m_heatAt = now;
    m_snapshot.heat = m_smc.heat(full, batteryTemp);
  }
  if (slow || wanted.contains(Reading::fans)) m_snapshot.fans = m_smc.fans();
  if (full) {
    if (m_smc.hasPowerMeter()) {
      // Called on full reads only, so after a pause the figure is the average since the last full
      // read. The first call gives nothing and clears the value.
      m_snapshot.power = m_smc.power(now);
    } else {
      // Without a whole-machine meter, what the battery delivers.
      const auto& b = m_snapshot.battery;
      // The battery's watts are negative while it discharges: -12.5 is shown as a draw of 12.5.
      // When it charges or is idle there is no figure.
      m_snapshot.power = b && b->watts && *b->watts < 0 ? std::optional<double>(-*b->watts) : std::nullopt;
    }
    // Created at the first full read, so background sampling alone does not set it up.
    if (!m_clocks) m_clocks.emplace(m_files);
    m_snapshot.clocks = m_clocks->read();
  }

  m_snapshot.load = load();
  return m_snapshot;
}

void SystemReader::readCPU() {
  const auto bytes = m_files.read(QStringLiteral("/proc/stat"));
  if (!bytes) return;
  QList<kt::CpuTicks> ticks = kt::parseProcStat(*bytes);
  if (ticks.isEmpty()) return;
  // Efficiency cores go first and each kind keeps its order, so the snapshot's core list opens
  // with them. The comparison below relies on both samples being ordered this way.
  if (!m_efficiency.isEmpty())
    std::stable_partition(ticks.begin(), ticks.end(), [&](const kt::CpuTicks& t) { return m_efficiency.contains(t.id); });

  // Cores are matched by position, so a core that went on or off since the last sample voids the
  // comparison. The old figures then stay for one round while the new list becomes the baseline.
  const bool same = ticks.size() == m_lastCores.size() &&
                    std::equal(ticks.begin(), ticks.end(), m_lastCores.begin(),
                               [](const kt::CpuTicks& a, const kt::CpuTicks& b) { return a.id == b.id; });
  if (same) {
    QList<double> cores;
    cores.reserve(ticks.size());
    double busySum = 0, systemSum = 0, totalSum = 0;
    for (qsizetype i = 0; i < ticks.size(); ++i) {
      const kt::CpuTicks& n = ticks[i];
      const kt::CpuTicks& o = m_lastCores[i];
      const double total = n.total - o.total;
      const double busy = n.busy - o.busy;
      // A core whose counters stood still or ran backwards shows 0 and is kept out of the sums. It
      // still takes its place in the list, so positions keep matching cores.
      if (total <= 0 || busy < 0) {
        cores << 0;
        continue;
      }
      cores << std::min(busy / total, 1.0);
      busySum += busy;
      totalSum += total;
      systemSum += std::max(n.system - o.system, 0.0);
    }
    m_snapshot.cores = cores;
    if (totalSum > 0) {
      // Two cores with 100 ticks each, busy for 50 and 30 and in the system for 20 and 0, give 0.4
      // in all: 0.1 system and 0.3 user.
      m_snapshot.cpu = std::min(busySum / totalSum, 1.0);
      m_snapshot.cpuSystem = std::min(systemSum / totalSum, 1.0);
      m_snapshot.cpuUser = std::max(m_snapshot.cpu - m_snapshot.cpuSystem, 0.0);
    }
  }
  m_lastCores = ticks;
}

MemoryUse SystemReader::memory() const {
  MemoryUse m;
  if (const auto bytes = m_files.read(QStringLiteral("/proc/meminfo"))) {
    const kt::MemInfo i = kt::parseMeminfo(*bytes);
    double zram = 0;
    for (const QString& z : m_zram) {
      const auto stat = m_files.read(QStringLiteral("/sys/block/") + z + QStringLiteral("/mm_stat"), 512);
      // zram keeps its compressed pages in memory, so what it occupies is added to the zswap pool
      // below.
      if (const auto used = stat ? kt::field(*stat, 2) : std::nullopt) zram += double(*used);
    }
    // Older kernels do not report available memory; free, buffers and cached together stand in for
    // it.
    const double available =
        i.available ? *i.available : i.free.value_or(0) + i.buffers.value_or(0) + i.cached.value_or(0);
    m.total = i.total.value_or(0);
    m.wired = i.sUnreclaim.value_or(0) + i.kernelStack.value_or(0) + i.pageTables.value_or(0);
    m.compressed = i.zswap.value_or(0) + zram;
    // What the other classes leave over: 16 GB in total with 6 available, 1 wired and 1 compressed
    // gives 8. The classes can overlap, hence the floor at 0.
    m.app = std::max(m.total - available - m.wired - m.compressed, 0.0);
    m.cached = i.cached.value_or(0) + i.buffers.value_or(0);
    m.swap = std::max(i.swapTotal.value_or(0) - i.swapFree.value_or(0), 0.0);
  }
  if (const auto psi = m_files.read(QStringLiteral("/proc/pressure/memory"), 4096))
    m.pressure = kt::pressureLevel(kt::parsePressure(*psi));
  return m;
}

// The first card that has a load file and either sleeps or answers decides the result; later ones
// are not asked. Without such a card the snapshot keeps its values.
void SystemReader::readGPU() {
  const QString drm = QStringLiteral("/sys/class/drm/");
  for (const auto& [n, card] : kt::numbered(m_files.list(drm).value_or(QStringList()), u"card")) {
    const QString device = drm + card + QStringLiteral("/device/");
    if (!m_files.exists(device + QStringLiteral("gpu_busy_percent"))) continue;
    // A sleeping card does no work; asking it would wake it.
    if (platform::runtimeSuspended(m_files, device)) {
      m_snapshot.gpu = 0;
      return;
    }
    const auto busy = unsignedFile(m_files, device + QStringLiteral("gpu_busy_percent"));
    if (!busy) continue;
    m_snapshot.gpu = std::min(double(*busy) / 100, 1.0);
    const auto vram = unsignedFile(m_files, device + QStringLiteral("mem_info_vram_used"));
    m_snapshot.gpuMemory = vram ? std::optional<double>(double(*vram)) : std::nullopt;
    return;
  }
}

void SystemReader::readNetwork(double now, bool address) {
  const QString net = QStringLiteral("/sys/class/net/");
  const auto names = m_files.list(net);
  if (!names) return;
  // Interfaces on real hardware; without any, every interface that is up
  // except the loopback.
  QStringList counted;
  // Bridges, tunnels and the like have no device link. Leaving them out avoids counting traffic
  // twice, once in the tunnel and once on the card that carries it.
  for (const QString& n : *names)
    if (m_files.exists(net + n + QStringLiteral("/device"))) counted << n;
  if (counted.isEmpty()) {
    for (const QString& n : *names) {
      const QByteArray flags = m_files.read(net + n + QStringLiteral("/flags"), 64).value_or(QByteArray()).trimmed();
      bool ok = false;
      const uint f = (flags.startsWith("0x") ? flags.sliced(2) : flags).toUInt(&ok, 16);
      constexpr uint kUp = 0x1, kLoopback = 0x8;
      // Flags of 0x1003 have the up bit but not the loopback bit, so the interface counts; 0x9 has
      // both and is left out.
      if (ok && (f & kUp) && !(f & kLoopback)) counted << n;
    }
  }
  counted.sort();
  quint64 down = 0, up = 0;
  for (const QString& n : std::as_const(counted)) {
    const QString stats = net + n + QStringLiteral("/statistics/");
    down += unsignedFile(m_files, stats + QStringLiteral("rx_bytes")).value_or(0);
    up += unsignedFile(m_files, stats + QStringLiteral("tx_bytes")).value_or(0);
  }
  if (m_lastNet && now - m_lastNet->at > 0) {
    // Growth from 5,000,000 to 7,000,000 bytes in 4 s is 500,000 bytes per second. If an interface
    // disappears and the sum falls, rate() gives 0.
    m_snapshot.down = rate(down, m_lastNet->a, now - m_lastNet->at);
    m_snapshot.up = rate(up, m_lastNet->b, now - m_lastNet->at);
  }
  m_lastNet = Counters{down, up, now};
  m_snapshot.downTotal = double(down);
  m_snapshot.upTotal = double(up);
  if (!address) return;
  // Cleared before the search, so a lost connection does not leave the old address on show. The
  // first address that is up and on a counted interface wins.
  m_snapshot.interface.clear();
  m_snapshot.address.clear();
  for (const platform::InterfaceAddress& a : m_files.ipv4Addresses()) {
    if (!a.up || !counted.contains(a.name)) continue;
    m_snapshot.interface = a.name;
    m_snapshot.address = a.address;
    break;
  }
}

void SystemReader::readDiskSpeed(double now) {
  // A listing or counter file that cannot be read leaves the previous
  // counters in place, so the next good read gives a true rate.
  const auto blocks = m_files.list(QStringLiteral("/sys/block"));
  if (!blocks) return;
  QSet<QByteArray> disks;
  // Rebuilt at each pass. memory() has already run in this read(), so a new zram device counts
  // from the next one.
  m_zram.clear();
  for (const QString& b : *blocks) {
    if (b.startsWith(QLatin1String("zram"))) m_zram << b;
    // Loop, dm and md devices sit on top of other storage, whose own counters already include the
    // same transfers; zram is memory, not a disk.
    if (b.startsWith(QLatin1String("loop")) || b.startsWith(QLatin1String("zram")) ||
        b.startsWith(QLatin1String("dm-")) || b.startsWith(QLatin1String("md")))
      continue;
    if (m_files.exists(QStringLiteral("/sys/block/") + b + QStringLiteral("/device"))) disks.insert(b.toUtf8());
  }
  const auto stats = m_files.read(QStringLiteral("/proc/diskstats"));
  if (!stats) return;
  quint64 read = 0, written = 0;
  for (const kt::DiskCounters& d : kt::parseDiskstats(*stats)) {
    // /proc/diskstats also lists partitions. They are not entries of /sys/block, so sda1 is
    // skipped here and its traffic counts once, under sda.
    if (!disks.contains(d.name)) continue;
    read += d.sectorsRead * quint64(kSector);
    written += d.sectorsWritten * quint64(kSector);
  }
  if (m_lastDisk && now - m_lastDisk->at > 0) {
    m_snapshot.diskRead = rate(read, m_lastDisk->a, now - m_lastDisk->at);
    m_snapshot.diskWrite = rate(written, m_lastDisk->b, now - m_lastDisk->at);
  }
  m_lastDisk = Counters{read, written, now};
}

// read() has already moved the time stamp, so after a failure the old figures stay until the next
// interval.
void SystemReader::readDiskSpace() {
  if (const auto v = m_files.volume(QStringLiteral("/"))) {
    m_snapshot.diskTotal = v->total;
    m_snapshot.diskFree = v->available;
  }
}

SystemReader::Battery SystemReader::battery() const {
  const QList<QVariantMap> sources =
      platform::UPowerSources::readSysfs(m_files, QStringLiteral("/sys/class/power_supply"));
  for (const QVariantMap& d : sources) {
    if (d.value(QStringLiteral("Type")).toString() != QLatin1String("InternalBattery")) continue;
    bool okCurrent = false, okMax = false;
    const qint64 current = d.value(QStringLiteral("Current Capacity")).toLongLong(&okCurrent);
    const qint64 max = d.value(QStringLiteral("Max Capacity")).toLongLong(&okMax);
    // A source without both capacities, or with a maximum that would break the division below, is
    // passed over for the next one.
    if (!okCurrent || !okMax || max <= 0) continue;
    BatteryInfo b;
    b.fraction = double(current) / double(max);
    b.plugged = d.value(QStringLiteral("Power Source State")).toString() == QLatin1String("AC Power");
    b.charging = d.value(QStringLiteral("Is Charging")).toBool();
    const QVariant minutes = d.value(b.charging ? QStringLiteral("Time to Full Charge") : QStringLiteral("Time to Empty"));
    bool okMinutes = false;
    const qint64 m = minutes.toLongLong(&okMinutes);
    // A battery that is plugged in but not charging has no time to show, and neither has one
    // reporting less than a minute.
    if (okMinutes && m >= 1 && !(b.plugged && !b.charging)) b.minutesLeft = int(std::min<qint64>(m, INT32_MAX));
    // A missing key or a value that is no number gives nothing rather than 0; numbers too large
    // for an int are clamped.
    const auto integer = [&](const char* key) -> std::optional<int> {
      bool ok = false;
      const qint64 v = d.value(QLatin1String(key)).toLongLong(&ok);
      return ok ? std::optional<int>(int(std::clamp<qint64>(v, INT32_MIN, INT32_MAX))) : std::nullopt;
    };
    b.cycles = integer("Cycle Count");
    b.adapterWatts = integer("Adapter Watts");
    if (d.contains(QStringLiteral("Watts"))) b.watts = d.value(QStringLiteral("Watts")).toDouble();
    Battery out{b, std::nullopt};
    if (d.contains(QStringLiteral("Temperature"))) out.temperature = d.value(QStringLiteral("Temperature")).toDouble();
    return out;
  }
  return {};
}

std::optional<QString> SystemReader::batteryHealth(const platform::SystemFiles& files) {
  for (const QVariantMap& d : platform::UPowerSources::readSysfs(files, QStringLiteral("/sys/class/power_supply"))) {
    if (d.value(QStringLiteral("Type")).toString() != QLatin1String("InternalBattery")) continue;
    // The first internal battery settles the answer, even if a later one has the figure. A value
    // of 89 becomes "89%".
    if (!d.contains(QStringLiteral("Maximum Capacity"))) return std::nullopt;
    return QString::number(d.value(QStringLiteral("Maximum Capacity")).toLongLong()) + QLatin1Char('%');
  }
  return std::nullopt;
}

QList<double> SystemReader::load() const {
  const auto bytes = m_files.read(QStringLiteral("/proc/loadavg"), 256);
  const auto avg = bytes ? kt::parseLoadavg(*bytes) : std::nullopt;
  // Three zeros on failure, so the list has three entries either way.
  if (!avg) return {0, 0, 0};
  return {(*avg)[0], (*avg)[1], (*avg)[2]};
}

int SystemReader::processorCount() const {
  if (!m_lastCores.isEmpty()) return int(m_lastCores.size());
  const auto bytes = m_files.read(QStringLiteral("/proc/stat"));
  const int n = bytes ? int(kt::parseProcStat(*bytes).size()) : 0;
  // At least 1, because processes() divides by this number.
  return std::max(n, 1);
}

QList<ProcessUse> SystemReader::processes() {
  const auto entries = m_files.list(QStringLiteral("/proc"));
  if (!entries) return {};
  struct Row {
    int pid;
    double time;
    double memory;
    QString path;
    QString name;
  };
  QList<Row> rows;
  rows.reserve(entries->size());
  const double ticks = double(m_files.clockTicks());
  const double page = double(m_files.pageSize());
  for (const QString& e : *entries) {
    if (e.isEmpty() || !e.front().isDigit()) continue;
    const QString base = QStringLiteral("/proc/") + e + QLatin1Char('/');
    const auto statText = m_files.read(base + QStringLiteral("stat"), 4096);
    const auto stat = statText ? kt::parsePidStat(*statText) : std::nullopt;
    // A process may end between the listing and this read; it is then simply left out.
    if (!stat) continue;
    const auto statmText = m_files.read(base + QStringLiteral("statm"), 256);
    const kt::Statm statm = statmText ? kt::parseStatm(*statmText).value_or(kt::Statm{}) : kt::Statm{};
    // Processor time in seconds: 250 clock ticks at 100 per second are 2.5.
    Row r{stat->pid, double(stat->utime + stat->stime) / ticks, 0, {}, QString::fromUtf8(stat->name)};
    // Kernel threads have no memory map, no executable and no arguments.
    if (statm.size > 0) {
      // Memory not shared with others: 3000 resident and 1000 shared pages of 4096 bytes give
      // 8,192,000. The comparison keeps the subtraction from going below zero.
      r.memory = statm.resident > statm.shared ? double(statm.resident - statm.shared) * page : 0;
      r.path = m_files.linkTarget(base + QStringLiteral("exe"));
      // The link of another user's process usually cannot be read. The first argument, which ends
      // at the first zero byte, then takes its place.
      if (r.path.isEmpty()) {
        const QByteArray args = m_files.read(base + QStringLiteral("cmdline"), 4096).value_or(QByteArray());
        r.path = QString::fromUtf8(args.left(args.indexOf('\0')));
      }
      if (!r.path.isEmpty()) r.name = lastComponent(r.path);
    }
    // The path is the grouping key, so rows without one are grouped by name instead of all falling
    // together under an empty key.
    if (r.path.isEmpty()) r.path = r.name;
    rows << r;
  }

  const double now = m_clock();
  const double interval = m_lastTimes ? now - m_lastTimes->at : 0;
  const double cpus = processorCount();
  Times times{{}, now};
  times.cpu.reserve(rows.size());
  QHash<QString, ProcessUse> groups;
  for (const Row& r : std::as_const(rows)) {
    times.cpu.insert(r.pid, r.time);
    auto it = groups.find(r.path);
    if (it == groups.end()) it = groups.insert(r.path, ProcessUse{r.name, r.path, 0, 0});
    // Also false on the first call, where the interval is 0. Processor use then stays 0, but the
    // new times are still stored as the baseline.
    if (interval > 0.3) {
      const auto before = m_lastTimes->cpu.constFind(r.pid);
      // A new process has no earlier time and adds nothing, and a reused process number with a
      // smaller time is skipped. Going from 1 to 3 s within 2 s on 8 processors adds 0.125, a
      // share of the whole machine.
      if (before != m_lastTimes->cpu.cend() && *before < r.time) it->cpu += (r.time - *before) / interval / cpus;
    }
    it->memory += r.memory;
  }
  // Replaced rather than merged, so ended processes drop out of the baseline.
  m_lastTimes = std::move(times);
  // The order is that of the hash, so a caller that needs a ranking has to sort.
  return groups.values();
}

}  // namespace pebra
