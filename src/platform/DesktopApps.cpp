/*
 * Looks up an application's name and icon through DesktopEntries, and separately prepares Qt's
 * icon theme settings so that such icon names can be found.
 */
#include "platform/DesktopApps.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>

#include "platform/DesktopEntries.h"

namespace pebra::platform {

std::optional<DesktopApp> LinuxDesktopApps::find(const QString& id) const {
  const auto path = DesktopEntries::locate(id, DesktopEntries::searchDirectories());
  if (!path) return std::nullopt;
  const auto entry = DesktopEntries::read(*path);
  // The first file found decides. A hidden entry in the user's folder therefore masks a visible
  // one of the same id in a system folder, as no later folder is tried.
  if (!entry || entry->hidden || entry->type != QLatin1String("Application")) return std::nullopt;
  return DesktopApp{entry->name, entry->icon};
}

void useIconThemeFallback() {
  static bool done = false;
  if (done) return;
  done = true;
  QStringList paths = QIcon::themeSearchPaths();
  QStringList dirs{QDir::homePath() + QStringLiteral("/.icons")};
  for (const QString& d : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
    dirs.append(d + QStringLiteral("/icons"));
  for (const QString& d : std::as_const(dirs))
    if (!paths.contains(d)) paths.append(d);
  // Paths already set keep their rank and the new ones follow them; Qt is left alone when nothing
  // was added.
  if (paths != QIcon::themeSearchPaths()) QIcon::setThemeSearchPaths(paths);
  const QString base = QStringLiteral("hicolor");
  auto installed = [&paths](const QString& theme) {
    for (const QString& p : std::as_const(paths))
      if (QFileInfo::exists(p + QLatin1Char('/') + theme + QStringLiteral("/index.theme"))) return true;
    return false;
  };
  // A theme counts as installed when one of the paths holds its index.theme.
  if (QIcon::themeName().isEmpty() || !installed(QIcon::themeName())) QIcon::setThemeName(base);
  if (QIcon::fallbackThemeName().isEmpty()) QIcon::setFallbackThemeName(base);
}

QString LinuxDesktopApps::iconOf(const QByteArray& entry) {
  const auto parsed = DesktopEntries::parse(entry);
  return parsed ? parsed->icon : QString();
}

}  // namespace pebra::platform
