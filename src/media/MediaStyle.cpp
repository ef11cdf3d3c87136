#include "media/MediaStyle.h"

#include "app/EnumNames.h"

namespace pebra::mediaStyle {

namespace {

constexpr auto kNames = std::to_array<EnumName<MediaStyle>>({
    {MediaStyle::classic, "classic"},
    {MediaStyle::vinyl, "vinyl"},
    {MediaStyle::backdrop, "backdrop"},
    {MediaStyle::wave, "wave"},
});
static_assert(enumNames::covers(kNames, MediaStyle::wave));

}  // namespace

const QList<MediaStyle>& allCases() {
  static const QList<MediaStyle> all = enumNames::allCases<MediaStyle>(kNames);
  return all;
}

QString rawValue(MediaStyle style) { return enumNames::rawValue(kNames, style); }

std::optional<MediaStyle> fromRawValue(const QString& raw) { return enumNames::fromRaw<MediaStyle>(kNames, raw); }

bool hasCover(MediaStyle style) { return style == MediaStyle::classic || style == MediaStyle::vinyl; }

QString labelKey(MediaStyle style) { return QStringLiteral("mediaStyle.") + rawValue(style); }

}  // namespace pebra::mediaStyle
