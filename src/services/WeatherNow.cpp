/*
 * Turns a weather code and temperatures into what is shown: a condition text, a symbol name and a
 * degree string. text() and icon() both pass the code through groupOf() and switch on its result,
 * so one set of ranges decides both. degrees() is static and depends on its arguments alone.
 */
#include "services/WeatherNow.h"

#include <cmath>

#include "core/Localization.h"

namespace pebra {

namespace {

enum class Group { clear, partly, cloudy, fog, drizzle, rain, snow, storm, none };

// The ranges leave gaps: 58, 70 or a negative code falls through to none. Showers join their kind,
// so 81 is rain and 85 is snow.
Group groupOf(qint64 code) {
  if (code == 0) return Group::clear;
  if (code == 1 || code == 2) return Group::partly;
  if (code == 3) return Group::cloudy;
  if (code == 45 || code == 48) return Group::fog;
  if (code >= 51 && code <= 57) return Group::drizzle;
  if ((code >= 61 && code <= 67) || (code >= 80 && code <= 82)) return Group::rain;
  if ((code >= 71 && code <= 77) || code == 85 || code == 86) return Group::snow;
  if (code >= 95 && code <= 99) return Group::storm;
  return Group::none;
}

}  // namespace

QString WeatherNow::text() const {
  // Without a default label the compiler can warn when a new Group has no case here.
  switch (groupOf(code)) {
    case Group::clear: return L(QStringLiteral("weather.clear"));
    case Group::partly: return L(QStringLiteral("weather.partly"));
    case Group::cloudy: return L(QStringLiteral("weather.cloudy"));
    case Group::fog: return L(QStringLiteral("weather.fog"));
    case Group::drizzle: return L(QStringLiteral("weather.drizzle"));
    case Group::rain: return L(QStringLiteral("weather.rain"));
    case Group::snow: return L(QStringLiteral("weather.snow"));
    case Group::storm: return L(QStringLiteral("weather.storm"));
    case Group::none: break;
  }
  return {};
}

QString WeatherNow::icon() const {
  switch (groupOf(code)) {
    case Group::clear: return isDay ? QStringLiteral("sun.max.fill") : QStringLiteral("moon.stars.fill");
    case Group::partly: return isDay ? QStringLiteral("cloud.sun.fill") : QStringLiteral("cloud.moon.fill");
    case Group::cloudy: return QStringLiteral("cloud.fill");
    case Group::fog: return QStringLiteral("cloud.fog.fill");
    case Group::drizzle: return QStringLiteral("cloud.drizzle.fill");
    case Group::rain: return QStringLiteral("cloud.rain.fill");
    case Group::snow: return QStringLiteral("cloud.snow.fill");
    case Group::storm: return QStringLiteral("cloud.bolt.fill");
    case Group::none: break;
  }
  // A code of no group still gets a symbol, the plain cloud, although text() is empty for it.
  return QStringLiteral("cloud.fill");
}

QString WeatherNow::degrees(double celsius, bool fahrenheit) {
  // Multiplying first keeps the arithmetic in doubles; 9 / 5 alone would be 1. 21.5 gives 70.7,
  // shown as "71°".
  const double v = fahrenheit ? celsius * 9 / 5 + 32 : celsius;
  const double r = std::round(v);  // halves away from zero
  // 2^63: the first double beyond a 64-bit integer.
  constexpr double kLimit = 9223372036854775808.0;
  // Tested before the cast, which is undefined for a double out of range. The lower limit itself
  // fits, hence < and not <=.
  if (!std::isfinite(r) || r >= kLimit || r < -kLimit) return QStringLiteral("--");
  return QString::number(qint64(r)) + QChar(0x00B0);
}

}  // namespace pebra
