#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QUrl>
#include <functional>

namespace pebra {

// The tray cards' thumbnails, cached per file and size for the life of the
// process (no bound, no eviction): images decoded on a worker thread at the
// shown size times the screen's scale, other files from the desktop's
// thumbnail cache, made by the desktop's thumbnailer when it answers.
// Called on the main thread; results come back on it.
class TrayThumbnailLoader : public QObject {
  Q_OBJECT

 public:
  using Done = std::function<void(const QImage&)>;

  static TrayThumbnailLoader& shared();
  TrayThumbnailLoader();
  ~TrayThumbnailLoader() override;

  // "<path>#<size truncated to an integer>".
  static QString cacheKey(const QUrl& url, qreal size);
  // Whether the file's name extension makes it an image.
  static bool isImage(const QUrl& url);
  // An image file's first image, upright, at most maxPx on its longer side
  // (never enlarged); null when it does not decode. Any thread.
  static QImage imageThumbnail(const QUrl& url, int maxPx);

  // The thumbnail of a file at `size` points: a cached one at once,
  // otherwise made in the background; `done` gets a null image when none
  // can be made. Nothing arrives once `context` (if given) is gone.
  void thumbnail(const QUrl& url, qreal size, QObject* context, Done done);
  // A cached thumbnail, or null.
  QImage cached(const QUrl& url, qreal size) const { return m_cache.value(cacheKey(url, size)); }
  qsizetype cacheSize() const { return m_cache.size(); }
  // Requests still being made.
  int pending() const { return m_pending; }
  // The main screen's scale, 2 without a screen.
  static qreal scale();

 signals:
  void pendingChanged();

 private:
  void finish(const QString& key, const QImage& image, bool store);
  void generate(const QUrl& url, const QString& key, int maxPx, const QString& mime);
  void deliver(const QString& key, const QImage& image);

  struct Waiter {
    QPointer<QObject> context;
    bool bound = false;  // a context was given
    Done done;
  };
  QHash<QString, QImage> m_cache;
  QHash<QString, QList<Waiter>> m_waiters;
  QThreadPool m_pool;
  int m_pending = 0;
};

}  // namespace pebra
