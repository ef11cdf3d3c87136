#pragma once

#include <QMetaType>
#include <QString>

namespace pebra {

// The current weather of a place.
struct WeatherNow {
  Q_GADGET
  Q_PROPERTY(double celsius MEMBER celsius)
  Q_PROPERTY(double high MEMBER high)
  Q_PROPERTY(double low MEMBER low)
  Q_PROPERTY(qint64 code MEMBER code)
  Q_PROPERTY(bool isDay MEMBER isDay)
  Q_PROPERTY(QString text READ text)
  Q_PROPERTY(QString icon READ icon)

 public:
  double celsius = 0;  // air temperature now, °C
  double high = 0;     // today's maximum, °C
  double low = 0;      // today's minimum, °C
  qint64 code = 0;     // WMO weather interpretation code
  bool isDay = false;

  bool operator==(const WeatherNow&) const = default;

  // The condition's text; empty for a code of no group.
  QString text() const;
  // The symbol name of the condition by day or night.
  QString icon() const;

  // A temperature as "21°": converted to Fahrenheit first when asked,
  // rounded half away from zero. "--" for a value that is not finite or
  // does not fit in a 64-bit integer.
  static QString degrees(double celsius, bool fahrenheit);
};

}  // namespace pebra

Q_DECLARE_METATYPE(pebra::WeatherNow)
