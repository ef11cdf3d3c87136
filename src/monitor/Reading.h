#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <optional>

#include "core/EnumNames.h"

namespace pebra {

// The eight monitor readings, in display order.
enum class Reading { cpu, gpu, memory, temp, fans, network, storage, battery };

// "cpu", "gpu", "memory", "temp", "fans", "network", "storage", "battery".
EnumNameList enumNames(Reading);

inline size_t qHash(Reading r, size_t seed = 0) noexcept { return ::qHash(int(r), seed); }

}  // namespace pebra
