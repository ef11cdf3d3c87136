/*
 * Finds the clock sources once in the constructor and turns them into GHz on each read(). With
 * residency tables the processor's figure comes from the difference between two successive
 * readings, so the first read only stores a baseline and gives no processor clock. That history is
 * kept per policy in the object and moves forward with each successful reading. The graphics clock
 * has no history and is read afresh.
 */
#include "monitor/ClockReader.h"

#include <algorithm>

#include "monitor/KernelText.h"
#include "platform/SystemFiles.h"

namespace pebra {

namespace {
const QString kCpufreq = QStringLiteral("/sys/devices/system/cpu/cpufreq/");
const QString kDrm = QStringLiteral("/sys/class/drm/");
}  // namespace

ClockReader::ClockReader(const platform::SystemFiles& files) : m_files(files) {
  const QStringList policies = m_files.list(kCpufreq).value_or(QStringList());
  for (const auto& [n, name] : kerneltext::numbered(policies, u"policy")) {
    Policy p;
    p.path = kCpufreq + name + QLatin1Char('/');
    const auto affected = m_files.read(p.path + QStringLiteral("affected_cpus"), 4096);
    // An unreadable or empty list still counts as one processor, so the policy never gets a weight
    // of zero.
    p.cpus = std::max(1, affected ? kerneltext::wordCount(*affected) : 1);
    const auto stats = m_files.read(p.path + QStringLiteral("stats/time_in_state"));
    // One usable table switches cpu() to residency for all policies; a policy without a table then
    // adds nothing.
    if (stats && !kerneltext::parseTimeInState(*stats).isEmpty()) m_residency = true;
    m_policies << p;
  }

  const QStringList cards = m_files.list(kDrm).value_or(QStringList());
  for (const auto& [n, card] : kerneltext::numbered(cards, u"card")) {
    const QString base = kDrm + card + QLatin1Char('/');
    if (m_files.exists(base + QStringLiteral("gt_act_freq_mhz"))) {
      m_gpuKind = Gpu::intel;
      m_gpuPath = base + QStringLiteral("gt_act_freq_mhz");
      const auto top = m_files.read(base + QStringLiteral("gt_RP0_freq_mhz"), 64);
      const auto mhz = top ? kerneltext::parseInteger(*top) : std::nullopt;
      if (mhz && *mhz > 0) m_gpuTop = double(*mhz) / 1000;
      return;
    }
    const QString dpm = base + QStringLiteral("device/pp_dpm_sclk");
    if (const auto table = m_files.read(dpm, 4096)) {
      const kerneltext::DpmLevels levels = kerneltext::parseDpmLevels(*table);
      // A table without a readable level leaves the search to the next card.
      if (levels.mhz.isEmpty()) continue;
      m_gpuKind = Gpu::amd;
      m_gpuPath = dpm;
      m_gpuTop = *std::max_element(levels.mhz.begin(), levels.mhz.end()) / 1000;
      return;
    }
  }
}

std::optional<double> ClockReader::cpu() {
  double weighted = 0;
  double active = 0;
  if (m_residency) {
    for (Policy& p : m_policies) {
      const auto bytes = m_files.read(p.path + QStringLiteral("stats/time_in_state"));
      if (!bytes) continue;
      QHash<quint64, quint64> now;
      for (const auto& [khz, time] : kerneltext::parseTimeInState(*bytes)) {
        now.insert(khz, time);
        const auto old = p.last.constFind(khz);
        // A first reading, a new frequency or a counter that went back adds nothing; the unsigned
        // subtraction below would wrap to a huge time.
        if (!p.primed || old == p.last.cend() || time < *old) continue;
        const double dt = double(time - *old) * p.cpus;
        // With 2 processors, 100 units at 1000000 kHz and 300 at 3000000 kHz give 2.0e9 over 800,
        // so 2.5 GHz.
        weighted += double(khz) * dt;
        active += dt;
      }
      p.last = now;
      p.primed = true;
    }
  } else {
    for (const Policy& p : std::as_const(m_policies)) {
      const auto bytes = m_files.read(p.path + QStringLiteral("scaling_cur_freq"), 64);
      const auto khz = bytes ? kerneltext::parseInteger(*bytes) : std::nullopt;
      if (!khz || *khz <= 0) continue;
      weighted += double(*khz) * p.cpus;
      active += p.cpus;
    }
  }
  // No time passed or nothing was readable: there is no mean, and the division would be by zero.
  if (!(active > 0)) return std::nullopt;
  return weighted / active / 1e6;
}

std::optional<double> ClockReader::gpu() const {
  if (m_gpuKind == Gpu::none) return std::nullopt;
  if (m_gpuKind == Gpu::amd && platform::runtimeSuspended(m_files, m_gpuPath.section(QLatin1Char('/'), 0, -2) + QLatin1Char('/')))
    return std::nullopt;  // asleep, and reading would wake it
  const auto bytes = m_files.read(m_gpuPath, 4096);
  if (!bytes) return std::nullopt;
  if (m_gpuKind == Gpu::intel) {
    // 0 while the graphics unit sleeps.
    const auto mhz = kerneltext::parseInteger(*bytes);
    if (!mhz || *mhz <= 0) return std::nullopt;
    return double(*mhz) / 1000;
  }
  const kerneltext::DpmLevels levels = kerneltext::parseDpmLevels(*bytes);
  // Without a marked level the index is -1 and must not reach the list.
  if (levels.current < 0) return std::nullopt;
  return levels.mhz[levels.current] / 1000;
}

Clocks ClockReader::read() { return Clocks{cpu(), gpu(), m_gpuTop}; }

}  // namespace pebra
