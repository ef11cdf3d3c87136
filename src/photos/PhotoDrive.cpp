/*
 * Signs in to an https photo server, renews expired sessions, and fetches a photo list that it
 * publishes through change signals and mirrors in a JSON file. get() and post() both build on
 * send() and answer a 401 with renew(), which merges simultaneous logins into one; post() also
 * waits and tries again. Two counters tie the asynchronous steps together: the generation, raised
 * at sign-out, marks results of a closed session, and the login count tells a request whether a
 * renewal ended after it was sent. File work runs on one worker thread, so writes and deletions
 * keep their order.
 */
#include "photos/PhotoDrive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>
#include <array>
#include <cmath>
#include <limits>

#include "alerts/NotchAlertCenter.h"
#include "core/EnumNames.h"
#include "core/Localization.h"
#include "core/UserDefaults.h"
#include "core/WorkQueue.h"
#include "core/XdgFolders.h"
#include "photos/PhotoPassword.h"
#include "photos/PhotoTask.h"
#include "platform/HttpsClient.h"
#include "platform/IdleBlock.h"
#include "platform/SecretStore.h"
#include "platform/VideoTools.h"

namespace pebra {

using platform::HttpsRequest;
using platform::HttpsResponse;

namespace {

// Minus infinity makes "now minus this time" infinite, so every age test in refresh() passes until
// a real time is stored.
constexpr double kDistantPast = -std::numeric_limits<double>::infinity();
const QString kSignedInKey = QStringLiteral("photosSignedIn");

constexpr auto kProblemNames = std::to_array<EnumName<PhotoDrive::Problem>>({
    {PhotoDrive::Problem::password, "password"},
    {PhotoDrive::Problem::offline, "offline"},
    {PhotoDrive::Problem::server, "server"},
});
static_assert(enumName::covers(kProblemNames, PhotoDrive::Problem::server));
constexpr auto kProblemRaw = enumName::raws(kProblemNames);

// A cancellation has no problem value of its own, so views are told "offline"; its problem field
// holds only a filler.
PhotoDrive::Problem problemOf(const PhotoDrive::Failure& f) {
  return f.cancelled ? PhotoDrive::Problem::offline : f.problem;
}

}  // namespace

// "api/list" becomes the segments "api" and "list". The split is on every slash, so only fixed
// texts belong here, not ids from the server.
PhotoPath PhotoPath::of(const char* fixed) { return {QString::fromLatin1(fixed).split(QLatin1Char('/'))}; }

// The id is taken whole instead of being split: an id "a/b" stays one segment, which endpoint()
// writes as "a%2Fb".
PhotoPath PhotoPath::item(const QString& id, const char* suffix) {
  return {{QStringLiteral("api"), QStringLiteral("files"), id, QString::fromLatin1(suffix)}};
}

// --- address -------------------------------------------------------------

std::optional<QUrl> PhotoDrive::addressFrom(const QVariant& stored) {
  // The type is checked first because toString() would also turn a stored number or boolean into
  // text.
  if (UserDefaults::typeOf(stored) != UserDefaults::Type::String) return std::nullopt;
  const QUrl url(stored.toString(), QUrl::StrictMode);
  // Only https passes, since authenticate() sends the password itself in the request body.
  if (!url.isValid() || url.scheme() != QLatin1String("https")) return std::nullopt;
  return url;
}

std::optional<QUrl> PhotoDrive::address() {
  // Evaluated on the first call and then kept, so a changed setting takes effect at the next start
  // of the process.
  static const std::optional<QUrl> value =
      addressFrom(UserDefaults::standard().value(QStringLiteral("photosServer")));
  return value;
}

bool PhotoDrive::available() {
  static const bool value = address().has_value();
  return value;
}

QUrl PhotoDrive::server() {
  static const QUrl value = address().value_or(QUrl(QStringLiteral("https://photos.invalid/")));
  return value;
}

QString PhotoDrive::folder() {
  static const QString value = appDataFolder();
  return value;
}

QString PhotoDrive::cacheFolder() {
  static const QString value = xdgFolder("XDG_CACHE_HOME", "/.cache") + QStringLiteral("/Pebra/photos");
  return value;
}

// --- rules -----------------------------------------------------------------

double PhotoDrive::retryWait(const QByteArray& body, int attempt) {
  // Doubles with each attempt: 2, 4, 8 and 16 seconds for attempts 0 to 3. A number found in the
  // body replaces it, even when that number is smaller.
  double wait = double(2 << attempt);
  // The class [0-9] admits ASCII digits only, which the digit arithmetic below relies on.
  static const QRegularExpression pattern(QStringLiteral("retry after ([0-9]+)"),
                                          QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(body));
  if (match.hasMatch()) {
    // Read with saturation: any number past the cap waits the cap.
    qint64 n = 0;
    // "retry after 30" gives 31 seconds. For "retry after 500" the loop stops at 500 and the wait
    // is 120; stopping early also keeps a very long number from overflowing.
    for (const QChar c : match.capturedView(1)) {
      n = n * 10 + (c.unicode() - '0');
      if (n >= 120) break;
    }
    wait = double(std::min<qint64>(n + 1, 120));
  }
  return wait;
}

// The argument only selects the overload for this enum; its value is not used.
EnumNameList enumNames(PhotoDrive::Problem) { return kProblemRaw; }

QString PhotoDrive::problemRaw(std::optional<Problem> problem) {
  return problem ? enumName::rawValue(*problem) : QString();
}

// --- life ------------------------------------------------------------------

PhotoDrive& PhotoDrive::shared() {
  // Never deleted, so the destructor's wait for the file worker does not happen for this object;
  // waitForFiles() does that job when stopping.
  static PhotoDrive* drive = new PhotoDrive;  // lives for the process
  return *drive;
}

PhotoDrive::PhotoDrive() : PhotoDrive(Environment{}) {}

// Each unset member of the environment falls back to the process-wide object. The assignments come
// before the last line, which already reads m_available and m_defaults.
PhotoDrive::PhotoDrive(Environment env, QObject* parent)
    : QObject(parent), m_env(std::move(env)), m_loadedAt(kDistantPast), m_triedAt(kDistantPast) {
  m_available = m_env.address.has_value() || available();
  m_secrets = m_env.secrets ? m_env.secrets : &platform::Secrets::get();
  m_queue = m_env.queue ? m_env.queue : &PhotoTask::waits();
  m_defaults = m_env.defaults ? m_env.defaults : &UserDefaults::standard();
  m_videos = m_env.videos ? m_env.videos : &platform::Videos::get();
  if (m_env.session) {
    m_session = m_env.session;
  } else {
    // Reply limit, time limits, disk cache and authorities are set only on a session made here;
    // one passed in is used as it is.
    m_ownSession = std::make_unique<platform::QtHttpsClient>(
        platform::QtHttpsClient::Limits{kReplyLimit, kTimeoutMs, kIdleTimeoutMs});
    m_ownSession->setDiskCache(m_env.cacheFolder.isEmpty() ? cacheFolder() : m_env.cacheFolder, kCacheBytes);
    if (m_env.authorities) m_ownSession->setCaCertificates(*m_env.authorities);
    m_session = m_ownSession.get();
  }
  // By the cost rule of 4 bytes per pixel, a 600 × 600 picture costs 1,440,000, so 29 of them fit
  // in 41,943,040.
  m_images.setMaxCost(kImageCacheCost);
  // One thread makes the pool a queue. signOut() depends on this: its deletion must run after any
  // list write that was queued earlier.
  m_files.setMaxThreadCount(1);
  // The stored flag is believed without asking the server; an expired session shows up later as a
  // 401. Without a configured server the flag is ignored.
  m_signedIn = m_available && m_defaults->boolValue(kSignedInKey);
}

PhotoDrive::~PhotoDrive() {
  // The file worker posts its results to this object: let it finish first.
  m_files.waitForDone();
}

double PhotoDrive::now() const {
  return m_env.clock ? m_env.clock() : double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

QString PhotoDrive::cacheFile() const {
  return (m_env.folder.isEmpty() ? folder() : m_env.folder) + QStringLiteral("/photos.json");
}

std::optional<QUrl> PhotoDrive::endpoint(const PhotoPath& path, const std::optional<QString>& query) const {
  QUrl url = m_env.address ? *m_env.address : server();
  QString encoded = url.path(QUrl::FullyEncoded);
  if (!encoded.endsWith(QLatin1Char('/'))) encoded += QLatin1Char('/');
  for (qsizetype i = 0; i < path.segments.size(); ++i) {
    const QString& segment = path.segments.at(i);
    // Dot segments could be resolved away and an empty one would leave a double slash, so the
    // request would reach a different path than the one asked for.
    if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String("..")) return std::nullopt;
    if (i > 0) encoded += QLatin1Char('/');
    // Encoding each segment separately turns a slash inside it into "%2F" and a percent sign into
    // "%25", so neither is later read as structure.
    encoded += QString::fromLatin1(QUrl::toPercentEncoding(segment));
  }
  // The text is already encoded. The default mode of setPath() takes decoded text and would encode
  // the percent signs a second time.
  url.setPath(encoded, QUrl::TolerantMode);
  if (query) {
    // One item, split at the first "="; a text without a name and a value
    // around it adds none.
    const qsizetype eq = query->indexOf(QLatin1Char('='));
    // Both sides must be non-empty: "name=x" is added, while "name", "=x" and "name=" leave the
    // address without a query.
    if (eq > 0 && eq < query->size() - 1) {
      // Later equals signs in the value stay readable, so "name=a=b" is sent unchanged, but "&" is
      // encoded and cannot start a second item.
      url.setQuery(QString::fromLatin1(QUrl::toPercentEncoding(query->left(eq)) + '=' +
                                       QUrl::toPercentEncoding(query->mid(eq + 1), "=")),
                   QUrl::TolerantMode);
    }
  }
  return url;
}

// --- published state -------------------------------------------------------

void PhotoDrive::setPhotos(const QList<DrivePhoto>& photos) {
  // A fetch that brings the same list emits nothing, so views are not rebuilt for it.
  if (photos == m_photos) return;
  m_photos = photos;
  emit photosChanged();
}

void PhotoDrive::setSignedIn(bool on) {
  if (on == m_signedIn) return;
  m_signedIn = on;
  emit signedInChanged();
}

void PhotoDrive::setLoading(bool on) {
  if (on == m_loading) return;
  m_loading = on;
  emit loadingChanged();
}

void PhotoDrive::setProblem(std::optional<Problem> problem) {
  if (problem == m_problem) return;
  m_problem = problem;
  emit problemChanged();
}

void PhotoDrive::setOpened(const std::optional<DrivePhoto>& photo) {
  if (photo == m_opened) return;
  m_opened = photo;
  emit openedChanged();
}

QVariant PhotoDrive::openedValue() const { return m_opened ? QVariant::fromValue(*m_opened) : QVariant(); }

void PhotoDrive::setOpenedValue(const QVariant& value) {
  // Anything other than an exact DrivePhoto, such as null from QML, closes the opened item.
  if (value.metaType() == QMetaType::fromType<DrivePhoto>())
    setOpened(value.value<DrivePhoto>());
  else
    setOpened(std::nullopt);
}

NotchAlertCenter* PhotoDrive::alerts() const { return m_alerts; }

void PhotoDrive::setAlerts(NotchAlertCenter* alerts) { m_alerts = alerts; }

void PhotoDrive::setUpload(const Upload& upload) {
  if (upload == m_upload) return;
  m_upload = upload;
  emit uploadChanged();
}

// --- sign-in and sign-out --------------------------------------------------

void PhotoDrive::signIn(const QString& password) {
  if (m_loading || password.isEmpty()) return;
  // From here until one of the ends below clears it, this flag keeps out a second sign-in and
  // refresh().
  setLoading(true);
  setProblem(std::nullopt);
  authenticate(password, [this, password](std::optional<Failure> failure) {
    if (failure) {
      setProblem(problemOf(*failure));
      setLoading(false);
      return;
    }
    // The password is stored before the session counts as signed in, because renew() reads it back
    // from there when the session expires.
    PhotoPassword::save(*m_secrets, password, this, [this](bool stored) {
      if (!stored) {
        setProblem(Problem::server);
        setLoading(false);
        return;
      }
      // Must come before load(), which publishes a list only while signed in.
      setSignedIn(true);
      m_defaults->setValue(kSignedInKey, true);
      const quint64 generation = *m_generation;
      load([this, generation](std::optional<Failure> failure) {
        // A failed first fetch does not undo the sign-in. If the password was refused during the
        // fetch, loginEnded() has already signed out and set the problem; the generation then
        // differs and that problem stays.
        if (failure && generation == *m_generation) setProblem(problemOf(*failure));
        setLoading(false);
      });
    });
  });
}

void PhotoDrive::signOut() {
  // Results of requests still on their way belong to the old session.
  ++*m_generation;
  // The member is emptied before cancel(), so code that the cancellation runs already finds no
  // upload under way.
  if (std::shared_ptr<PhotoTask> run = std::exchange(m_uploading, nullptr)) {
    run->cancel();
    emit uploadingChanged();
  }
  setUpload(Upload{});
  PhotoPassword::remove(*m_secrets);
  m_session->clearCookies();
  m_session->clearCache();
  // After every write queued before it.
  m_files.start([file = cacheFile()] { QFile::remove(file); });
  // The generation was raised before the deletion was queued. A list write on the worker therefore
  // either sees the new number and skips, or ran earlier and has its file deleted.
  m_images.clear();
  setPhotos({});
  setOpened(std::nullopt);
  setProblem(std::nullopt);
  // With both times reset, the next sign-in is not held back by the reuse and retry limits of the
  // old session.
  m_loadedAt = kDistantPast;
  m_triedAt = kDistantPast;
  // Comes after the list, the pictures and the opened item are emptied, so a handler of
  // signedInChanged finds nothing of the old session.
  setSignedIn(false);
  m_defaults->setValue(kSignedInKey, false);
}

void PhotoDrive::authenticate(const QString& password, std::function<void(std::optional<Failure>)> done) {
  const std::optional<QUrl> url = endpoint(PhotoPath::of("api/login"));
  HttpsRequest request;
  request.method = HttpsRequest::Method::post;
  // The fixed path has no empty or dot segment, so the empty fallback address is not reached
  // through it.
  request.url = url.value_or(QUrl());
  request.contentType = "application/json";
  request.body = QJsonDocument(QJsonObject{{QStringLiteral("password"), password}}).toJson(QJsonDocument::Compact);
  request.timeoutMs = kTimeoutMs;
  // No task is passed: several callers may be waiting for this one login, and cancelling one of
  // them must not stop it for the others.
  send(request, nullptr, [done = std::move(done)](std::optional<HttpsResponse> reply, bool cancelled) {
    if (cancelled) return done(Failure::cancellation());
    if (!reply) return done(Failure::of(Problem::offline));
    if (reply->status == 200) return done(std::nullopt);
    // Only a 401 blames the password; any other status, such as 500, is a server problem and
    // leaves the stored password in place.
    done(Failure::of(reply->status == 401 ? Problem::password : Problem::server));
  });
}

void PhotoDrive::renew(std::function<void(std::optional<Failure>)> done) {
  // Joining the list comes before the check, so a caller that finds a login running is answered by
  // it. Three requests refused together cause one login and three callbacks.
  m_loginWaiters.append(std::move(done));
  if (m_loginRunning) return;
  m_loginRunning = true;
  const quint64 generation = *m_generation;
  PhotoPassword::read(*m_secrets, this, [this, generation](std::optional<QString> password) {
    if (!password) {
      // A password missing from the store ends the session just as a refused one does, since no
      // later renewal could succeed.
      loginEnded(Failure::of(Problem::password), generation);
      return;
    }
    authenticate(*password, [this, generation](std::optional<Failure> failure) { loginEnded(failure, generation); });
  });
}

void PhotoDrive::loginEnded(std::optional<Failure> failure, quint64 generation) {
  // A refused password ends the session it was read for, not a newer one.
  if (failure && !failure->cancelled && failure->problem == Problem::password && generation == *m_generation) {
    // signOut() clears the problem, so the password problem has to be set after it.
    signOut();
    setProblem(Problem::password);
  }
  // The flag, the count and the list are all settled before the waiters run. A waiter may send
  // again or call renew() at once; it then records the new count, or starts a fresh login with a
  // list of its own.
  m_loginRunning = false;
  if (!failure) ++m_logins;
  const auto waiters = std::exchange(m_loginWaiters, {});
  for (const auto& waiter : waiters) waiter(failure);
}

// --- requests --------------------------------------------------------------

void PhotoDrive::send(const HttpsRequest& request, const std::shared_ptr<PhotoTask>& task,
                      std::function<void(std::optional<HttpsResponse>, bool)> done) {
  // Shared by the cancel path and the reply path, since either of them may end the request.
  auto finish = std::make_shared<std::function<void(std::optional<HttpsResponse>, bool)>>(std::move(done));
  if (task && task->cancelled()) {
    // Answered from the event loop, so the caller's code after send() runs before its callback
    // does.
    QTimer::singleShot(0, this, [finish] { (*finish)(std::nullopt, true); });
    return;
  }
  // Destroying the context stops the transfer.
  auto* context = new QObject(this);
  if (task) {
    // Cancelling deletes the context first, which stops the transfer, and then reports the
    // cancellation itself, because no reply will arrive any more.
    task->begin([context, finish] {
      delete context;
      (*finish)(std::nullopt, true);
    });
  }
  std::weak_ptr<PhotoTask> weak = task;
  m_session->send(request, context, [context, weak, finish](std::optional<HttpsResponse> reply) {
    // The task is told that the transfer is over before the context goes, as its cancel action
    // would delete that same context. The context is released later because this callback belongs
    // to it.
    if (auto t = weak.lock()) t->end();
    context->deleteLater();
    (*finish)(std::move(reply), false);
  });
}

// State of one GET across its tries, kept alive by the callbacks that hold it.
struct PhotoDrive::GetRun {
  HttpsRequest request;
  quint64 logins = 0;  // renewals done when the request was sent
  std::shared_ptr<PhotoTask> task;
  bool renewed = false;
  std::function<void(Outcome)> done;
};

void PhotoDrive::get(const PhotoPath& path, bool fresh, std::function<void(Outcome)> done,
                     std::shared_ptr<PhotoTask> task) {
  const std::optional<QUrl> url = endpoint(path);
  if (!url) {
    QTimer::singleShot(0, this, [done = std::move(done)] { done(Outcome::failed(Failure::of(Problem::server))); });
    return;
  }
  auto run = std::make_shared<GetRun>();
  run->request.url = *url;
  // "network" is for data that must be current, like the list; "stored" lets the disk cache
  // answer.
  run->request.cache = fresh ? HttpsRequest::Cache::network : HttpsRequest::Cache::stored;
  run->request.timeoutMs = kTimeoutMs;
  run->task = std::move(task);
  run->done = std::move(done);
  getTry(run);
}

void PhotoDrive::getTry(const std::shared_ptr<GetRun>& run) {
  // Noted anew for each try. If a request leaves at count 4 and its 401 arrives at count 5,
  // another caller has renewed meanwhile, and a repeat is enough without a further login.
  run->logins = m_logins;
  send(run->request, run->task, [this, run](std::optional<HttpsResponse> reply, bool cancelled) {
    if (cancelled) return run->done(Outcome::failed(Failure::cancellation()));
    if (!reply) return run->done(Outcome::failed(Failure::of(Problem::offline)));
    if (reply->status == 200) return run->done(Outcome::ok(std::move(reply->body)));
    if (reply->status == 401 && !run->renewed) {
      // Set before either repeat, so a second 401 falls through to the server failure instead of
      // looping.
      run->renewed = true;
      // Sent before a renewal that has since ended: its cookie is there now.
      if (run->logins != m_logins) return getTry(run);
      renew([this, run](std::optional<Failure> failure) {
        if (failure) return run->done(Outcome::failed(*failure));
        getTry(run);
      });
      return;
    }
    run->done(Outcome::failed(Failure::of(Problem::server)));
  });
}

// State of one POST across its attempts. The attempt number rises only after a wait; a repeat
// after a renewal keeps it.
struct PhotoDrive::PostRun {
  HttpsRequest request;
  quint64 logins = 0;  // renewals done when the request was sent
  std::shared_ptr<PhotoTask> task;
  int attempt = 0;
  bool renewed = false;
  std::function<void(Outcome)> done;
};

void PhotoDrive::post(const PhotoPath& path, const QByteArray& body, const QByteArray& type,
                      const std::optional<QString>& query, std::function<void(Outcome)> done,
                      std::shared_ptr<PhotoTask> task) {
  const std::optional<QUrl> url = endpoint(path, query);
  // Later steps read run->task without a null check and the waits need a task, so one is made when
  // the caller gave none.
  if (!task) task = PhotoTask::make();
  if (!url || task->cancelled()) {
    const Failure failure = url ? Failure::cancellation() : Failure::of(Problem::server);
    QTimer::singleShot(0, this, [failure, done = std::move(done)] { done(Outcome::failed(failure)); });
    return;
  }
  auto run = std::make_shared<PostRun>();
  run->request.method = HttpsRequest::Method::post;
  run->request.url = *url;
  run->request.body = body;
  run->request.contentType = type;
  run->request.timeoutMs = kPostTimeoutMs;
  run->task = std::move(task);
  run->done = std::move(done);
  postTry(run);
}

void PhotoDrive::postTry(const std::shared_ptr<PostRun>& run) {
  run->logins = m_logins;
  send(run->request, run->task, [this, run](std::optional<HttpsResponse> reply, bool cancelled) {
    if (cancelled) return run->done(Outcome::failed(Failure::cancellation()));
    // No reply at all counts as a failed transfer, which is tried again after a wait; a GET ends
    // with "offline" here.
    if (!reply) return postTransferFailed(run);
    const int status = reply->status;
    if (status == 200) return run->done(Outcome::ok(std::move(reply->body)));
    if (status == 401 && !run->renewed) {
      run->renewed = true;
      if (run->logins != m_logins) {
        if (run->task->cancelled()) return run->done(Outcome::failed(Failure::cancellation()));
        return postTry(run);
      }
      renew([this, run](std::optional<Failure> failure) {
        if (!failure) {
          // The shared login cannot be stopped by this task, so a cancellation during it is
          // noticed here, before the body is sent again.
          if (run->task->cancelled()) return run->done(Outcome::failed(Failure::cancellation()));
          return postTry(run);
        }
        // Losing the network during the login is treated like losing it during the post: it uses
        // up an attempt and waits. A refused password ends the post at once.
        if (!failure->cancelled && failure->problem == Problem::offline) return postTransferFailed(run);
        run->done(Outcome::failed(*failure));
      });
      return;
    }
    if (status == 429 || status > 499) {
      // Attempts count from 0, so attempt 4 is the fifth and last, and there are at most four
      // waits.
      if (run->attempt == kPostAttempts - 1) return run->done(Outcome::failed(Failure::of(Problem::server)));
      return postWait(run, retryWait(reply->body, run->attempt));
    }
    // Other statuses, such as 404 or a second 401, would not improve by waiting and end the post.
    run->done(Outcome::failed(Failure::of(Problem::server)));
  });
}

void PhotoDrive::postTransferFailed(const std::shared_ptr<PostRun>& run) {
  if (run->attempt == kPostAttempts - 1) return run->done(Outcome::failed(Failure::of(Problem::offline)));
  // With no reply there is no text to read a wait from. If every transfer fails, the waits are 2,
  // 4, 8 and 16 seconds, 30 in all.
  postWait(run, double(2 << run->attempt));
}

void PhotoDrive::postWait(const std::shared_ptr<PostRun>& run, double seconds) {
  // The wait sits on a queue that can belong to someone else and outlive this object. If the
  // object is gone when the wait ends, nothing is sent and the callback is not called.
  QPointer<PhotoDrive> self(this);
  PhotoTask::sleep(run->task, *m_queue, seconds, [self, run](bool cancelled) {
    if (cancelled) return run->done(Outcome::failed(Failure::cancellation()));
    if (!self) return;
    ++run->attempt;
    self->postTry(run);
  });
}

// --- the list --------------------------------------------------------------

void PhotoDrive::load(std::function<void(std::optional<Failure>)> done) {
  // Stored at the start, so a fetch that fails also counts for the retry gap in refresh().
  m_triedAt = now();
  const quint64 generation = *m_generation;
  get(PhotoPath::of("api/list"), true, [this, generation, done = std::move(done)](Outcome outcome) {
    if (!outcome.succeeded()) return done(outcome.failure);
    // Decoded, encoded and written on the file worker, after the writes
    // and deletions queued before; a newer session's file is never touched.
    m_files.start([this, current = m_generation, generation, file = cacheFile(), body = std::move(*outcome.body),
                   done] {
      // A body that does not decode leaves the existing cache file alone and is reported below as
      // a server problem.
      std::optional<QList<DrivePhoto>> list = photoList::parseReply(body);
      if (list && current->load() == generation) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        // QSaveFile writes to a temporary file and replaces the real one on commit, so an
        // interrupted write keeps the previous list. A failed write does not stop the list from
        // being published.
        QSaveFile out(file);
        if (out.open(QIODevice::WriteOnly) && out.write(photoList::encodeFile(*list)) >= 0) out.commit();
      }
      // Goes back to the object's own thread, because its members and signals are not for the
      // worker.
      QMetaObject::invokeMethod(
          this,
          [this, generation, list = std::move(list), done] {
            if (!list) return done(Failure::of(Problem::server));
            // Checked again because a sign-out may have come after the worker's check. The list is
            // then dropped, yet the fetch still counts as done without failure.
            if (generation == *m_generation && m_signedIn) {
              m_loadedAt = now();
              setPhotos(*list);
            }
            done(std::nullopt);
          },
          Qt::QueuedConnection);
    });
  });
}

