#pragma once

#include <QString>
#include <optional>

namespace pebra::mediaTime {

// "m:ss" of a number of seconds: rounded down, negatives shown as 0:00,
// minutes not wrapped into hours. NaN, infinity and values too large to be
// whole seconds give "--:--".
QString mmss(double seconds);

// Whole seconds of a time, rounded down and raised to 0; absent for NaN,
// infinity and values beyond 2^53 (where doubles stop holding whole seconds).
std::optional<qint64> wholeSeconds(double seconds);

}  // namespace pebra::mediaTime
