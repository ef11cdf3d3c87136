/*
 * Scans the pattern once, copying plain characters and using up one argument per placeholder.
 * Position alone pairs them: "%d" given a text inserts that text.
 */
#include "core/Format.h"

#include <vector>

namespace pebra {

QString FormatArg::text() const {
  if (const auto* i = std::get_if<qint64>(&m_value)) return QString::number(*i);
  return std::get<QString>(m_value);
}

QString format(const QString& pattern, std::initializer_list<FormatArg> args) {
  const std::vector<FormatArg> list(args);
  QString out;
  out.reserve(pattern.size() + 16);
  size_t next = 0;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern.at(i);
    if (c != '%' || i + 1 >= pattern.size()) {
      out.append(c);
      continue;
    }
    const QChar n = pattern.at(i + 1);
    if (n == '%') {
      out.append('%');
      ++i;
    } else if (n == 'd' || n == '@') {
      if (next < list.size()) {
        out.append(list[next++].text());
      } else {
        out.append(c).append(n);
      }
      ++i;
    } else {
      // Only the "%" is copied; the next round copies the following character, so "%x" comes out
      // as written.
      out.append(c);
    }
  }
  return out;
}

}  // namespace pebra
