#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace pebra {

// A place chosen for the weather, stored under "weatherPlace" as compact JSON
// with the members name, region, latitude, longitude (all required).
struct WeatherPlace {
  QString name;
  QString region;  // first-level region and country joined by ", "; may be empty
  double latitude = 0;
  double longitude = 0;

  bool operator==(const WeatherPlace& other) const = default;

  // "<latitude>,<longitude>".
  QString id() const;

  // The members in the order name, region, latitude, longitude.
  QByteArray toJson() const;
  static std::optional<WeatherPlace> fromJson(const QByteArray& json);
};

}  // namespace pebra
