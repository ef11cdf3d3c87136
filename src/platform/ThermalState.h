#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace pebra::platform {

class SystemFiles;

// How hard the machine is pressed for heat.
enum class ThermalState { nominal, fair, serious, critical };

// The thermal zones of /sys/class/thermal: serious while a zone is at or
// above one of its "hot" trip points, critical at or above a "critical"
// one; nominal without such zones. The zones and their trip points are
// found on the first call; each call then reads only those zones'
// temperatures. Used from one thread.
class ThermalZones {
 public:
  explicit ThermalZones(const SystemFiles& files) : m_files(files) {}

  ThermalState state();

 private:
  struct Zone {
    QString temp;  // path of the zone's temperature
    std::optional<long long> hot;       // millidegrees
    std::optional<long long> critical;  // millidegrees
  };
  void discover();

  const SystemFiles& m_files;
  std::optional<QList<Zone>> m_zones;
};

// A kernel millidegree line ("48000\n"); none when it is not a number.
std::optional<long long> parseMillidegrees(const QByteArray& text);

}  // namespace pebra::platform
