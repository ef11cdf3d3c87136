/*
 * Turns a path into its theme icon by finding the MIME type, trying icon names from exact to
 * general and keeping the result.
 */
#include "shelf/TrayFileIcon.h"

#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QMimeDatabase>

namespace pebra::trayFileIcon {

QImage of(const QString& path, int side) {
  static const QMimeDatabase db;
  const QFileInfo info(path);
  const QMimeType type = info.isDir() ? db.mimeTypeForName(QStringLiteral("inode/directory"))
                                      : db.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
  static QHash<QString, QImage> cache;
  const QString key = type.name() + QLatin1Char('#') + QString::number(side);
  if (const auto it = cache.constFind(key); it != cache.constEnd()) return *it;
  QIcon icon = QIcon::fromTheme(type.iconName());
  if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
  if (icon.isNull()) icon = QIcon::fromTheme(info.isDir() ? QStringLiteral("folder") : QStringLiteral("text-x-generic"));
  const QImage image = icon.isNull() ? QImage() : icon.pixmap(side, side).toImage();
  // A null image is kept too, so a type without an icon is not searched for again; a PNG at side
  // 128 has the key "image/png#128".
  cache.insert(key, image);
  return image;
}

}  // namespace pebra::trayFileIcon
