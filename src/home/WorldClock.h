#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace pebra {

// World-clock texts.
struct WorldClock {
  // The offset of `zone` against `from` at `at`, daylight saving included:
  // a sign, the whole hours, "h" and, when not whole, the minutes in two
  // digits ("+5h30", "-3h", "+0h").
  static QString offset(const QTimeZone& zone, const QTimeZone& from, const QDateTime& at);
};

}  // namespace pebra
