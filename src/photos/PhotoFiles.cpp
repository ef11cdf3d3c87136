// Full files of items: downloads into the download folder and private
// copies of videos for the player.

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "core/WorkQueue.h"
#include "core/XdgFolders.h"
#include "photos/PhotoDrive.h"
#include "photos/PhotoTask.h"
#include "platform/HttpsClient.h"
#include "shelf/DropActions.h"

namespace pebra {

using platform::HttpsReceipt;
using platform::HttpsRequest;

namespace {

// Private files made here and not yet moved or discarded: deleted at exit.
struct Leftovers {
  QMutex mutex;
  QSet<QByteArray> paths;
  // Runs when the static in leftovers() is destroyed, so at a normal exit and not after a crash.
  ~Leftovers() {
    for (const QByteArray& p : std::as_const(paths)) ::unlink(p.constData());
  }
};

Leftovers& leftovers() {
  static Leftovers l;
  return l;
}

// Adds a path to the exit list or takes it off. Names are held in their encoded form, ready for
// unlink() without further conversion at exit.
void keep(const QString& path, bool on) {
  const QByteArray name = QFile::encodeName(path);
  QMutexLocker lock(&leftovers().mutex);
  if (on)
    leftovers().paths.insert(name);
  else
    leftovers().paths.remove(name);
}

// Deletes first and unlists second, so the path stays on the exit list until the deletion was
// tried. A file that is already gone does no harm, as the result of unlink() is ignored.
void discard(const QString& path) {
  ::unlink(QFile::encodeName(path).constData());
  keep(path, false);
}

bool isControl(char16_t c) { return c < 0x20 || c == 0x7f; }

}  // namespace

// Makes one path component out of any name: separators and control characters become dashes, then
// leading dots and spaces go. "../a/b.jpg" turns into "..-a-b.jpg" and then "-a-b.jpg". A name
// with nothing left gets a fixed one.
QString PhotoDrive::safeName(const QString& name) {
  QString s = name;
  for (QChar& c : s)
    if (c == QLatin1Char('/') || c == QLatin1Char(':') || isControl(c.unicode())) c = QLatin1Char('-');
  qsizetype lead = 0;
  while (lead < s.size() && (s.at(lead) == QLatin1Char('.') || s.at(lead) == QLatin1Char(' '))) ++lead;
  s.remove(0, lead);
  if (s.isEmpty()) return QStringLiteral("photo.jpg");

  // Grapheme starts, so that a cut never splits a user-perceived character.
  QList<qsizetype> starts;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
  // toNextBoundary() gives -1 past the end, which ends the loop; the end position itself is not a
  // start and is not added.
  for (qsizetype at = 0; at >= 0 && at < s.size(); at = finder.toNextBoundary()) starts.append(at);
  // Long names lose their front, not their end, so the extension survives. The first cut counts
  // graphemes; the loop below then drops more until the UTF-8 bytes plus room for a suffix fit,
  // but leaves at least one grapheme.
  qsizetype first = starts.size() > kNameLength ? starts.size() - kNameLength : 0;
  while (first < starts.size() - 1 && s.mid(starts.at(first)).toUtf8().size() + kSuffixBytes > kNameBytes) ++first;
  return s.mid(starts.at(first));
}

QString PhotoDrive::free(const QString& name, const QString& folder) {
  return DropActions::unique(QUrl::fromLocalFile(QDir(folder).filePath(name))).toLocalFile();
}

QString PhotoDrive::downloadFolder() { return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation); }

QString PhotoDrive::videoFolder() { return xdgFolder("XDG_CACHE_HOME", "/.cache") + QStringLiteral("/Pebra"); }

// Counterpart of video(): a file handed out there stays on disk and on the exit list until it is
// given back here. An empty path is ignored.
void PhotoDrive::discardVideo(const QString& file) {
  if (!file.isEmpty()) discard(file);
}

// A file fetched into a private file: its path, or why there is none.
struct PhotoDrive::Fetched {
  std::optional<QString> file;
  // Has a meaning only when there is no file and the fetch was not cancelled.
  SaveError error;
  bool cancelled = false;
};

