/*
 * Writes a double as short text that still shows it is a decimal number.
 */
#include "services/DecimalText.h"

#include <QByteArray>
#include <QLocale>
#include <cmath>

namespace pebra {

QString decimalText(double value) {
  QString s = QString::fromLatin1(QByteArray::number(value, 'g', QLocale::FloatingPointShortest));
  // Infinity and NaN contain neither mark, so the finite test keeps ".0" off them.
  if (std::isfinite(value) && !s.contains(u'.') && !s.contains(u'e')) s += QStringLiteral(".0");
  return s;
}

}  // namespace pebra
