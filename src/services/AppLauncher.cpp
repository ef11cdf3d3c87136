/*
 * Finds applications through their desktop entry files and hands them on as file paths. The dock
 * list follows the order of the favourites, while the installed list is read from the folders and
 * sorted by name. Both have a variant that takes its folders as arguments, and the plain one calls
 * it with the desktop's own. Icons are looked up by the same paths and kept in one cache for the
 * process.
 */
#include "services/AppLauncher.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "platform/DesktopEntries.h"
#include "platform/Favourites.h"

namespace pebra {

namespace {

using platform::DesktopEntries;

// Desktop entries are small; a huge file is not one.
constexpr qint64 kMaxEntryBytes = 1024 * 1024;

// Gives nothing for a file that can't be opened, is over the size limit or does not parse, so
// callers treat all three as a missing entry.
std::optional<platform::DesktopEntry> entryAt(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxEntryBytes) return std::nullopt;
  return DesktopEntries::parse(f.readAll());
}

QIcon plainTile() {
  QPixmap tile(64, 64);
  tile.fill(Qt::transparent);
  QPainter p(&tile);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x8e, 0x8e, 0x93));
  p.drawRoundedRect(QRectF(4, 4, 56, 56), 13, 13);
  // Painting must be finished before the icon takes the pixmap.
  p.end();
  return QIcon(tile);
}

}  // namespace

QStringList AppLauncher::dockApps() {
  return dockAppsFrom(platform::Favourites::get().favourites(), DesktopEntries::searchDirectories());
}

QStringList AppLauncher::dockAppsFrom(const QStringList& ids, const QStringList& directories) {
  QStringList out;
  for (const QString& id : ids) {
    // The limit counts accepted entries, not ids: of ten favourites with two not installed, the
    // other eight all fit.
    if (out.size() >= kMaxDock) break;
    const auto path = DesktopEntries::locate(id, directories);
    if (!path) continue;
    const auto entry = entryAt(*path);
    // Unlike listedName(), this does not look at noDisplay or the type, so a favourite that menus
    // leave out can still appear.
    if (!entry || entry->hidden) continue;
    out << *path;
  }
  return out;
}

std::optional<QString> AppLauncher::listedName(const QByteArray& data) {
  const auto entry = DesktopEntries::parse(data);
  if (!entry || entry->type != QLatin1String("Application") || entry->hidden || entry->noDisplay) return std::nullopt;
  return entry->name;
}

QStringList AppLauncher::installed() { return installedIn(DesktopEntries::searchDirectories()); }

QStringList AppLauncher::installedIn(const QStringList& directories) {
  struct Listed {
    QString path;
    QString name;
  };
  QList<Listed> all;
  for (const QString& dir : directories) {
    const QFileInfoList files = QDir(dir).entryInfoList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
      if (file.size() > kMaxEntryBytes) continue;
      QFile f(file.absoluteFilePath());
      if (!f.open(QIODevice::ReadOnly)) continue;
      if (const auto name = listedName(f.readAll())) all.append({file.absoluteFilePath(), *name});
    }
  }
  // compare() rather than sort keys: the C locale's keys ignore the case
  // setting.
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // The sort has to be stable: entries were gathered by folder and then file name, and equal names
  // must stay in that order.
  std::stable_sort(all.begin(), all.end(),
                   [&collator](const Listed& a, const Listed& b) { return collator.compare(a.name, b.name) < 0; });
  QStringList out;
  out.reserve(all.size());
  for (const Listed& l : all) out << l.path;
  return out;
}

QHash<QString, QIcon>& AppLauncher::icons() {
  static QHash<QString, QIcon> cache;
  return cache;
}

// The fallbacks are cached like a found icon, so a path that got the plain tile keeps it until the
// process ends.
QIcon AppLauncher::icon(const QString& path) {
  const auto it = icons().constFind(path);
  if (it != icons().constEnd()) return *it;
  QIcon found;
  if (const auto entry = entryAt(path); entry && !entry->icon.isEmpty()) {
    if (QDir::isAbsolutePath(entry->icon)) {
      if (QFileInfo(entry->icon).isFile()) found = QIcon(entry->icon);
    } else if (!entry->icon.contains(QLatin1Char('/'))) {
      // A relative path containing a slash is neither a file path nor a theme name, so it falls
      // through to the generic icon.
      found = QIcon::fromTheme(entry->icon);
    }
  }
  if (found.isNull()) found = QIcon::fromTheme(QStringLiteral("application-x-executable"));
  if (found.isNull()) found = plainTile();
  icons().insert(path, found);
  return found;
}

}  // namespace pebra
