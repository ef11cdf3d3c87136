#pragma once

#include <QString>
#include <QVariantList>

namespace pebra::test {

// What the defaults writer (tests/helpers/DefaultsWriter.cpp) stores as
// generation g: a list large enough that a write takes a while, derived from
// g alone so that a reader can tell a whole generation from a torn one.
inline QVariantList storeContent(qint64 g) {
  QVariantList out;
  for (int i = 0; i < 600; ++i)
    out.append(QStringLiteral("generation %1 entry %2 ").arg(g).arg(i).repeated(4));
  return out;
}

}  // namespace pebra::test
