#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace pebra {

// Fractions run 0...1, sizes are bytes and rates bytes per second (as
// doubles), temperatures degrees Celsius, clocks gigahertz. An optional is
// absent when the machine has no such source or it cannot be read.

struct MemoryUse {
  double total = 0;
  double app = 0;
  double wired = 0;
  double compressed = 0;
  double cached = 0;
  double swap = 0;
  // The kernel's memory pressure: 1 normal, 2 warning, 4 critical.
  int pressure = 1;

  // app + wired + compressed; cached files and swap do not count.
  double used() const { return app + wired + compressed; }
  bool operator==(const MemoryUse&) const = default;
};

struct BatteryInfo {
  double fraction = 0;
  bool plugged = false;
  bool charging = false;
  // Until full while charging, until empty otherwise; absent without an
  // estimate and while plugged in but not charging.
  std::optional<int> minutesLeft;
  std::optional<int> cycles;
  // Into the battery; negative while it discharges.
  std::optional<double> watts;
  // Rated power of the connected charger.
  std::optional<int> adapterWatts;
  bool operator==(const BatteryInfo&) const = default;
};

struct Heat {
  std::optional<double> cpu;      // mean of the processor sensors
  std::optional<double> cpuPeak;  // the hottest processor sensor
  std::optional<double> gpu;
  std::optional<double> ssd;
  std::optional<double> battery;
  bool operator==(const Heat&) const = default;
};

struct FanSpeed {
  double rpm = 0;
  double low = 0;
  double high = 0;
  bool operator==(const FanSpeed&) const = default;
};

struct Clocks {
  std::optional<double> cpu;
  std::optional<double> gpu;
  std::optional<double> gpuTop;
  bool operator==(const Clocks&) const = default;
};

// One row of the process list: one executable, all its processes together.
// Its identity in lists is `path`.
struct ProcessUse {
  QString name;
  QString path;
  double cpu = 0;     // share of the whole machine's processor capacity
  double memory = 0;  // bytes
  bool operator==(const ProcessUse&) const = default;
};

// The machine at one instant. A default-constructed snapshot is the empty
// one shown before the first sample.
struct SystemSnapshot {
  double cpu = 0;
  double cpuUser = 0;
  double cpuSystem = 0;
  // Busy fraction per logical processor; the efficiency cores lead.
  QList<double> cores;
  std::optional<double> gpu;
  std::optional<double> gpuMemory;
  MemoryUse memory;
  double diskTotal = 0;
  double diskFree = 0;
  double diskRead = 0;
  double diskWrite = 0;
  double down = 0;
  double up = 0;
  double downTotal = 0;
  double upTotal = 0;
  QString interface;
  QString address;
  std::optional<BatteryInfo> battery;
  Heat heat;
  QList<FanSpeed> fans;
  std::optional<double> power;
  QList<double> load{0, 0, 0};
  Clocks clocks;
  int efficiencyCores = 0;

  // The fastest fan's speed relative to its own maximum, 0...1.
  double fanFraction() const;
  // Mean load of the efficiency cores (true) or of the others (false);
  // absent when that group is empty.
  std::optional<double> coreAverage(bool efficiency) const;
  // Used memory over total, at most 1; 0 without a total.
  double memoryFraction() const;
  // 1 − free / total of the disk, 0...1; 0 without a total.
  double storageFraction() const;

  bool operator==(const SystemSnapshot&) const = default;
};

// One history sample. `date` is seconds since 2001-01-01 00:00 UTC.
struct SystemPoint {
  double date = 0;
  double cpu = 0;
  double user = 0;
  double system = 0;
  double gpu = 0;
  double memory = 0;
  double app = 0;
  double wired = 0;
  double compressed = 0;
  double temp = 0;
  double fan = 0;
  double battery = 0;
  double down = 0;
  double up = 0;
  double read = 0;
  double write = 0;

  SystemPoint() = default;
  SystemPoint(const SystemSnapshot& s, double at);

  // A copy of the last point with every value the mean over all points;
  // absent for no points.
  static std::optional<SystemPoint> average(const QList<SystemPoint>& points);
  // `count` bars, oldest first, on the grid of `width`-second slots counted
  // from 2001-01-01, the last one holding `end`. A slot without points
  // repeats the last filled bar for up to max(width, 35) seconds.
  static QList<std::optional<SystemPoint>> bars(const QList<SystemPoint>& points, int count, double width,
                                                double end);

  bool operator==(const SystemPoint&) const = default;
};

}  // namespace pebra
