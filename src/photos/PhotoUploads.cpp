// The upload pipeline of the photo client: the queue, the run, and the
// requests of one file (init, pieces, thumbnail, completion, and for HEIC
// and HEIF the original attached to its JPEG copy).

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include "alerts/NotchAlertCenter.h"
#include "core/Localization.h"
#include "core/WorkQueue.h"
#include "photos/PhotoDrive.h"
#include "photos/PhotoTask.h"
#include "platform/IdleBlock.h"

namespace pebra {

namespace {

// Runs `work` on a worker, then `then` with its result on the main thread
// while `context` lives.
template <class Work, class Then>
void background(QObject* context, Work work, Then then) {
  // The call back is posted to the application object, not to `context`, which may be destroyed
  // while the worker runs. `context` is tested on the main thread just before `then`; if it is
  // gone, `then` and the result are dropped uncalled, and whatever they hold is freed with them.
  QThreadPool::globalInstance()->start(
      [context = QPointer<QObject>(context), work = std::move(work), then = std::move(then)]() mutable {
        auto result = work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [context, then = std::move(then), result = std::move(result)]() mutable {
              if (context) then(std::move(result));
            },
            Qt::QueuedConnection);
      });
}

// `icon` and `key` are Latin-1 text; only `key` goes through the translation, `detail` is shown as
// given. Without an alert center nothing is posted.
void postAlert(NotchAlertCenter* alerts, const char* icon, const char* key, const QString& detail,
               NotchAlert::Tint tint, double seconds) {
  if (!alerts) return;
  alerts->post(NotchAlert::make(QString::fromLatin1(icon), L(QString::fromLatin1(key)), detail, tint), seconds);
}

// A JPEG copy of a HEIC or HEIF file, deleted with the last holder.
struct Copy {
  QString path;
  explicit Copy(QString p) : path(std::move(p)) {}
  ~Copy() { PhotoUpload::discard(path); }
  // A second Copy of the same path would delete the file while the first still needs it, so
  // holders share one through a shared_ptr.
  Copy(const Copy&) = delete;
  Copy& operator=(const Copy&) = delete;
};

// What the worker prepares of a file before its init request.
struct Prepared {
  // When set, the other fields may be half filled: the hash can be there although the JPEG copy
  // could not be made.
  bool failed = false;
  QString hash;
  std::shared_ptr<Copy> copy;
  qint64 takenMs = 0;
};

// Also stands for local failures here, such as a dropped file that cannot be read or is empty.
const PhotoDrive::Failure kServer = PhotoDrive::Failure::of(PhotoDrive::Problem::server);

}  // namespace

// Returns nothing for a body that is not a JSON object or has a field of the wrong type. An absent
// or null field just stays unset: {"id":"a","duplicate":null} gives an id and no duplicate, while
// {"duplicate":true} is refused as a whole. An object without an id still parses; the callers
// decide what that means.
std::optional<PhotoDrive::Created> PhotoDrive::parseCreated(const QByteArray& body) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  const QJsonObject object = doc.object();
  Created out;
  for (auto [key, field] : {std::pair{"id", &out.id}, std::pair{"duplicate", &out.duplicate},
                            std::pair{"origId", &out.origId}}) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) continue;
    if (!value.isString()) return std::nullopt;
    *field = value.toString();
  }
  return out;
}

// --- the queue and the run ---------------------------------------------------

struct PhotoDrive::UploadRun {
  // The callbacks of the file in flight hold the run by shared_ptr. Once the chain stops, no
  // callback holds it, and the idle hold ends without an explicit release.
  std::shared_ptr<PhotoTask> task;
  std::unique_ptr<platform::IdleBlocker::Hold> hold;  // let go with the run
};

