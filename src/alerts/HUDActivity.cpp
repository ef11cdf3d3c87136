/*
 * Maps a HUD kind and its value to the text, symbol and colours of the view, without keeping
 * state. The percentage and the icon colour both go through level(), so they share its clamping.
 */
#include "alerts/HUDActivity.h"

#include <algorithm>
#include <cmath>

namespace pebra {

HUDKind HUDActivity::of(const QString& raw) {
  if (raw == QLatin1String("brightness")) return HUDKind::brightness;
  if (raw == QLatin1String("mute")) return HUDKind::mute;
  return HUDKind::volume;
}

double HUDActivity::level(HUDKind kind, double value) {
  // std::clamp would pass NaN through, and rounding that to a percentage has no defined result.
  if (kind == HUDKind::mute || std::isnan(value)) return 0;
  return std::clamp(value, 0.0, 1.0);
}

QString HUDActivity::percentText(HUDKind kind, double value) {
  // 0.456 becomes 45.6 and then "46%".
  return QString::number(std::lround(level(kind, value) * 100)) + QLatin1Char('%');
}

QString HUDActivity::symbol(HUDKind kind, double value) {
  switch (kind) {
    case HUDKind::volume:
      return value > 0 ? QStringLiteral("speaker.wave.3.fill") : QStringLiteral("speaker.fill");
    case HUDKind::brightness:
      return value < 0.5 ? QStringLiteral("sun.min.fill") : QStringLiteral("sun.max.fill");
    case HUDKind::mute:
      return QStringLiteral("speaker.slash.fill");
  }
  return {};
}

double HUDActivity::symbolValue(HUDKind kind, double value) {
  return kind == HUDKind::volume ? std::clamp(value, 0.0, 1.0) : -1.0;
}

QColor HUDActivity::iconColor(HUDKind kind, double value) {
  // The comparison is strict: a level of exactly 0.1 still gives white, and mute is white at any
  // value.
  return kind != HUDKind::mute && level(kind, value) > 0.1 ? QColor(Qt::black) : QColor(Qt::white);
}

QColor HUDActivity::fillColor(HUDKind kind) {
  if (kind == HUDKind::brightness) return QColor::fromRgbF(1.00f, 0.80f, 0.27f);
  return QColor::fromRgbF(0.40f, 0.90f, 0.95f);
}

}  // namespace pebra
