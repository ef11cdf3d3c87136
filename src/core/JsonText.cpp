#include "core/JsonText.h"

#include <QLocale>
#include <cmath>

namespace pebra {

void appendJsonString(QByteArray& out, const QString& text) {
  static const char hex[] = "0123456789abcdef";
  auto escape = [&](char16_t u) {
    out += "\\u";
    out += hex[(u >> 12) & 15];
    out += hex[(u >> 8) & 15];
    out += hex[(u >> 4) & 15];
    out += hex[u & 15];
  };
  out += '"';
  const auto* s = reinterpret_cast<const char16_t*>(text.utf16());
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t u = s[i];
    if (u < 0x80) {
      if (u == '"' || u == '\\') {
        out += '\\';
        out += char(u);
      } else if (u < 0x20) {
        escape(u);
      } else {
        out += char(u);
      }
    } else if (u < 0x800) {
      out += char(0xC0 | (u >> 6));
      out += char(0x80 | (u & 0x3F));
    } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
      const char32_t c = QChar::surrogateToUcs4(u, s[++i]);
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else if (QChar::isSurrogate(u)) {
      escape(u);
    } else {
      out += char(0xE0 | (u >> 12));
      out += char(0x80 | ((u >> 6) & 0x3F));
      out += char(0x80 | (u & 0x3F));
    }
  }
  out += '"';
}

void appendJsonNumber(QByteArray& out, double value) {
  out += std::isfinite(value) ? QByteArray::number(value, 'g', QLocale::FloatingPointShortest) : QByteArray("null");
}

}  // namespace pebra