void PhotoDrive::upload(const QList<QUrl>& urls) {
  if (!m_signedIn) {
    postAlert(m_alerts, "lock.fill", "upload.signIn", QString(), NotchAlert::Tint::orange, 5);
    return;
  }
  QList<QUrl> kept;
  for (const QUrl& url : urls)
    if (!PhotoUpload::mimeOf(url).isEmpty()) kept.append(url);
  // Files of an unaccepted type count as failed at once but stay in the total. Five files dropped
  // with two refused give failed 2, total 5 and three waiting. Starting from m_upload adds a drop
  // made during a run to that run's counts, so one closing alert covers both.
  Upload next = m_upload;
  next.failed += int(urls.size() - kept.size());
  setUpload(next);
  next.total += int(urls.size());
  setUpload(next);
  next.waiting += kept;
  setUpload(next);
  if (m_uploading) return;  // the run takes them in turn
  postAlert(m_alerts, "arrow.up.circle.fill", "upload.running", QString::number(m_upload.total),
            NotchAlert::Tint::blue, 3);
  std::shared_ptr<PhotoTask> task = PhotoTask::make();
  // Set before the run starts, so that a second drop in the meantime only joins the queue and does
  // not start another run.
  setUploading(task);
  QTimer::singleShot(0, this, [this, task] { runUploads(task); });
}

void PhotoDrive::runUploads(const std::shared_ptr<PhotoTask>& task) {
  // The task may have been cancelled between upload() and this deferred call.
  if (task->cancelled()) return;
  auto run = std::make_shared<UploadRun>();
  run->task = task;
  if (!m_idle) m_idle = m_env.idle ? m_env.idle : &platform::IdleBlocks::get();
  run->hold = m_idle->hold(QStringLiteral("Uploading photos"));
  nextUpload(run);
}

void PhotoDrive::nextUpload(const std::shared_ptr<UploadRun>& run) {
  // A sign-out ended the run: it already reset uploading and upload.
  if (run->task->cancelled()) return;
  // The queue is drained. The counts are copied before the reset because the alert and the refresh
  // still need them. One failed file is enough for the red alert, as in 2/5; the "already" text is
  // left for a run that neither failed nor added anything.
  if (m_upload.waiting.isEmpty()) {
    setUploading(nullptr);
    const Upload counts = m_upload;
    setUpload(Upload{});
    const QString total = QString::number(counts.total);
    if (counts.failed > 0)
      postAlert(m_alerts, "exclamationmark.triangle.fill", "upload.failed",
                QString::number(counts.failed) + QLatin1Char('/') + total, NotchAlert::Tint::red, 8);
    else if (counts.added > 0)
      postAlert(m_alerts, "checkmark.circle.fill", "upload.done", total, NotchAlert::Tint::green, 5);
    else
      postAlert(m_alerts, "checkmark.circle.fill", "upload.already", total, NotchAlert::Tint::green, 5);
    if (counts.added > 0) refresh(true);
    return;
  }
  Upload next = m_upload;
  // The file leaves the waiting list before it is sent, so `waiting` excludes the one in flight.
  const QUrl url = next.waiting.takeFirst();
  setUpload(next);
  store(url, run->task, [this, run](std::optional<bool> added, Failure failure) {
    // The file in flight at a sign-out: its outcome belongs to no run, and
    // the counts it would go to were reset.
    if (run->task->cancelled()) return;
    // A password failure stops the chain here: the file is not counted and no further file is
    // taken. Other failures are counted and the run goes on.
    if (!added && !failure.cancelled && failure.problem == Problem::password) return;
    Upload counts = m_upload;
    if (!added)
      ++counts.failed;
    else if (*added)
      ++counts.added;
    else
      ++counts.already;
    setUpload(counts);
    nextUpload(run);
  });
}

// --- one file ----------------------------------------------------------------

