#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/EnumNames.h"

namespace pebra {

// The looks of the media page and of the home media widget.
enum class MediaStyle { classic, vinyl, backdrop, wave };
EnumNameList enumNames(MediaStyle);  // the case names

namespace mediaStyle {

// classic and vinyl show a cover beside the text.
bool hasCover(MediaStyle style);
// "mediaStyle." + raw value.
QString labelKey(MediaStyle style);

}  // namespace mediaStyle

}  // namespace pebra
