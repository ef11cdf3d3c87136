#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pebra {

// Program icons by executable path, for the process lists: the Icon of the
// desktop entry that starts the program (platform::ProgramEntries), as a
// file or a theme icon; else the theme's "application-x-executable"; else a
// plain glyph. Pebra's own executable without an entry shows Pebra's icon.
// Each path is looked up once for the process's lifetime.
class AppIcons {
 public:
  AppIcons() = delete;
  // The icon of the program at `path`, from the cache after the first call.
  static QIcon icon(const QString& path);
  // Lookups done so far (one per path).
  static int lookups();
  // The image provider's URL of a path's icon ("image://pebra-programicon/"
  // and the path percent-encoded).
  static QUrl url(const QString& path);
  // The drawn icon of a URL's id at a size in pixels.
  static QImage image(const QString& id, const QSize& size);
};

// QML: the singleton "AppIcons" (AppIcons.url(path)); the first URL it
// gives adds the image provider to its engine.
class AppIconsObject : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(AppIcons)
  QML_SINGLETON

 public:
  using QObject::QObject;
  Q_INVOKABLE QUrl url(const QString& path) const;
};

}  // namespace pebra