// State of one fetch, shared by its callbacks and carried over from the first try to the one after
// a renewal.
struct PhotoDrive::FileRun {
  HttpsRequest request;
  QString folder;
  QString suffix;
  quint64 logins = 0;  // renewals done when the request was sent
  bool renewed = false;
  std::shared_ptr<PhotoTask> task;
  std::function<void(Fetched)> done;
};

void PhotoDrive::fetchFile(const PhotoPath& path, const QString& folder, const QString& suffix,
                           const std::shared_ptr<PhotoTask>& task, std::function<void(Fetched)> done) {
  auto run = std::make_shared<FileRun>();
  run->folder = folder;
  run->suffix = suffix;
  run->task = task;
  run->done = std::move(done);
  const std::optional<QUrl> url = endpoint(path);
  if (!url) {
    // Reported from the event loop, so a caller never gets its answer before fetchFile() has
    // returned. With `this` as context, nothing is called once the client is gone.
    QTimer::singleShot(0, this, [run] { run->done({std::nullopt, {SaveError::Kind::problem, Problem::server, {}}}); });
    return;
  }
  run->request.url = *url;
  run->request.timeoutMs = kTimeoutMs;
  fetchTry(run);
}

// One try: makes a fresh private file, receives into it and reports through run->done. A 401 leads
// back here at most once per run, with a new file, as the old one is deleted first.
void PhotoDrive::fetchTry(const std::shared_ptr<FileRun>& run) {
  if (run->task && run->task->cancelled()) {
    QTimer::singleShot(0, this, [run] { run->done({std::nullopt, {}, true}); });
    return;
  }
  auto fileError = [run](const QString& text) {
    run->done({std::nullopt, {SaveError::Kind::file, Problem::server, text}});
  };
  if (!QDir().mkpath(run->folder)) {
    QTimer::singleShot(0, this, [fileError, folder = run->folder] { fileError(folder + QStringLiteral(": cannot make the folder")); });
    return;
  }
  // Destroying the context stops the transfer and closes the file.
  auto* context = new QObject(this);
  // A child of the context, so deleting the context also closes the file.
  auto* sink = new QFile(context);
  // Only this user may read it; never an existing file or link.
  for (int i = 0; i < 8 && !sink->isOpen(); ++i) {
    const QString tag = QString::number(QRandomGenerator::global()->generate64(), 36);
    sink->setFileName(QDir(run->folder).filePath(QStringLiteral(".pebra-") + tag + run->suffix));
    // NewOnly makes open() fail on a name that exists, and the loop then draws another; after
    // eight failures the last error is reported. A file is listed for deletion at exit as soon as
    // it exists.
    if (sink->open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
      keep(sink->fileName(), true);
  }
  if (!sink->isOpen()) {
    // Copied first, because the sink dies with the context on the next line.
    const QString text = sink->errorString();
    delete context;
    QTimer::singleShot(0, this, [fileError, text] { fileError(text); });
    return;
  }
  const QString file = sink->fileName();
  if (run->task) {
    // What cancelling does: stop the writing, delete the partial file, then report. The path is
    // captured by value, since the sink no longer exists by then.
    run->task->begin([context, file, run] {
      delete context;
      discard(file);
      run->done({std::nullopt, {}, true});
    });
  }
  // Compared with m_logins on a 401. If 3 was noted here and the counter says 4 by then, another
  // request has renewed the login meanwhile and a plain retry is enough.
  run->logins = m_logins;
  m_session->receive(run->request, *sink, context, [this, run, context, sink, file](HttpsReceipt receipt) {
    // The handler given to begin() deletes the context, so the task is ended before the context is
    // released below.
    if (run->task) run->task->end();
    // Buffered bytes may fail to reach the disk only now, for example when it is full. Result and
    // text are taken before close(), which can reset the error.
    const bool flushed = sink->flush();
    const QString writeError = sink->errorString();
    sink->close();
    // Deferred, because this code runs in a callback bound to the context.
    context->deleteLater();
    if (receipt.error) {
      discard(file);
      return run->done({std::nullopt, {SaveError::Kind::transfer, Problem::offline, receipt.error->text}});
    }
    if (receipt.status == 200) {
      // The file stays on the exit list; the receiver has to move or discard it.
      if (flushed) return run->done({file, {}});
      discard(file);
      return run->done({std::nullopt, {SaveError::Kind::file, Problem::server, writeError}});
    }
    // The body of any other status is not the item's file.
    discard(file);
    if (receipt.status == 401 && !run->renewed) {
      run->renewed = true;
      // Sent before a renewal that has since ended: its cookie is there now.
      if (run->logins != m_logins) return fetchTry(run);
      renew([this, run](std::optional<Failure> failure) {
        if (failure) {
          if (failure->cancelled) return run->done({std::nullopt, {}, true});
          return run->done({std::nullopt, {SaveError::Kind::problem, failure->problem, {}}});
        }
        fetchTry(run);
      });
      return;
    }
    // Reached by statuses other than 200 and 401, and by a 401 that comes back after the retry.
    run->done({std::nullopt, {SaveError::Kind::problem, Problem::server, {}}});
  });
}

// The partial file is written into the target folder itself, so the final move stays within one
// folder. No task is passed, so a download cannot be cancelled.
void PhotoDrive::download(const DrivePhoto& photo, std::function<void(Saved)> done) {
  const QString folder = m_env.downloads.isEmpty() ? downloadFolder() : m_env.downloads;
  fetchFile(PhotoPath::item(photo.id, "download"), folder, QStringLiteral(".part"), nullptr,
            [name = photo.name, folder, done = std::move(done)](Fetched fetched) {
              if (!fetched.file) return done({std::nullopt, fetched.error});
              // Moved without replacing: a file that takes the free name
              // meanwhile sends it on to the next one.
              const QUrl wanted = QUrl::fromLocalFile(QDir(folder).filePath(safeName(name)));
              const std::optional<QString> moved = DropActions::claim(*fetched.file, wanted);
              // Read at once, before the unlink() in discard() can overwrite it.
              const int error = errno;
              if (!moved) {
                discard(*fetched.file);
                return done({std::nullopt, {SaveError::Kind::file, Problem::server,
                                            QString::fromLocal8Bit(std::strerror(error))}});
              }
              // The private name is no longer in use, so the exit cleanup must not delete whatever
              // may get that name later.
              keep(*fetched.file, false);
              done({*moved, {}});
            });
}

// Gives a private file the caller must return through discardVideo(), or nothing when signed out
// or failed. After a cancellation `done` is not called at all.
void PhotoDrive::video(const DrivePhoto& photo, std::function<void(std::optional<QString>)> done,
                       std::shared_ptr<PhotoTask> task) {
  if (!m_signedIn) {
    QTimer::singleShot(0, this, [done = std::move(done), task] {
      if (!task || !task->cancelled()) done(std::nullopt);
    });
    return;
  }
  const QString folder = m_env.videoFolder.isEmpty() ? videoFolder() : m_env.videoFolder;
  // Holds its values by copy, so it can run now or after the renewal below, when `photo` may be
  // gone.
  auto fetch = [this, id = photo.id, folder, task, done] {
    fetchFile(PhotoPath::item(id, "raw"), folder, QStringLiteral(".video"), task, [done](Fetched fetched) {
      if (!fetched.cancelled) done(fetched.file);
    });
  };
  const QUrl base = m_env.address ? *m_env.address : server();
  if (!m_session->cookiesFor(base).isEmpty()) return fetch();
  // No cookie yet, as after a relaunch: one renewal first.
  QPointer<PhotoDrive> self(this);
  // The renewal's own result is ignored: what counts is whether a cookie is there afterwards. The
  // client is checked before `fetch` runs, because that closure holds a bare `this`.
  renew([self, base, task, fetch, done](std::optional<Failure>) {
    if (!self || (task && task->cancelled())) return;
    if (self->m_session->cookiesFor(base).isEmpty()) return done(std::nullopt);
    fetch();
  });
}

}  // namespace pebra