std::optional<QList<DrivePhoto>> PhotoDrive::readCacheFile() const {
  QFile file(cacheFile());
  // A missing or unreadable file simply means no list to show, as after a sign-out.
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return photoList::decodeFile(file.readAll());
}

void PhotoDrive::refresh(bool now) {
  if (!m_signedIn || m_loading) return;
  // The stored list is shown even when the time limits below prevent a fetch, so the views have
  // content at once and offline.
  if (m_photos.isEmpty()) {
    if (auto list = readCacheFile()) setPhotos(*list);
  }
  if (!now) {
    const double t = this->now();
    // Both limits must have passed. A list loaded 4000 seconds ago is old enough, but if a fetch
    // failed 30 seconds ago, nothing is sent yet.
    if (!(t - m_loadedAt > kListReuse && t - m_triedAt > kRetryGap)) return;
  }
  setLoading(true);
  const quint64 generation = *m_generation;
  load([this, generation](std::optional<Failure> failure) {
    // Success clears an earlier problem. After a sign-out during the fetch the generation differs,
    // and the problem set there, such as a refused password, is kept.
    if (generation == *m_generation) setProblem(failure ? std::optional(problemOf(*failure)) : std::nullopt);
    setLoading(false);
  });
}

// Covers the worker's part only; publishing a fetched list is queued to the event loop and may
// still be pending when this returns.
void PhotoDrive::waitForFiles() { m_files.waitForDone(); }

}  // namespace pebra
