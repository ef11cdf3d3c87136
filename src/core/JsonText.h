#pragma once

#include <QByteArray>
#include <QString>

namespace pebra {

// Pieces of hand-written compact JSON, as Qt's JSON writer would write them.

// A text as a JSON string in UTF-8. A lone surrogate (text read from JSON may
// hold one as a "\\u" escape) is written as such an escape, so that the text
// reads back unchanged.
void appendJsonString(QByteArray& out, const QString& text);

// A number in its shortest form that reads back to the same double; null for
// one that is not finite.
void appendJsonNumber(QByteArray& out, double value);

}  // namespace pebra
