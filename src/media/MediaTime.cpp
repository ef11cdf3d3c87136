/*
 * Formats playback times by reducing them to whole seconds first; 125.9 becomes 125 and then
 * "2:05".
 */
#include "media/MediaTime.h"

#include <cmath>

namespace pebra::mediaTime {

namespace {
constexpr double kLargest = 9007199254740992.0;  // 2^53
}

std::optional<qint64> wholeSeconds(double seconds) {
  if (std::isnan(seconds)) return std::nullopt;
  if (seconds < 0) return 0;  // also -infinity
  const double s = std::floor(seconds);
  // Has to come before the cast, since converting an out-of-range double to qint64 is undefined.
  // It also catches +infinity.
  if (!(s < kLargest)) return std::nullopt;
  return qint64(s);
}

QString mmss(double seconds) {
  const auto s = wholeSeconds(seconds);
  if (!s) return QStringLiteral("--:--");
  const qint64 m = *s / 60;
  const qint64 r = *s % 60;
  return QString::number(m) + QLatin1Char(':') + (r < 10 ? QStringLiteral("0") : QString()) + QString::number(r);
}

}  // namespace pebra::mediaTime
