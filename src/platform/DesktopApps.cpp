#include "platform/DesktopApps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>

#include "platform/DesktopEntries.h"

namespace pebra::platform {

std::optional<DesktopApp> LinuxDesktopApps::find(const QString& id) const {
  const auto path = DesktopEntries::locate(id, DesktopEntries::searchDirectories());
  if (!path) return std::nullopt;
  QFile f(*path);
  if (!f.open(QIODevice::ReadOnly) || f.size() > 1024 * 1024) return std::nullopt;
  const QByteArray data = f.readAll();
  const auto entry = DesktopEntries::parse(data);
  if (!entry || entry->hidden || entry->type != QLatin1String("Application")) return std::nullopt;
  return DesktopApp{entry->name, iconOf(data)};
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
  if (paths != QIcon::themeSearchPaths()) QIcon::setThemeSearchPaths(paths);
  const QString base = QStringLiteral("hicolor");
  auto installed = [&paths](const QString& theme) {
    for (const QString& p : std::as_const(paths))
      if (QFileInfo::exists(p + QLatin1Char('/') + theme + QStringLiteral("/index.theme"))) return true;
    return false;
  };
  if (QIcon::themeName().isEmpty() || !installed(QIcon::themeName())) QIcon::setThemeName(base);
  if (QIcon::fallbackThemeName().isEmpty()) QIcon::setFallbackThemeName(base);
}

QString LinuxDesktopApps::iconOf(const QByteArray& entry) {
  // The same group rules as DesktopEntries::parse: the first [Desktop Entry]
  // group, the first of a repeated key.
  bool inMain = false;
  for (QString line : QString::fromUtf8(entry).split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char('#'))) continue;
    if (t.startsWith(QLatin1Char('['))) {
      if (inMain) break;
      inMain = t == QLatin1String("[Desktop Entry]");
      continue;
    }
    if (!inMain) continue;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq > 0 && line.left(eq).trimmed() == QLatin1String("Icon"))
      return DesktopEntries::unescape(line.mid(eq + 1).trimmed());
  }
  return {};
}

}  // namespace pebra::platform
