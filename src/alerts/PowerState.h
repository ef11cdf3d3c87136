#pragma once

#include <QList>
#include <QVariantMap>
#include <optional>

namespace pebra {

namespace platform {
class PowerSources;
}

// The internal battery's state.
struct PowerState {
  int percent = 0;       // charge in per cent, rounded
  bool plugged = false;  // on AC power

  bool operator==(const PowerState& o) const { return percent == o.percent && plugged == o.plugged; }
  bool operator!=(const PowerState& o) const { return !(*this == o); }

  // The first qualifying internal battery among power-source descriptions
  // (maps with "Type", "Current Capacity", "Max Capacity", "Power Source
  // State"), in list order; none when there is none.
  static std::optional<PowerState> fromSources(const QList<QVariantMap>& sources);
  // From the process's power-source facility.
  static std::optional<PowerState> current();
  static std::optional<PowerState> current(platform::PowerSources& sources);
};

}  // namespace pebra
