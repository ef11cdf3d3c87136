/*
 * Resolves per-user folders from the environment, ignoring relative values, which would otherwise
 * depend on the working directory.
 */
#include "core/XdgFolders.h"

#include <QDir>

namespace pebra {

QString xdgFolder(const char* variable, const char* fallback) {
  QString base = qEnvironmentVariable(variable);
  if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QLatin1String(fallback);
  return base;
}

QString appDataFolder() { return xdgFolder("XDG_DATA_HOME", "/.local/share") + QStringLiteral("/Pebra"); }

}  // namespace pebra
