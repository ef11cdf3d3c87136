/*
 * Ties each waveform enum to the text of its cases through tables built at compile time. The
 * enumNames() overloads choose a table by argument type and ignore the value.
 */
#include "media/WaveformStyle.h"

namespace pebra {

namespace {

constexpr auto kStyles = std::to_array<EnumName<WaveformStyle>>({
    {WaveformStyle::bars, "bars"},
    {WaveformStyle::equalizer, "equalizer"},
});
// Names the enum's last case, so a case added after it belongs here too.
static_assert(enumName::covers(kStyles, WaveformStyle::equalizer));
constexpr auto kStyleNames = enumName::raws(kStyles);

constexpr auto kModes = std::to_array<EnumName<WaveformColorMode>>({
    {WaveformColorMode::custom, "custom"},
    {WaveformColorMode::artwork, "artwork"},
});
static_assert(enumName::covers(kModes, WaveformColorMode::artwork));
constexpr auto kModeNames = enumName::raws(kModes);

}  // namespace

EnumNameList enumNames(WaveformStyle) { return kStyleNames; }

EnumNameList enumNames(WaveformColorMode) { return kModeNames; }

}  // namespace pebra