struct PhotoDrive::StoreRun {
  QString file;  // as dropped
  QString mime;  // its type
  QString name;  // its name, composed
  bool heif = false;
  // `sent` is only a path and does not keep the JPEG on disk. This holder must therefore last
  // until the pieces and the thumbnail have been read from it.
  std::shared_ptr<Copy> copy;  // the JPEG sent for a HEIC or HEIF file
  QString sent;                // the file sent: the copy or the file
  qint64 takenMs = 0;
  QString id;
  bool hasOriginal = false;
  int pieces = 0;
  std::shared_ptr<PhotoTask> task;
  Stored done;

  // Emptying `done` as it is taken makes a second call harmless: the first outcome is the one
  // reported. `added` is true for a newly stored file, false for one the server already had, and
  // empty for a failure, which `failure` then explains.
  void finish(std::optional<bool> added, Failure failure) {
    copy.reset();  // every way out deletes the copy
    if (Stored d = std::exchange(done, nullptr)) d(added, failure);
  }
};

void PhotoDrive::store(const QUrl& url, const std::shared_ptr<PhotoTask>& task, Stored done) {
  auto run = std::make_shared<StoreRun>();
  run->file = url.isLocalFile() ? url.toLocalFile() : QString();
  run->mime = PhotoUpload::mimeOf(url);
  run->task = task;
  run->done = std::move(done);
  if (run->mime.isEmpty() || run->file.isEmpty()) {
    // Deferred so that `done` does not run inside store(). nextUpload() starts the next file from
    // that callback, and a long row of such files would otherwise nest one call deeper for each.
    QTimer::singleShot(0, this, [run] { run->finish(std::nullopt, kServer); });
    return;
  }
  run->heif = PhotoUpload::isHeif(run->file);
  // Composed form turns a letter followed by a combining accent into one code point where one
  // exists, so both spellings of a file name are sent alike.
  run->name = QFileInfo(run->file).fileName().normalized(QString::NormalizationForm_C);
  platform::VideoTools* videos = m_videos;
  background(
      this,
      [file = run->file, heif = run->heif, videos] {
        Prepared p;
        try {
          // The hash is taken from the file as dropped, even for HEIC and HEIF, where the size,
          // name and type sent with it describe the JPEG copy.
          p.hash = PhotoUpload::hash(file);
          if (heif) p.copy = std::make_shared<Copy>(PhotoUpload::jpeg(file));
        } catch (const PhotoUpload::Error&) {
          p.failed = true;
          return p;
        }
        p.takenMs = PhotoUpload::taken(file, *videos).toMSecsSinceEpoch();
        return p;
      },
      [this, run](Prepared p) {
        // Moved before the checks, so that finish() can delete the copy before it reports; left in
        // `p`, it would outlive that call.
        run->copy = std::move(p.copy);
        if (run->task->cancelled()) return run->finish(std::nullopt, Failure::cancellation());
        if (p.failed) return run->finish(std::nullopt, kServer);
        run->sent = run->copy ? run->copy->path : run->file;
        run->takenMs = p.takenMs;
        qint64 size = 0;
        try {
          size = PhotoUpload::size(run->sent);
        } catch (const PhotoUpload::Error&) {
          return run->finish(std::nullopt, kServer);
        }
        QString name = run->name;
        // Only the last suffix is replaced: "trip.v2.heic" becomes "trip.v2.jpg". run->name keeps
        // the original name for attachOriginal().
        if (run->heif) name = name.left(name.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".jpg");
        const QJsonObject fields{{QStringLiteral("name"), name},
                                 {QStringLiteral("mime"), run->heif ? QStringLiteral("image/jpeg") : run->mime},
                                 {QStringLiteral("size"), size},
                                 {QStringLiteral("takenAt"), run->takenMs},
                                 {QStringLiteral("hash"), p.hash}};
        create(fields, run->task, [this, run](std::optional<Created> reply, Failure failure) {
          if (!reply) return run->finish(std::nullopt, failure);
          storeCreated(run, *reply);
        });
      });
}

