#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/EnumNames.h"

namespace pebra {

// The waveform looks; the waveformStyleRaw setting holds a raw value as text.
enum class WaveformStyle { bars, equalizer };
EnumNameList enumNames(WaveformStyle);  // the case names
// Where the waveform takes its colour; the waveformColorModeRaw setting holds
// a raw value as text.
enum class WaveformColorMode { custom, artwork };
EnumNameList enumNames(WaveformColorMode);  // the case names

}  // namespace pebra
