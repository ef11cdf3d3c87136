/*
 * Produces thumbnails on a one-thread pool and hands them to callbacks, with a memory cache in
 * front. thumbnail() answers from that cache or joins the waiters for the same key, and the first
 * waiter starts a job. The job decodes images itself; other files are looked up in the thumbnail
 * cache and, when absent, go through generate() to the thumbnailer. finish() then stores the
 * image, calls the waiters and lowers the pending count. The jobs do not touch m_cache or
 * m_waiters, which have no lock.
 */
#include "shelf/TrayThumbnailLoader.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeDatabase>
#include <QScreen>
#include <QtConcurrent>

#include "platform/Thumbnailer.h"
#include "shelf/ConvertFormat.h"
#include "shelf/ImageFiles.h"
#include "shelf/ThumbnailCache.h"

namespace pebra {

namespace {

struct Made {
  QImage image;
  // Not in the thumbnail cache: the type to ask the thumbnailer with.
  QString generateAs;
};

QImage fit(const QImage& image, int maxPx) {
  if (image.isNull() || maxPx <= 0) return {};
  if (image.width() <= maxPx && image.height() <= maxPx) return image;
  return image.scaled(maxPx, maxPx, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

TrayThumbnailLoader& TrayThumbnailLoader::shared() {
  static TrayThumbnailLoader* loader = new TrayThumbnailLoader;
  return *loader;
}

TrayThumbnailLoader::TrayThumbnailLoader() { m_pool.setMaxThreadCount(1); }

TrayThumbnailLoader::~TrayThumbnailLoader() { m_pool.waitForDone(); }

QString TrayThumbnailLoader::cacheKey(const QUrl& url, qreal size) {
  return url.toLocalFile() + QLatin1Char('#') + QString::number(qint64(size));
}

bool TrayThumbnailLoader::isImage(const QUrl& url) { return fileType::isImage(url); }

qreal TrayThumbnailLoader::scale() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->devicePixelRatio() : 2.0;
}

QImage TrayThumbnailLoader::imageThumbnail(const QUrl& url, int maxPx) {
  if (maxPx <= 0) return {};
  const QString path = url.toLocalFile();
  const QString ext = fileType::lowerExtension(url);
  if (ext == QLatin1String("heic") || ext == QLatin1String("heif")) return fit(imageFiles::read(path), maxPx);
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  // Setting the reduced size before reading lets the decoder do less work. A 10000 × 20 image at
  // 128 scales to 128 × 0, so the height is raised to 1.
  if (size.isValid() && (size.width() > maxPx || size.height() > maxPx))
    reader.setScaledSize(size.scaled(maxPx, maxPx, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
  return fit(reader.read(), maxPx);
}

void TrayThumbnailLoader::thumbnail(const QUrl& url, qreal size, QObject* context, Done done) {
  const QString key = cacheKey(url, size);
  if (const auto it = m_cache.constFind(key); it != m_cache.constEnd()) {
    if (done) done(*it);
    return;
  }
  // Read before the next line, whose operator[] creates the entry and would make every request
  // look like one already running.
  const bool running = m_waiters.contains(key);
  m_waiters[key].append({QPointer<QObject>(context), context != nullptr, std::move(done)});
  if (running) return;
  ++m_pending;
  emit pendingChanged();
  const int maxPx = int(size * scale());
  const bool image = isImage(url);
  auto* watcher = new QFutureWatcher<Made>(this);
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, url, key, maxPx, image] {
    const Made made = watcher->result();
    watcher->deleteLater();
    if (image || made.generateAs.isEmpty()) return finish(key, made.image, true);
    generate(url, key, maxPx, made.generateAs);
  });
  watcher->setFuture(QtConcurrent::run(&m_pool, [url, maxPx, image]() -> Made {
    if (image) return {imageThumbnail(url, maxPx), {}};
    const QString path = url.toLocalFile();
    if (!QFileInfo::exists(path)) return {};
    QImage cached = thumbnailCache::lookup(path, maxPx);
    if (!cached.isNull()) return {cached, {}};
    static const QMimeDatabase db;
    return {{}, db.mimeTypeForFile(path).name()};
  }));
}

void TrayThumbnailLoader::generate(const QUrl& url, const QString& key, int maxPx, const QString& mime) {
  const QString path = QFileInfo(url.toLocalFile()).absoluteFilePath();
  QPointer<TrayThumbnailLoader> self(this);
  // The thumbnailer only reports success, so the picture is read back from the thumbnail cache,
  // again on the pool to keep file reading out of this callback.
  platform::Thumbnails::get().queue(
      thumbnailCache::uriOf(path), mime, thumbnailCache::requestFlavorFor(maxPx), [self, path, key, maxPx](bool ok) {
        if (!self) return;
        // A thumbnailer that could not make one leaves the cache as it is.
        if (!ok) return self->finish(key, {}, false);
        auto* watcher = new QFutureWatcher<QImage>(self);
        connect(watcher, &QFutureWatcherBase::finished, self, [self, watcher, key] {
          const QImage image = watcher->result();
          watcher->deleteLater();
          self->finish(key, image, true);
        });
        watcher->setFuture(
            QtConcurrent::run(&self->m_pool, [path, maxPx] { return thumbnailCache::lookup(path, maxPx); }));
      });
}

void TrayThumbnailLoader::finish(const QString& key, const QImage& image, bool store) {
  if (store) {
    // A null image is not kept, so the next request tries again. The cache is filled before the
    // waiters run, so one that asks again gets this image at once.
    if (image.isNull()) m_cache.remove(key);
    else m_cache.insert(key, image);
  }
  deliver(key, image);
  --m_pending;
  emit pendingChanged();
}

void TrayThumbnailLoader::deliver(const QString& key, const QImage& image) {
  // take() removes the entry first, so a callback that asks for an uncached key again starts a new
  // request instead of joining a list already being delivered.
  const QList<Waiter> waiters = m_waiters.take(key);
  // A waiter made without a context is still called, but one whose context has been destroyed is
  // skipped. The pointer is null in both cases, so bound tells them apart.
  for (const Waiter& w : waiters)
    if ((!w.bound || w.context) && w.done) w.done(image);
}

}  // namespace pebra
