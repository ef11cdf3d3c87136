#include "media/MediaStyle.h"

namespace pebra::mediaStyle {

const QList<MediaStyle>& allCases() {
  static const QList<MediaStyle> all{MediaStyle::classic, MediaStyle::vinyl, MediaStyle::backdrop, MediaStyle::wave};
  return all;
}

QString rawValue(MediaStyle style) {
  switch (style) {
    case MediaStyle::classic: return QStringLiteral("classic");
    case MediaStyle::vinyl: return QStringLiteral("vinyl");
    case MediaStyle::backdrop: return QStringLiteral("backdrop");
    case MediaStyle::wave: return QStringLiteral("wave");
  }
  return {};
}

std::optional<MediaStyle> fromRawValue(const QString& raw) {
  for (MediaStyle s : allCases())
    if (rawValue(s) == raw) return s;
  return std::nullopt;
}

bool hasCover(MediaStyle style) { return style == MediaStyle::classic || style == MediaStyle::vinyl; }

QString labelKey(MediaStyle style) { return QStringLiteral("mediaStyle.") + rawValue(style); }

}  // namespace pebra::mediaStyle
