#pragma once

#include <QByteArray>
#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <optional>

namespace pebra {

// The user's applications for the launcher, each named by the path of its
// desktop entry (what "launcherApps" holds): the desktop's favourites, every
// installed application, and a cached icon per path. Main thread only.
// (Starting an application is platform::AppLauncher's.)
class AppLauncher {
 public:
  static constexpr int kMaxDock = 8;

  // The first 8 of the desktop's favourites that are installed, in its
  // order; empty when the desktop keeps none.
  static QStringList dockApps();
  // dockApps() from given favourites' ids and applications folders.
  static QStringList dockAppsFrom(const QStringList& ids, const QStringList& directories);

  // The entries directly in DesktopEntries::searchDirectories() that are
  // applications shown in menus, sorted by Name (case-insensitive, the
  // user's locale, equal names keeping folder and file order); an
  // application in two folders is listed twice.
  static QStringList installed();
  static QStringList installedIn(const QStringList& directories);

  // The Name of an entry that belongs in the list: an Application that is
  // neither Hidden nor NoDisplay; none for any other data.
  static std::optional<QString> listedName(const QByteArray& entry);

  // The entry's Icon (a file path, else a theme icon), else the theme's
  // generic application icon, else a plain tile; fetched once per path and
  // then served from the cache.
  static QIcon icon(const QString& path);

 private:
  static QHash<QString, QIcon>& icons();
};

}  // namespace pebra
