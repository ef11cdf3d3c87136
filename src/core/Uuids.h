#pragma once

#include <QString>
#include <QUuid>
#include <optional>

namespace pebra {

// The id a text names in the canonical 8-4-4-4-12 form, in either case;
// none for any other text.
std::optional<QUuid> uuidFromCanonical(const QString& text);
// The upper-case canonical form, without braces.
QString uuidText(const QUuid& id);

}  // namespace pebra
