/*
 * Finds a free time-stamped name for a file and moves the file there.
 */
#include "core/SetAside.h"

#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

namespace pebra {

QString setAsideName(const QString& file, const QDateTime& utc) {
  return file + QStringLiteral(".bad-") + utc.toTimeZone(QTimeZone::utc()).toString(QStringLiteral("yyyyMMddTHHmmss"));
}

bool setAsideFile(const QString& file, const QDateTime& utc) {
  const QString base = setAsideName(file, utc);
  QString name = base;
  // Stops at the first free name: with the plain name and "-2" taken, n reaches 3.
  for (int n = 2; QFileInfo::exists(name); ++n) name = base + QLatin1Char('-') + QString::number(n);
  return QFile::rename(file, name);
}

}  // namespace pebra
