/*
 * Turns the integer files under /sys/class/hwmon, /sys/class/thermal and /sys/class/powercap into
 * temperatures, fan speeds and watts. Temperatures, fans and power each have a discovery pass that
 * runs on the first request and leaves its result in an optional member, so a filled optional
 * means the search is over even if it found nothing. Later calls read the files found then through
 * number(). The verdict on each sensor and the last energy sample are kept between calls, so
 * power() depends on the call before it.
 */
#include "monitor/SMCReader.h"

#include <algorithm>

#include "monitor/KernelText.h"
#include "platform/SystemFiles.h"

namespace pebra {

namespace {

const QString kHwmon = QStringLiteral("/sys/class/hwmon/");

// Discovery keeps a sensor only when its first reading is plausible; every
// later reading outside (10, 130) is dropped.
bool plausibleAtFirst(double c) { return c > 10 && c < 120; }
// The upper bound is wider than at discovery: a sensor accepted at 60 degrees may later report
// 125, while one that starts at 125 is not taken.
bool plausible(double c) { return c > 10 && c < 130; }

// An empty list gives nothing instead of 0, so a group without readings shows as absent and the
// division has a nonzero count.
std::optional<double> mean(const QList<double>& v) {
  if (v.isEmpty()) return std::nullopt;
  double sum = 0;
  for (double x : v) sum += x;
  return sum / double(v.size());
}

}  // namespace

SMCReader::SMCReader(const platform::SystemFiles& files) : m_files(files) {}

// A file that cannot be read and one that holds no integer look the same to callers. With a scale
// of 0.001, a file holding 45000 gives 45.
std::optional<double> SMCReader::number(const QString& path, double scale) const {
  const auto bytes = m_files.read(path, 64);
  const auto v = bytes ? kerneltext::parseInteger(*bytes) : std::nullopt;
  if (!v) return std::nullopt;
  return double(*v) * scale;
}

void SMCReader::discoverTemperatures() {
  std::array<QList<Sensor>, Groups> groups;
  const auto groupOf = [](const QByteArray& name) -> std::optional<Group> {
    if (name == "coretemp" || name == "k10temp" || name == "zenpower") return Cpu;
    if (name == "amdgpu" || name == "nouveau" || name == "i915") return Gpu;
    if (name == "nvme" || name == "drivetemp") return Ssd;
    return std::nullopt;
  };
  // A sleeping card's sensor is kept without being read. Any other sensor must give a plausible
  // value now or it is left out for the life of this object.
  const auto accept = [&](Group g, const QString& path, const QString& device = {}) {
    Sensor s;
    s.path = path;
    s.scale = 0.001;
    s.device = device;
    if (!device.isEmpty() && platform::runtimeSuspended(m_files, device)) {
      s.state = Sensor::unjudged;
      groups[g] << s;
      return;
    }
    const auto first = number(s.path, s.scale);
    if (first && plausibleAtFirst(*first)) groups[g] << s;
  };
  const QStringList devices = m_files.list(kHwmon).value_or(QStringList());
  for (const auto& [n, hw] : kerneltext::numbered(devices, u"hwmon")) {
    const QString base = kHwmon + hw + QLatin1Char('/');
    // The number in hwmonN depends on the order in which drivers register, so the driver is
    // recognised by its name file. Trimming removes the newline that would defeat the comparison.
    const auto name = m_files.read(base + QStringLiteral("name"), 64);
    const auto g = name ? groupOf(name->trimmed()) : std::nullopt;
    if (!g) continue;
    const QStringList entries = m_files.list(base).value_or(QStringList());
    const QString device = *g == Gpu ? base + QStringLiteral("device/") : QString();
    for (const auto& [i, input] : kerneltext::numbered(entries, u"temp", u"_input")) accept(*g, base + input, device);
  }
  // Without a processor driver, the package zone of the thermal framework.
  if (groups[Cpu].isEmpty()) {
    // The test above counts accepted sensors, so this also runs when a processor driver exists but
    // none of its first readings passed.
    const QString thermal = QStringLiteral("/sys/class/thermal/");
    const QStringList zones = m_files.list(thermal).value_or(QStringList());
    for (const auto& [n, zone] : kerneltext::numbered(zones, u"thermal_zone")) {
      const auto type = m_files.read(thermal + zone + QStringLiteral("/type"), 64);
      if (type && type->trimmed() == "x86_pkg_temp") accept(Cpu, thermal + zone + QStringLiteral("/temp"));
    }
  }
  m_temperatures = groups;
}

QList<double> SMCReader::degrees(Group g, bool few) {
  QList<Sensor>& sensors = (*m_temperatures)[g];
  QList<double> out;
  const bool thin = few && sensors.size() > 5;
  // When thinned, 12 sensors are read at indices 1, 6 and 11; a group of five or fewer is read
  // whole.
  for (qsizetype i = thin ? 1 : 0; i < sensors.size(); i += thin ? 5 : 1) {
    Sensor& s = sensors[i];
    if (s.state == Sensor::rejected) continue;
    if (!s.device.isEmpty() && platform::runtimeSuspended(m_files, s.device)) continue;
    const auto v = number(s.path, s.scale);
    // A failed read leaves an unjudged sensor unjudged, so a later call can still decide.
    if (!v) continue;
    if (s.state == Sensor::unjudged) {
      s.state = plausibleAtFirst(*v) ? Sensor::usable : Sensor::rejected;
      if (s.state == Sensor::rejected) continue;
    }
    if (plausible(*v)) out << *v;
  }
  return out;
}

Heat SMCReader::heat(bool full, std::optional<double> batteryTemp) {
  if (!m_temperatures) discoverTemperatures();
  Heat h;
  const QList<double> cpu = degrees(Cpu, !full);
  h.cpu = mean(cpu);
  if (!cpu.isEmpty()) h.cpuPeak = *std::max_element(cpu.begin(), cpu.end());
  // Judged once, from the first temperature passed in, even when this call is not full; a rejected
  // battery stays rejected.
  if (batteryTemp && !m_batteryUsable) m_batteryUsable = plausibleAtFirst(*batteryTemp);
  if (full) {
    h.gpu = mean(degrees(Gpu, false));
    h.ssd = mean(degrees(Ssd, false));
    if (batteryTemp && m_batteryUsable.value_or(false) && plausible(*batteryTemp)) h.battery = batteryTemp;
  }
  return h;
}

void SMCReader::discoverFans() {
  QList<Fan> fans;
  const QStringList devices = m_files.list(kHwmon).value_or(QStringList());
  for (const auto& [n, device] : kerneltext::numbered(devices, u"hwmon")) {
    const QString base = kHwmon + device + QLatin1Char('/');
    const QStringList entries = m_files.list(base).value_or(QStringList());
    for (const auto& [i, input] : kerneltext::numbered(entries, u"fan", u"_input")) {
      // The limit counts fan files found, not fans that answer; fans() leaves out a silent one at
      // each call.
      if (fans.size() == 4) break;
      const QString stem = base + QStringLiteral("fan") + QString::number(i);
      Fan f;
      f.input = base + input;
      f.low = number(stem + QStringLiteral("_min")).value_or(0);
      f.high = number(stem + QStringLiteral("_max")).value_or(0);
      fans << f;
    }
  }
  m_fans = fans;
}

QList<FanSpeed> SMCReader::fans() {
  if (!m_fans) discoverFans();
  QList<FanSpeed> out;
  for (const Fan& f : std::as_const(*m_fans))
    if (const auto rpm = number(f.input)) out << FanSpeed{*rpm, f.low, f.high};
  return out;
}

void SMCReader::discoverPower() {
  // Filled with an empty inner optional first, so every early return below records that the search
  // was made and found no meter.
  m_psys = std::optional<Energy>();
  const QString powercap = QStringLiteral("/sys/class/powercap/");
  const QStringList zones = m_files.list(powercap).value_or(QStringList());
  QStringList sorted = zones;
  sorted.sort();
  for (const QString& zone : std::as_const(sorted)) {
    if (!zone.startsWith(QLatin1String("intel-rapl:"))) continue;
    const QString base = powercap + zone + QLatin1Char('/');
    const auto name = m_files.read(base + QStringLiteral("name"), 64);
    if (!name || name->trimmed() != "psys") continue;
    // Recent kernels let only root read the counter; then there is none.
    if (!number(base + QStringLiteral("energy_uj"))) return;
    const auto range = number(base + QStringLiteral("max_energy_range_uj"));
    m_psys = Energy{base + QStringLiteral("energy_uj"), range && *range > 0 ? *range : 0};
    return;
  }
}

bool SMCReader::hasPowerMeter() {
  if (!m_psys) discoverPower();
  return m_psys->has_value();
}

std::optional<double> SMCReader::power(double now) {
  if (!hasPowerMeter()) return std::nullopt;
  const Energy& e = **m_psys;
  const auto uj = number(e.path);
  if (!uj) {
    // Forgetting the sample makes the next good read a new starting point instead of averaging
    // over the gap.
    m_lastEnergy.reset();
    return std::nullopt;
  }
  const auto last = m_lastEnergy;
  m_lastEnergy = std::make_pair(*uj, now);
  if (!last || now <= last->second) return std::nullopt;
  double delta = *uj - last->first;
  if (delta < 0) {
    // The counter wrapped at its range.
    if (e.range <= 0) return std::nullopt;
    // With a range of 1000, going from 900 to 50 gives -850 + 1000 = 150.
    delta += e.range;
  }
  // Microjoules to joules, then per second: 30,000,000 µJ over 2 s is 15 W.
  return delta / 1e6 / (now - last->second);
}

}  // namespace pebra
