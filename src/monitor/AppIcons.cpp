/*
 * Finds an icon for a program's path and serves it to QML, keeping each result for the life of the
 * process. QML gets a URL with the path percent-encoded in it; when the engine loads that URL, the
 * provider decodes the path and asks icon(), which answers from the cache or does the lookup. One
 * mutex guards the icons, the lookup count and the program entries.
 */
#include "monitor/AppIcons.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPixmap>
#include <QQmlEngine>
#include <QQuickImageProvider>

#include "platform/ProgramEntries.h"

namespace pebra {

namespace {

const QString kProvider = QStringLiteral("pebra-programicon");

struct Cache {
  QMutex lock;
  QHash<QString, QIcon> icons;
  int lookups = 0;
  std::optional<platform::ProgramEntries> entries;
};

Cache& cache() {
  static Cache c;
  return c;
}

// A rounded square with a frame, for programs that have nothing to show.
QIcon glyph() {
  QPixmap pixmap(68, 68);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(255, 255, 255, 150), 4));
  p.setBrush(QColor(255, 255, 255, 40));
  p.drawRoundedRect(QRectF(8, 8, 52, 52), 12, 12);
  p.setPen(QPen(QColor(255, 255, 255, 150), 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(20, 24), QPointF(28, 32));
  p.drawLine(QPointF(28, 32), QPointF(20, 40));
  p.drawLine(QPointF(32, 42), QPointF(46, 42));
  return QIcon(pixmap);
}

// Falls through from the icon of the program's entry to the bundled icon if the path is this
// application's own, then to the theme's generic executable icon, and last to the drawn glyph.
QIcon lookup(platform::ProgramEntries& entries, const QString& path) {
  if (const auto entry = entries.find(path); entry && !entry->icon.isEmpty()) {
    const QString& name = entry->icon;
    if (name.startsWith(QLatin1Char('/'))) {
      if (QFileInfo(name).isFile()) {
        QIcon file(name);
        // A QIcon made from a file can be non-null although the file does not decode, so it has to
        // report a size or render a pixmap before it is accepted.
        if (!file.availableSizes().isEmpty() || !file.pixmap(34, 34).isNull()) return file;
      }
    } else if (QIcon::hasThemeIcon(name)) {
      return QIcon::fromTheme(name);
    }
  }
  if (!path.isEmpty() && path == QCoreApplication::applicationFilePath()) {
    const QIcon own(QStringLiteral(":/pebra/pebra.svg"));
    if (!own.pixmap(34, 34).isNull()) return own;
  }
  if (QIcon::hasThemeIcon(QStringLiteral("application-x-executable")))
    return QIcon::fromTheme(QStringLiteral("application-x-executable"));
  return glyph();
}

class ProgramIconProvider : public QQuickImageProvider {
 public:
  ProgramIconProvider() : QQuickImageProvider(QQmlImageProviderBase::Image) {}
  QImage requestImage(const QString& id, QSize* size, const QSize& requested) override {
    const QImage image = AppIcons::image(id, requested);
    if (size) *size = image.size();
    return image;
  }
};

}  // namespace

QIcon AppIcons::icon(const QString& path) {
  Cache& c = cache();
  // Held during the lookup too, so two threads asking for the same new path cause one lookup.
  QMutexLocker hold(&c.lock);
  if (const auto it = c.icons.constFind(path); it != c.icons.cend()) return *it;
  if (!c.entries) c.entries.emplace();
  ++c.lookups;
  const QIcon icon = lookup(*c.entries, path);
  // Fallback icons are stored as well, so a program without an icon of its own is not looked up
  // again.
  c.icons.insert(path, icon);
  return icon;
}

int AppIcons::lookups() {
  Cache& c = cache();
  QMutexLocker hold(&c.lock);
  return c.lookups;
}

QUrl AppIcons::url(const QString& path) {
  // Slashes are encoded too: "/usr/bin/a" becomes "%2Fusr%2Fbin%2Fa".
  return QUrl(QStringLiteral("image://") + kProvider + QLatin1Char('/') +
              QString::fromLatin1(QUrl::toPercentEncoding(path)));
}

QImage AppIcons::image(const QString& id, const QSize& size) {
  const QSize want(size.width() > 0 ? size.width() : 34, size.height() > 0 ? size.height() : 34);
  return icon(QUrl::fromPercentEncoding(id.toUtf8())).pixmap(want).toImage();
}

QUrl AppIconsObject::url(const QString& path) const {
  // Null for an object that no QML engine made; the URL is then returned without installing a
  // provider.
  QQmlEngine* engine = qmlEngine(this);
  if (engine && !engine->imageProvider(kProvider)) engine->addImageProvider(kProvider, new ProgramIconProvider);
  return AppIcons::url(path);
}

}  // namespace pebra
