#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace pebra {

// A colour from "#RRGGBB" (the "#" optional, surrounding spaces and tabs
// ignored); std::nullopt for any other text.
std::optional<QColor> colorFromHex(const QString& text);

// "#RRGGBB" of a colour in sRGB, upper-case digits; an invalid colour gives
// the text of white.
QString hexString(const QColor& color);

// The standard green of the interface, #34C759.
QColor standardGreen();

}  // namespace pebra
