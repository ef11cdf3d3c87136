#pragma once

#include <QString>

namespace pebra {

// The shortest decimal text that reads back as the same double, with ".0"
// added to a whole number written without exponent ("13.0", "52.52",
// "1741852800.0", "1e+16").
QString decimalText(double value);

}  // namespace pebra
