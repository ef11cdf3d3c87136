#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace pebra {

// The waveform looks; the waveformStyleRaw setting holds a raw value as text.
enum class WaveformStyle { bars, equalizer };
// Where the waveform takes its colour; the waveformColorModeRaw setting holds
// a raw value as text.
enum class WaveformColorMode { custom, artwork };

namespace waveformStyle {
const QList<WaveformStyle>& allCases();
QString rawValue(WaveformStyle style);  // the case name
std::optional<WaveformStyle> fromRawValue(const QString& raw);
}  // namespace waveformStyle

namespace waveformColorMode {
const QList<WaveformColorMode>& allCases();
QString rawValue(WaveformColorMode mode);  // the case name
std::optional<WaveformColorMode> fromRawValue(const QString& raw);
}  // namespace waveformColorMode

}  // namespace pebra
