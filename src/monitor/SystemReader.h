#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

#include "monitor/ClockReader.h"
#include "monitor/KernelText.h"
#include "monitor/Reading.h"
#include "monitor/SMCReader.h"
#include "monitor/SystemSnapshot.h"

namespace pebra {

namespace platform {
class SystemFiles;
}

// Measures the machine into a running SystemSnapshot. Each read refreshes
// what is due (processor, memory and load every time; the rest on their
// own cadences, sooner when `wanted` shows them) and returns a copy of the
// whole snapshot; a part not refreshed keeps its last value. Rates are
// counter differences over the time between reads. Failures never surface:
// a source that cannot be read leaves its fields as they were, or absent.
// Used from one thread; no locks.
class SystemReader {
 public:
  // Seconds on a steady clock.
  using Clock = std::function<double()>;

  explicit SystemReader(const platform::SystemFiles& files, Clock clock = steadyClock());

  SystemSnapshot read(bool full, const QSet<Reading>& wanted);
  // One row per executable, in no order; processor shares from the second
  // read on. Empty when the process table cannot be listed.
  QList<ProcessUse> processes();
  // Forgets the processor times of the last process read.
  void forgetProcessTimes() { m_lastTimes.reset(); }

  // The internal battery's full capacity over its design capacity ("87%");
  // absent without one. Touches no reader state.
  static std::optional<QString> batteryHealth(const platform::SystemFiles& files);

  static Clock steadyClock();

 private:
  struct Counters {
    quint64 a = 0;
    quint64 b = 0;
    double at = 0;
  };
  struct Battery {
    std::optional<BatteryInfo> info;
    std::optional<double> temperature;
  };

  void findEfficiencyCores();
  void readCPU();
  MemoryUse memory() const;
  void readGPU();
  void readNetwork(double now, bool address);
  void readDiskSpeed(double now);
  void readDiskSpace();
  Battery battery() const;
  QList<double> load() const;
  int processorCount() const;

  const platform::SystemFiles& m_files;
  Clock m_clock;
  SMCReader m_smc;
  std::optional<ClockReader> m_clocks;
  QSet<int> m_efficiency;  // processor numbers of the efficiency cores
  QList<kerneltext::CpuTicks> m_lastCores;
  std::optional<Counters> m_lastNet;
  std::optional<Counters> m_lastDisk;
  double m_diskSpaceAt;
  double m_heatAt;
  double m_slowAt;
  struct Times {
    QHash<int, double> cpu;
    double at = 0;
  };
  std::optional<Times> m_lastTimes;
  QStringList m_zram;  // zram devices, counted as compressed memory
  SystemSnapshot m_snapshot;
};

}  // namespace pebra
