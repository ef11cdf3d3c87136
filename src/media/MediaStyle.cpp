/*
 * Ties each media style to its raw name; the same table serves the enum helpers and, through
 * rawValue, the translation keys, so vinyl gives "mediaStyle.vinyl".
 */
#include "media/MediaStyle.h"

namespace pebra::mediaStyle {

namespace {

constexpr auto kNames = std::to_array<EnumName<MediaStyle>>({
    {MediaStyle::classic, "classic"},
    {MediaStyle::vinyl, "vinyl"},
    {MediaStyle::backdrop, "backdrop"},
    {MediaStyle::wave, "wave"},
});
// Names the last enumerator, so it must be updated when a style is appended.
static_assert(enumName::covers(kNames, MediaStyle::wave));
constexpr auto kRaw = enumName::raws(kNames);

}  // namespace

bool hasCover(MediaStyle style) { return style == MediaStyle::classic || style == MediaStyle::vinyl; }

QString labelKey(MediaStyle style) { return QStringLiteral("mediaStyle.") + enumName::rawValue(style); }

}  // namespace pebra::mediaStyle

namespace pebra {

EnumNameList enumNames(MediaStyle) { return mediaStyle::kRaw; }

}  // namespace pebra
