#pragma once

#include <QList>
#include <array>
#include <QString>
#include <optional>

#include "monitor/SystemSnapshot.h"

namespace pebra {

namespace platform {
class SystemFiles;
}

// Temperatures, fans and the machine's power draw from hwmon, thermal zones
// and powercap. Sensors are found once, on first use, and kept for the
// process's life. Used from one thread; no locks.
class SMCReader {
 public:
  explicit SMCReader(const platform::SystemFiles& files);

  // Processor temperatures always (every fifth sensor of a group of more
  // than five unless `full`); graphics, storage and battery only when
  // `full`. `batteryTemp` is the battery's own reading, when it has one.
  Heat heat(bool full, std::optional<double> batteryTemp);
  // The first four fans that answer, with limits read once.
  QList<FanSpeed> fans();
  // Whole-machine power from the RAPL "psys" energy counter, watts, over
  // the time since the previous call (`now`, seconds); absent without that
  // counter and on the first call.
  std::optional<double> power(double now);
  // Whether the machine has that counter.
  bool hasPowerMeter();

 private:
  struct Sensor {
    QString path;
    double scale = 1;  // reading × scale = degrees or rpm
    QString device;    // a graphics card's device folder, not read while it sleeps
    // A sleeping card's sensor is judged by its first reading once it wakes.
    enum { usable, unjudged, rejected } state = usable;
  };
  enum Group { Cpu, Gpu, Ssd, Groups };
  struct Fan {
    QString input;  // current speed, rpm
    double low = 0;
    double high = 0;
  };

  void discoverTemperatures();
  void discoverFans();
  void discoverPower();
  // A file holding an integer, times `scale`.
  std::optional<double> number(const QString& path, double scale = 1) const;
  QList<double> degrees(Group g, bool few);

  const platform::SystemFiles& m_files;
  std::optional<std::array<QList<Sensor>, Groups>> m_temperatures;
  std::optional<QList<Fan>> m_fans;
  std::optional<bool> m_batteryUsable;  // the battery's first reading decides
  struct Energy {
    QString path;
    double range = 0;  // µJ at which the counter wraps; 0 when unknown
  };
  std::optional<std::optional<Energy>> m_psys;
  std::optional<std::pair<double, double>> m_lastEnergy;  // (µJ, time)
};

}  // namespace pebra