void PhotoDrive::storeCreated(const std::shared_ptr<StoreRun>& run, const Created& reply) {
  // Without an id there is nothing to address the pieces to, so a reply that parsed can still fail
  // the file.
  if (!reply.id) return run->finish(std::nullopt, kServer);
  run->id = *reply.id;
  run->hasOriginal = reply.origId.has_value();
  // Only the presence of the field counts, not its text. The content is already stored, so no
  // pieces are sent and the file ends as not added.
  if (reply.duplicate) {
    // Nothing more of the copy; a HEIC's original may still be missing.
    if (run->heif && !run->hasOriginal) return attachOriginal(run, false);
    return run->finish(false, {});
  }
  // The order is pieces, thumbnail, completion, and then the original of a HEIC. The number of
  // pieces is kept because completion has to state it.
  sendPieces(run->sent, run->id, run->task, [this, run](std::optional<int> count, Failure failure) {
    if (!count) return run->finish(std::nullopt, failure);
    run->pieces = *count;
    const bool video = run->mime.startsWith(QLatin1String("video/"));
    background(
        this, [sent = run->sent, video, videos = m_videos] { return PhotoUpload::thumbnail(sent, video, *videos); },
        [this, run](std::optional<QByteArray> thumbnail) {
          if (run->task->cancelled()) return run->finish(std::nullopt, Failure::cancellation());
          // A file without a thumbnail is still completed.
          if (!thumbnail) return storeComplete(run);
          // Its failure does not fail the file.
          post(PhotoPath::item(run->id, "thumb"), *thumbnail, "image/jpeg", std::nullopt,
               [this, run](const Outcome&) { storeComplete(run); }, run->task);
        });
  });
}

void PhotoDrive::storeComplete(const std::shared_ptr<StoreRun>& run) {
  complete(run->id, run->pieces, run->task, [this, run](const Outcome& outcome) {
    if (!outcome.succeeded()) return run->finish(std::nullopt, outcome.failure);
    // The original is attached only after its JPEG is complete. `true` is carried through, so the
    // pair counts as one added file.
    if (run->heif && !run->hasOriginal) return attachOriginal(run, true);
    run->finish(true, {});
  });
}

// Stores the untouched HEIC or HEIF as a second file that points to the JPEG's id through
// "origOf". `added` is what the JPEG already earned: true after a fresh upload, false for a
// duplicate. A failure here reports the whole file as failed. Dropped again, a file answered as a
// duplicate without an origId comes straight back to this step.
void PhotoDrive::attachOriginal(const std::shared_ptr<StoreRun>& run, bool added) {
  run->copy.reset();  // the copy is done with
  qint64 size = 0;
  try {
    size = PhotoUpload::size(run->file);
  } catch (const PhotoUpload::Error&) {
    return run->finish(std::nullopt, kServer);
  }
  const QJsonObject fields{{QStringLiteral("name"), run->name},
                           {QStringLiteral("mime"), run->mime},
                           {QStringLiteral("size"), size},
                           {QStringLiteral("takenAt"), run->takenMs},
                           {QStringLiteral("origOf"), run->id}};
  create(fields, run->task, [this, run, added](std::optional<Created> reply, Failure failure) {
    if (!reply) return run->finish(std::nullopt, failure);
    // No id or a duplicate means there is nothing to send, and unlike in storeCreated() a missing
    // id is no failure, since the JPEG is already stored.
    if (!reply->id || reply->duplicate) return run->finish(added, {});
    const QString id = *reply->id;
    sendPieces(run->file, id, run->task, [this, run, added, id](std::optional<int> count, Failure failure) {
      if (!count) return run->finish(std::nullopt, failure);
      complete(id, *count, run->task, [run, added](const Outcome& outcome) {
        if (!outcome.succeeded()) return run->finish(std::nullopt, outcome.failure);
        run->finish(added, {});
      });
    });
  });
}

