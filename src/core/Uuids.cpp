/*
 * Converts between ids and their text.
 */
#include "core/Uuids.h"

namespace pebra {

std::optional<QUuid> uuidFromCanonical(const QString& text) {
  if (text.size() != 36) return std::nullopt;
  const QUuid id = QUuid::fromString(text);
  // A failed parse also yields a null id, so the text itself tells the two apart.
  if (id.isNull() && text != QLatin1String("00000000-0000-0000-0000-000000000000")) return std::nullopt;
  return id;
}

QString uuidText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

}  // namespace pebra
