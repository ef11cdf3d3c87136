/*
 * Joins a path to PEBRA_SYSTEM_ROOT, read afresh on each call, and cleans away the doubled slash.
 */
#include "platform/SystemRoot.h"

#include <QDir>

namespace pebra::platform {

QString systemPath(const QString& absolutePath) {
  const QString root = qEnvironmentVariable("PEBRA_SYSTEM_ROOT");
  if (root.isEmpty()) return absolutePath;
  return QDir::cleanPath(root + QLatin1Char('/') + absolutePath);
}

}  // namespace pebra::platform