// The body is empty; the number of pieces travels in the query, as parts=3 after pieces 0, 1 and
// 2.
void PhotoDrive::complete(const QString& id, int pieces, const std::shared_ptr<PhotoTask>& task,
                          std::function<void(Outcome)> done) {
  post(PhotoPath::item(id, "complete"), QByteArray(), "application/json",
       QStringLiteral("parts=") + QString::number(pieces), std::move(done), task);
}

void PhotoDrive::create(const QJsonObject& fields, const std::shared_ptr<PhotoTask>& task,
                        std::function<void(std::optional<Created>, Failure)> done) {
  post(PhotoPath::of("api/files/init"), QJsonDocument(fields).toJson(QJsonDocument::Compact), "application/json",
       std::nullopt,
       [done = std::move(done)](const Outcome& outcome) {
         // The body is read only after this check. A failed request passes its own failure on,
         // while a successful one with an unreadable body becomes a server failure.
         if (!outcome.succeeded()) return done(std::nullopt, outcome.failure);
         const std::optional<Created> reply = parseCreated(*outcome.body);
         if (!reply) return done(std::nullopt, kServer);
         done(reply, {});
       },
       task);
}

// --- pieces ------------------------------------------------------------------

struct PhotoDrive::PieceRun {
  QString path;
  QString id;
  qint64 size = 0;
  int count = 0;
  int index = 0;
  std::shared_ptr<PhotoTask> task;
  std::function<void(std::optional<int>, Failure)> done;
};

// Sends a file piece by piece, one request at a time, and reports how many pieces it took. Unlike
// store(), it can call `done` before it returns, when the size cannot be read or is not positive.
void PhotoDrive::sendPieces(const QString& path, const QString& id, const std::shared_ptr<PhotoTask>& task,
                            std::function<void(std::optional<int>, Failure)> done) {
  auto run = std::make_shared<PieceRun>();
  run->path = path;
  run->id = id;
  run->task = task;
  run->done = std::move(done);
  try {
    run->size = PhotoUpload::size(path);
  } catch (const PhotoUpload::Error&) {
    return run->done(std::nullopt, kServer);
  }
  if (run->size <= 0) return run->done(std::nullopt, kServer);
  // Rounds up so that a shorter last piece is counted: with pieces of 4 bytes, 9 bytes give (9 +
  // 3) / 4 = 3 pieces and 8 bytes give 11 / 4 = 2.
  run->count = int((run->size + PhotoUpload::kPieceBytes - 1) / PhotoUpload::kPieceBytes);
  nextPiece(run);
}

void PhotoDrive::nextPiece(const std::shared_ptr<PieceRun>& run) {
  // `index` is zero-based and equals the number of pieces sent so far, so reaching `count` means
  // the last one went through.
  if (run->index == run->count) return run->done(run->count, {});
  background(
      this,
      [path = run->path, index = run->index, size = run->size]() -> std::optional<QByteArray> {
        try {
          return PhotoUpload::piece(index, path, size);
        } catch (const PhotoUpload::Error&) {
          return std::nullopt;
        }
      },
      [this, run](std::optional<QByteArray> bytes) {
        // A cancellation during the read is caught here, before the bytes are posted.
        if (run->task->cancelled()) return run->done(std::nullopt, Failure::cancellation());
        if (!bytes) return run->done(std::nullopt, kServer);
        // Takes the bytes out of the optional, so that no second reference to the piece stays
        // behind in it.
        const QByteArray body = std::exchange(*bytes, QByteArray());
        post(PhotoPath::item(run->id, "chunk"), body, "application/octet-stream",
             QStringLiteral("idx=") + QString::number(run->index),
             [this, run](const Outcome& outcome) {
               if (!outcome.succeeded()) return run->done(std::nullopt, outcome.failure);
               // Advanced only after a success; the first failed piece ends the whole file, with
               // no second try here.
               ++run->index;
               // The next piece is read once this one's request has let go of it.
               QTimer::singleShot(0, this, [this, run] { nextPiece(run); });
             },
             run->task);
      });
}

}  // namespace pebra
