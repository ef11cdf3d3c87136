// Pictures of items and the daily memories of the photo client.

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include "core/WorkQueue.h"
#include "photos/PhotoDrive.h"
#include "photos/PhotoTask.h"
#include "shelf/ImageFiles.h"

namespace pebra {

// Signals only when a task appears or goes away; replacing one task by another is silent.
void PhotoDrive::setUploading(std::shared_ptr<PhotoTask> task) {
  const bool was = bool(m_uploading);
  m_uploading = std::move(task);
  if (was != bool(m_uploading)) emit uploadingChanged();
}

QImage PhotoDrive::shrink(const QByteArray& data, int pixels) { return imageFiles::decode(data, pixels); }

// The size is part of the key, so "p7" at 256 pixels is held as "p7-256", apart from its other
// sizes.
QString PhotoDrive::imageKey(const QString& id, int pixels) { return id + QLatin1Char('-') + QString::number(pixels); }

// Answers within the call when the picture is cached or the user is signed out, and later on the
// main thread otherwise. Callers must be ready for both. Failure gives a null image; a cancelled
// task gets no answer.
void PhotoDrive::image(const DrivePhoto& photo, int pixels, std::function<void(QImage)> done,
                       std::shared_ptr<PhotoTask> task) {
  const QString key = imageKey(photo.id, pixels);
  if (const QImage* cached = m_images.object(key)) {
    done(*cached);
    return;
  }
  if (!m_signedIn) {
    done({});
    return;
  }
  const bool small = pixels <= kThumbnailPixels;
  // For a video "raw" is the film itself, so its thumbnail serves at every size.
  const PhotoPath path = PhotoPath::item(photo.id, small || photo.video ? "thumbnail" : "raw");
  // Compared with the shared counter once the picture is decoded; a difference means the session
  // has changed since the request.
  const quint64 generation = *m_generation;
  get(path, false,
      [this, key, pixels, small, generation, task, done = std::move(done)](Outcome outcome) mutable {
        if (task && task->cancelled()) return;
        if (!outcome.succeeded()) {
          done({});
          return;
        }
        // Decoded on a worker; the answer comes back to the main thread.
        QPointer<PhotoDrive> self(this);
        QThreadPool::globalInstance()->start([self, key, pixels, small, generation, task, current = m_generation,
                                              bytes = std::move(*outcome.body), done = std::move(done)]() mutable {
          QImage picture = shrink(bytes, pixels);
          // The client is tested only in here, on the main thread, since a test on the worker
          // could race with its destruction. Only thumbnail sizes are cached, at a cost of four
          // bytes per pixel: 200 by 100 counts as 80000.
          QMetaObject::invokeMethod(
              QCoreApplication::instance(),
              [self, key, small, generation, task, current, picture = std::move(picture), done = std::move(done)] {
                if (!self || (task && task->cancelled())) return;
                // A picture of a session signed out meanwhile is not kept.
                if (!picture.isNull() && small && generation == *current)
                  self->m_images.insert(key, new QImage(picture), qsizetype(picture.width()) * picture.height() * 4);
                done(picture);
              },
              Qt::QueuedConnection);
        });
      },
      task);
}

// Takes today's pictures if there are some, else the favourites, else all stills. The shuffle is
// seeded by the date alone, so the same photos give the same memories all day.
QList<DrivePhoto> PhotoDrive::memories(const QList<DrivePhoto>& photos, const QDateTime& now, const QTimeZone& zone,
                                       QCalendar calendar) {
  QList<DrivePhoto> stills;
  QList<DrivePhoto> favourites;
  for (const DrivePhoto& p : photos) {
    if (p.video) continue;
    stills.append(p);
    if (p.favorite) favourites.append(p);
  }
  QList<DrivePhoto> pool = pick(Filter::today, stills, now, zone, calendar);
  if (pool.isEmpty()) pool = favourites.isEmpty() ? stills : favourites;

  const QCalendar::YearMonthDay day = calendar.partsFromDate(now.toTimeZone(zone).date());
  // A calendar without a year, or before year 0, leaves the pool unshuffled.
  if (day.isValid() && day.year >= 0) {
    // 15 March 2024 gives 20240315, so each date has its own seed.
    quint64 state = quint64(day.year) * 10000u + quint64(day.month) * 100u + quint64(day.day);
    // Shuffles from the end: each step swaps the last open place with one of 0 to i - 1. The
    // unsigned multiplication wraps by definition, and the shift uses the upper bits of the state.
    for (qsizetype i = pool.size(); i >= 2; --i) {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      const qsizetype j = qsizetype((state >> 33) % quint64(i));
      if (j != i - 1) pool.swapItemsAt(i - 1, j);
    }
  }
  // Cut after the shuffle, so every picture of the pool has a chance. The test matters because
  // resize() would also lengthen a short list.
  if (pool.size() > kMemoryCount) pool.resize(kMemoryCount);
  return pool;
}

}  // namespace pebra
