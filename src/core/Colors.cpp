/*
 * Converts between colours and six-digit hex text, with one byte for each of red, green and blue.
 */
#include "core/Colors.h"

#include <algorithm>
#include <cmath>

namespace pebra {

namespace {

// Spaces and tabs, without line breaks.
bool isBlank(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

// Two upper-case hexadecimal digits of a 0...1 component.
QString channel(double f) {
  // Clamped before scaling, so the result stays within two digits: 0.5 gives 127.5, rounds to 128
  // and becomes "80". A value of 5 is padded to "05".
  const int v = int(std::round(std::clamp(f, 0.0, 1.0) * 255.0));
  return QString::number(v, 16).toUpper().rightJustified(2, u'0');
}

}  // namespace

std::optional<QColor> colorFromHex(const QString& text) {
  qsizetype from = 0;
  qsizetype to = text.size();
  while (from < to && isBlank(text[from])) ++from;
  while (to > from && isBlank(text[to - 1])) --to;
  QStringView s = QStringView(text).mid(from, to - from);
  if (s.startsWith(u'#')) s = s.mid(1);
  // Counted without the "#" but with a "+", so "+12345" passes and reads as 012345.
  if (s.size() != 6) return std::nullopt;
  // A leading "+" is part of the number syntax; anything else must be a digit.
  QStringView digits = s.startsWith(u'+') ? s.mid(1) : s;
  if (digits.isEmpty()) return std::nullopt;
  quint64 n = 0;
  for (QChar c : digits) {
    const char16_t u = c.unicode();
    int d;
    if (u >= '0' && u <= '9') d = u - '0';
    else if (u >= 'a' && u <= 'f') d = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F') d = u - 'A' + 10;
    else return std::nullopt;
    // Six digits at most fill 24 bits, so this cannot overflow. "34C759" gives 0x34C759, from
    // which the shifts below take 0x34, 0xC7 and 0x59.
    n = n * 16 + quint64(d);
  }
  const double r = double((n >> 16) & 0xFF) / 255.0;
  const double g = double((n >> 8) & 0xFF) / 255.0;
  const double b = double(n & 0xFF) / 255.0;
  return QColor::fromRgbF(float(r), float(g), float(b), 1.0f);
}

QString hexString(const QColor& color) {
  const QColor c = color.isValid() ? color.toRgb() : QColor(Qt::white);
  return u'#' + channel(c.redF()) + channel(c.greenF()) + channel(c.blueF());
}

QColor standardGreen() { return QColor::fromRgb(0x34, 0xC7, 0x59); }

}  // namespace pebra
