#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "monitor/SystemSnapshot.h"

namespace pebra {

namespace platform {
class SystemFiles;
}

// Processor and graphics clock speeds from cpufreq and the DRM drivers.
// The processor's is the mean frequency over the time since the previous
// read, from each policy's time_in_state weighted by the policy's
// processors, or else the mean current frequency; the graphics clock is the
// driver's current one. Sources are found once, at construction. Used from
// one thread; no locks.
class ClockReader {
 public:
  explicit ClockReader(const platform::SystemFiles& files);

  Clocks read();

 private:
  struct Policy {
    QString path;  // the policy folder, with a trailing "/"
    int cpus = 1;
    QHash<quint64, quint64> last;  // time per frequency at the previous read
    bool primed = false;
  };
  std::optional<double> cpu();
  std::optional<double> gpu() const;

  const platform::SystemFiles& m_files;
  QList<Policy> m_policies;
  bool m_residency = false;  // time_in_state is available
  enum class Gpu { none, intel, amd } m_gpuKind = Gpu::none;
  QString m_gpuPath;  // gt_act_freq_mhz or pp_dpm_sclk
  std::optional<double> m_gpuTop;
};

}  // namespace pebra
