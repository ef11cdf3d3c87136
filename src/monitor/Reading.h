#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <optional>

namespace pebra {

// The eight monitor readings, in display order.
enum class Reading { cpu, gpu, memory, temp, fans, network, storage, battery };

inline size_t qHash(Reading r, size_t seed = 0) noexcept { return ::qHash(int(r), seed); }

namespace reading {
// Every reading, in case order.
const QList<Reading>& allCases();
// "cpu", "gpu", "memory", "temp", "fans", "network", "storage", "battery".
QString rawValue(Reading r);
// The reading whose raw value equals text exactly; none for any other text.
std::optional<Reading> fromRawValue(const QString& text);
}  // namespace reading

}  // namespace pebra
