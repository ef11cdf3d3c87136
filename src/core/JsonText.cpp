/*
 * Appends JSON strings and numbers to the caller's buffer, after whatever it already holds.
 * Strings are converted from UTF-16 to UTF-8 by hand in one pass.
 */
#include "core/JsonText.h"

#include <QLocale>
#include <cmath>

namespace pebra {

void appendJsonString(QByteArray& out, const QString& text) {
  static const char hex[] = "0123456789abcdef";
  const auto* s = reinterpret_cast<const char16_t*>(text.utf16());
  const qsizetype n = text.size();
  // Written through a pointer into room for the worst case (every unit a
  // six-byte escape), then cut to what was written.
  const qsizetype at = out.size();
  // Two bytes are for the quotes, so 3 units reserve 20 bytes. The pointer taken next stays valid
  // only while the buffer is not resized, hence no append inside the loop.
  out.resize(at + 2 + n * 6);
  char* p = out.data() + at;
  auto escape = [&](char16_t u) {
    *p++ = '\\';
    *p++ = 'u';
    *p++ = hex[(u >> 12) & 15];
    *p++ = hex[(u >> 8) & 15];
    *p++ = hex[(u >> 4) & 15];
    *p++ = hex[u & 15];
  };
  *p++ = '"';
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t u = s[i];
    if (u < 0x80) {
      if (u == '"' || u == '\\') {
        *p++ = '\\';
        *p++ = char(u);
      } else if (u < 0x20) {
        escape(u);
      } else {
        *p++ = char(u);
      }
    } else if (u < 0x800) {
      *p++ = char(0xC0 | (u >> 6));
      *p++ = char(0x80 | (u & 0x3F));
    } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
      // The increment consumes the low half of the pair, so it is not read again. U+1F600 becomes
      // F0 9F 98 80.
      const char32_t c = QChar::surrogateToUcs4(u, s[++i]);
      *p++ = char(0xF0 | (c >> 18));
      *p++ = char(0x80 | ((c >> 12) & 0x3F));
      *p++ = char(0x80 | ((c >> 6) & 0x3F));
      *p++ = char(0x80 | (c & 0x3F));
    } else if (QChar::isSurrogate(u)) {
      // Only unpaired halves get here, because the branch above takes whole pairs.
      escape(u);
    } else {
      *p++ = char(0xE0 | (u >> 12));
      *p++ = char(0x80 | ((u >> 6) & 0x3F));
      *p++ = char(0x80 | (u & 0x3F));
    }
  }
  *p++ = '"';
  out.resize(p - out.constData());
}

void appendJsonNumber(QByteArray& out, double value) {
  out += std::isfinite(value) ? QByteArray::number(value, 'g', QLocale::FloatingPointShortest) : QByteArray("null");
}

}  // namespace pebra
