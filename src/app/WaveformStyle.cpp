#include "app/WaveformStyle.h"

namespace pebra {

namespace waveformStyle {

const QList<WaveformStyle>& allCases() {
  static const QList<WaveformStyle> all{WaveformStyle::bars, WaveformStyle::equalizer};
  return all;
}

QString rawValue(WaveformStyle style) {
  return style == WaveformStyle::bars ? QStringLiteral("bars") : QStringLiteral("equalizer");
}

std::optional<WaveformStyle> fromRawValue(const QString& raw) {
  for (WaveformStyle s : allCases())
    if (rawValue(s) == raw) return s;
  return std::nullopt;
}

}  // namespace waveformStyle

namespace waveformColorMode {

const QList<WaveformColorMode>& allCases() {
  static const QList<WaveformColorMode> all{WaveformColorMode::custom, WaveformColorMode::artwork};
  return all;
}

QString rawValue(WaveformColorMode mode) {
  return mode == WaveformColorMode::custom ? QStringLiteral("custom") : QStringLiteral("artwork");
}

std::optional<WaveformColorMode> fromRawValue(const QString& raw) {
  for (WaveformColorMode m : allCases())
    if (rawValue(m) == raw) return m;
  return std::nullopt;
}

}  // namespace waveformColorMode

}  // namespace pebra
