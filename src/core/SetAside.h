#pragma once

#include <QDateTime>
#include <QString>

namespace pebra {

// A stored file that cannot be read is kept under a new name before the
// first save would replace it.

// The set-aside name of a file at a moment: "<file>.bad-yyyyMMddTHHmmss" (UTC).
QString setAsideName(const QString& file, const QDateTime& utc);
// Renames the file to its set-aside name at that moment, with "-2", "-3" ...
// added while that name is taken (nothing is overwritten); false when the
// rename fails.
bool setAsideFile(const QString& file, const QDateTime& utc);

}  // namespace pebra
