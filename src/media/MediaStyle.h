#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace pebra {

// The looks of the media page and of the home media widget.
enum class MediaStyle { classic, vinyl, backdrop, wave };

namespace mediaStyle {

const QList<MediaStyle>& allCases();
QString rawValue(MediaStyle style);  // the case name
// Exact case name; std::nullopt for any other text.
std::optional<MediaStyle> fromRawValue(const QString& raw);
// classic and vinyl show a cover beside the text.
bool hasCover(MediaStyle style);
// "mediaStyle." + raw value.
QString labelKey(MediaStyle style);

}  // namespace mediaStyle

}  // namespace pebra
