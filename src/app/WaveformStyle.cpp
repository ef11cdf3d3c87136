/*
 * Gives two enums their text forms from one table each, which serves the case list and both
 * directions of conversion, so the three cannot drift apart. Settings hold these texts, so
 * renaming one leaves values saved under the old name without a match.
 */
#include "app/WaveformStyle.h"

#include "app/EnumNames.h"

namespace pebra {

namespace waveformStyle {

namespace {

constexpr auto kNames = std::to_array<EnumName<WaveformStyle>>({
    {WaveformStyle::bars, "bars"},
    {WaveformStyle::equalizer, "equalizer"},
});
// Names the last case. A case added after equalizer needs a row above and must take its place
// here.
static_assert(enumNames::covers(kNames, WaveformStyle::equalizer));

}  // namespace

const QList<WaveformStyle>& allCases() {
  static const QList<WaveformStyle> all = enumNames::allCases<WaveformStyle>(kNames);
  return all;
}

QString rawValue(WaveformStyle style) { return enumNames::rawValue(kNames, style); }

std::optional<WaveformStyle> fromRawValue(const QString& raw) { return enumNames::fromRaw<WaveformStyle>(kNames, raw); }

}  // namespace waveformStyle

namespace waveformColorMode {

namespace {

constexpr auto kNames = std::to_array<EnumName<WaveformColorMode>>({
    {WaveformColorMode::custom, "custom"},
    {WaveformColorMode::artwork, "artwork"},
});
static_assert(enumNames::covers(kNames, WaveformColorMode::artwork));

}  // namespace

const QList<WaveformColorMode>& allCases() {
  static const QList<WaveformColorMode> all = enumNames::allCases<WaveformColorMode>(kNames);
  return all;
}

QString rawValue(WaveformColorMode mode) { return enumNames::rawValue(kNames, mode); }

std::optional<WaveformColorMode> fromRawValue(const QString& raw) {
  return enumNames::fromRaw<WaveformColorMode>(kNames, raw);
}

}  // namespace waveformColorMode

}  // namespace pebra
