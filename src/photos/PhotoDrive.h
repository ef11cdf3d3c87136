#pragma once

#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqml.h>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "core/Qml.h"
#include "photos/DrivePhoto.h"
#include "photos/PhotoUpload.h"

namespace pebra {

class NotchAlertCenter;
class PhotoTask;
class UserDefaults;
class WorkQueue;

namespace platform {
class HttpsClient;
class IdleBlocker;
class QtHttpsClient;
class SecretStore;
class VideoTools;
struct HttpsResponse;
struct HttpsRequest;
}  // namespace platform

// A path on the photo server, one segment at a time; each segment goes into
// the address as one percent-encoded segment.
struct PhotoPath {
  QStringList segments;

  // A fixed path such as "api/list".
  static PhotoPath of(const char* fixed);
  // "api/files/<id>/<suffix>" for an item's id as the server gave it.
  static PhotoPath item(const QString& id, const char* suffix);
};

// Progress of the upload run.
struct DriveUpload {
  Q_GADGET
  Q_PROPERTY(int waitingCount READ waitingCount)
  Q_PROPERTY(int total MEMBER total)
  Q_PROPERTY(int added MEMBER added)
  Q_PROPERTY(int already MEMBER already)
  Q_PROPERTY(int failed MEMBER failed)

 public:
  QList<QUrl> waiting;  // accepted and not yet started, first in first out
  int total = 0;
  int added = 0;
  int already = 0;
  int failed = 0;

  int waitingCount() const { return int(waiting.size()); }
  friend bool operator==(const DriveUpload&, const DriveUpload&) = default;
};

// The client of the user's photo server: the session with its cookies and
// disk cache, the password in the keyring, sign-in, the silent renewal of an
// expired session, sign-out, the requests, and the photo list with its cache
// file. Main thread only; network and keyring waits never block it.
class PhotoDrive : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(PhotoDriveType)
  QML_UNCREATABLE("made in C++")
  Q_PROPERTY(int photoCount READ photoCount NOTIFY photosChanged)
  Q_PROPERTY(bool signedIn READ signedIn NOTIFY signedInChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  // "password", "offline", "server", or empty for none.
  Q_PROPERTY(QString problem READ problemRaw NOTIFY problemChanged)
  // The item the photo viewer shows (a DrivePhoto), or null.
  Q_PROPERTY(QVariant opened READ openedValue WRITE setOpenedValue NOTIFY openedChanged)
  Q_PROPERTY(pebra::DriveUpload upload READ upload NOTIFY uploadChanged)
  // An upload run is under way (uploading() is set).
  Q_PROPERTY(bool uploadRunning READ uploadRunning NOTIFY uploadingChanged)

 public:
  // What went wrong, as the views tell it.
  enum class Problem { password, offline, server };

  // Why an operation gave no result: a problem, or its task was cancelled.
  struct Failure {
    bool cancelled = false;
    Problem problem = Problem::server;  // when not cancelled

    static Failure of(Problem p) { return {false, p}; }
    static Failure cancellation() { return {true, Problem::server}; }
    friend bool operator==(const Failure& a, const Failure& b) {
      return a.cancelled == b.cancelled && (a.cancelled || a.problem == b.problem);
    }
  };

  // The body of a 200 reply, or the failure.
  struct Outcome {
    std::optional<QByteArray> body;
    Failure failure;

    static Outcome ok(QByteArray b) { return {std::move(b), {}}; }
    static Outcome failed(Failure f) { return {std::nullopt, f}; }
    bool succeeded() const { return body.has_value(); }
  };

  using Upload = DriveUpload;

  // What a test replaces; the defaults are the process's own.
  struct Environment {
    std::optional<QUrl> address;                 // address() when none
    platform::HttpsClient* session = nullptr;    // a session of the client's own when none (not owned)
    platform::SecretStore* secrets = nullptr;    // platform::Secrets::get() when none (not owned)
    WorkQueue* queue = nullptr;                  // PhotoTask::waits() when none
    std::function<double()> clock;               // seconds since 1970 by the wall clock when none
    UserDefaults* defaults = nullptr;            // UserDefaults::standard() when none
    QString folder;                              // folder() when empty
    QString cacheFolder;                         // cacheFolder() when empty
    std::optional<QList<QSslCertificate>> authorities;  // trusted by the own session instead of the system's
    platform::VideoTools* videos = nullptr;      // platform::Videos::get() when none (not owned)
    platform::IdleBlocker* idle = nullptr;       // platform::IdleBlocks::get() when none (not owned)
    QString downloads;                           // downloadFolder() when empty
    QString videoFolder;                         // videoFolder() when empty
  };

  // Why a download saved nothing: a problem of the photo server, the
  // transfer's own failure, or the file system's.
  struct SaveError {
    enum class Kind { problem, transfer, file };
    Kind kind = Kind::problem;
    Problem problem = Problem::server;  // for Kind::problem
    QString text;                       // the transfer's or the file system's message
  };
  // A download's end: the saved file, or why there is none.
  struct Saved {
    std::optional<QString> path;
    SaveError error;  // when there is no path
  };

  // The reply of an upload's init request; an absent or null member is
  // absent.
  struct Created {
    std::optional<QString> id;         // where the pieces go; a duplicate's stored item
    std::optional<QString> duplicate;  // the content is stored already
    std::optional<QString> origId;     // that item has its original attached
    friend bool operator==(const Created&, const Created&) = default;
  };
  // An init reply's body as Created; none when it is not a JSON object or a
  // member is neither text nor null.
  static std::optional<Created> parseCreated(const QByteArray& body);

  static constexpr qint64 kCacheBytes = 419430400;     // the disk cache
  static constexpr qint64 kReplyLimit = 512LL << 20;   // the largest reply body taken
  static constexpr qint64 kImageCacheCost = 41943040;  // `images`, in bytes of 32-bit pixels
  static constexpr int kIdleTimeoutMs = 40 * 1000;
  static constexpr int kTimeoutMs = 60 * 1000;
  static constexpr int kPostTimeoutMs = 180 * 1000;
  static constexpr int kPostAttempts = 5;
  static constexpr double kListReuse = 3600;  // a successful list is reused this long (s)
  static constexpr double kRetryGap = 60;     // a failed fetch is not repeated sooner (s)

  // The one client, made on first use.
  static PhotoDrive& shared();

  PhotoDrive();
  explicit PhotoDrive(Environment env, QObject* parent = nullptr);
  ~PhotoDrive() override;

  // --- address, decided once per process --------------------------------
  // The "photosServer" default when it is a text that parses as an https URL.
  static std::optional<QUrl> address();
  // Whether a photo server is configured.
  static bool available();
  // address(), or an https address that never resolves.
  static QUrl server();
  // The rule of address() for a stored value.
  static std::optional<QUrl> addressFrom(const QVariant& stored);
  // $XDG_DATA_HOME/Pebra, where "photos.json" lives; not created here.
  static QString folder();
  // $XDG_CACHE_HOME/Pebra/photos, the disk cache of the session.
  static QString cacheFolder();

  // --- list rules --------------------------------------------------------
  using Filter = photoList::Filter;
  // The list reply's bytes as items, or none when they do not decode.
  static std::optional<QList<DrivePhoto>> parse(const QByteArray& data) { return photoList::parseReply(data); }
  static QList<DrivePhoto> pick(Filter filter, const QList<DrivePhoto>& photos, const QDateTime& now,
                                const QTimeZone& zone, QCalendar calendar = QCalendar()) {
    return photoList::pick(filter, photos, now, zone, calendar);
  }
  // The wait before a post's next attempt after a 429 or 5xx reply at
  // attempt `attempt` (from 0): 2 << attempt seconds, or N + 1 seconds, at
  // most 120, when the body's text holds "retry after N" in any letter case.
  static double retryWait(const QByteArray& body, int attempt);
  static QString problemRaw(std::optional<Problem> problem);

  // Daily memories: the stills taken on today's month and day in another
  // year, else the favourite stills, else every still, in an order fixed for
  // the day (a 64-bit linear congruential shuffle seeded with the date as
  // y × 10000 + m × 100 + d), at most 60.
  static constexpr int kMemoryCount = 60;
  static QList<DrivePhoto> memories(const QList<DrivePhoto>& photos, const QDateTime& now, const QTimeZone& zone,
                                    QCalendar calendar = QCalendar());

  // --- pictures -------------------------------------------------------------
  static constexpr int kThumbnailPixels = 600;  // the largest size served from the thumbnail
  // Image file bytes decoded upright with the longer side at most `pixels`;
  // null when they are not an image. Any thread.
  static QImage shrink(const QByteArray& data, int pixels);
  // The key of a picture in images(): "<id>-<pixels>".
  static QString imageKey(const QString& id, int pixels);
  // A picture of an item whose longer side is at most `pixels`: from
  // images() at once (signed out too), else nothing while signed out, else
  // the thumbnail (600 px or less, and every video) or the full file through
  // the disk cache, decoded off the main thread. Pictures of 600 px or less
  // are kept in images(). Failures give a null image and publish nothing.
  // A cancelled task gets no answer.
  void image(const DrivePhoto& photo, int pixels, std::function<void(QImage)> done,
             std::shared_ptr<PhotoTask> task = nullptr);

  // --- files ---------------------------------------------------------------
  static constexpr int kNameLength = 180;   // user-perceived characters kept of a name
  static constexpr int kNameBytes = 255;    // the longest file name, in UTF-8 bytes
  static constexpr int kSuffixBytes = 4;    // room kept for a " NNN" of free()
  // A file name safe to create from a server's name: "/", ":" and control
  // characters as "-", leading full stops and spaces dropped, "photo.jpg"
  // for nothing left, else its last 180 user-perceived characters, fewer
  // from the front until it and a " NNN" fit 255 UTF-8 bytes.
  static QString safeName(const QString& name);
  // The first path in `folder` from `name` where nothing exists: the name
  // itself, else "base 2.ext", "base 3.ext"... ("base 2" without extension).
  static QString free(const QString& name, const QString& folder);
  // The XDG download folder, not created here.
  static QString downloadFolder();
  // $XDG_CACHE_HOME/Pebra, where videos are kept while they play.
  static QString videoFolder();
  // Saves the item's full file into the download folder under its safe
  // name, streamed into a private file there and moved to a free name
  // without replacing anything. One renewal after a 401.
  void download(const DrivePhoto& photo, std::function<void(Saved)> done);
  // A private copy (mode 0600) of a video's file in videoFolder() for the
  // player, or none: signed out, no session cookie even after one renewal,
  // or the fetch failed (one renewal after a 401). The caller owns the
  // file and gives it back to discardVideo(); what is left is deleted at
  // exit. A cancelled task gets no answer and leaves no file.
  void video(const DrivePhoto& photo, std::function<void(std::optional<QString> file)> done,
             std::shared_ptr<PhotoTask> task = nullptr);
  static void discardVideo(const QString& file);

  // --- published state ---------------------------------------------------
  const QList<DrivePhoto>& photos() const { return m_photos; }
  int photoCount() const { return int(m_photos.size()); }
  bool signedIn() const { return m_signedIn; }
  bool loading() const { return m_loading; }
  std::optional<Problem> problem() const { return m_problem; }
  QString problemRaw() const { return problemRaw(m_problem); }
  const std::optional<DrivePhoto>& opened() const { return m_opened; }
  void setOpened(const std::optional<DrivePhoto>& photo);
  QVariant openedValue() const;
  void setOpenedValue(const QVariant& value);
  const Upload& upload() const { return m_upload; }
  void setUpload(const Upload& upload);

  // The running upload run; sign-out cancels it.
  const std::shared_ptr<PhotoTask>& uploading() const { return m_uploading; }
  void setUploading(std::shared_ptr<PhotoTask> task);
  bool uploadRunning() const { return bool(m_uploading); }
  // The alert centre the uploads report through (set at launch).
  NotchAlertCenter* alerts() const;
  void setAlerts(NotchAlertCenter* alerts);
  // Pictures of items by "<id>-<pixels>", emptied at sign-out.
  QCache<QString, QImage>& images() { return m_images; }

  // The address of a path on this client's server; none for a path with an
  // empty, "." or ".." segment, which would not stay one segment.
  std::optional<QUrl> endpoint(const PhotoPath& path, const std::optional<QString>& query = std::nullopt) const;
  // The cache file, "photos.json" in the folder.
  QString cacheFile() const;
  platform::HttpsClient& session() { return *m_session; }

  // --- sign-in and sign-out ---------------------------------------------
  // Starts a sign-in with the password as typed; ignored while loading or
  // for an empty password. The outcome shows in signedIn, loading and problem.
  Q_INVOKABLE void signIn(const QString& password);
  // Cancels the uploads and forgets the password, the cookies, the disk
  // cache, the cache file, the pictures and the list.
  Q_INVOKABLE void signOut();
  // Uploads dropped files, one at a time, in one run that reports through
  // the alert centre: its start, and its end with the counts. Files that are
  // not uploadable count as failed at once; files dropped during a run join
  // it. Signed out: the alert "upload.signIn" for 5 s, nothing uploaded.
  void upload(const QList<QUrl>& urls);
  // Logs in again with the stored password; every caller while one login
  // runs shares it. A refused or missing password signs out, sets problem
  // to password and fails with it. done(none) on success.
  void renew(std::function<void(std::optional<Failure>)> done);
  // One login request with the password. done(none) on success.
  void authenticate(const QString& password, std::function<void(std::optional<Failure>)> done);

  // --- requests -----------------------------------------------------------
  // Carries out one request on the session: the reply, none for a transfer
  // failure (offline), or cancellation when `task` is cancelled first.
  void send(const platform::HttpsRequest& request, const std::shared_ptr<PhotoTask>& task,
            std::function<void(std::optional<platform::HttpsResponse>, bool cancelled)> done);
  // GET of a path: the body of a 200 reply. `fresh` skips the disk cache;
  // otherwise a stored reply answers whatever its age. One renewal after a 401.
  void get(const PhotoPath& path, bool fresh, std::function<void(Outcome)> done,
           std::shared_ptr<PhotoTask> task = nullptr);
  // POST of a body with its content type and an optional "name=value"
  // query: up to five attempts with waits on the work queue after transfer
  // failures, 429 and 5xx replies, and one renewal after a 401.
  void post(const PhotoPath& path, const QByteArray& body, const QByteArray& type,
            const std::optional<QString>& query, std::function<void(Outcome)> done,
            std::shared_ptr<PhotoTask> task = nullptr);

  // --- the list -----------------------------------------------------------
  // Fetches the list, writes the cache file and publishes a changed list.
  // done(none) on success.
  void load(std::function<void(std::optional<Failure>)> done);
  // Shows the cache file's list while the list is empty, then fetches when
  // `now` or when the list is older than an hour and no fetch was tried in
  // the last minute. Nothing while signed out or loading.
  Q_INVOKABLE void refresh(bool now);
  // Waits until the file work queued so far (cache file writes and the
  // deletion) is done. For tests and the stop path.
  void waitForFiles();

 signals:
  void photosChanged();
  void signedInChanged();
  void loadingChanged();
  void problemChanged();
  void openedChanged();
  void uploadChanged();
  void uploadingChanged();

 private:
  struct PostRun;
  struct GetRun;
  struct UploadRun;
  struct StoreRun;
  struct PieceRun;
  struct FileRun;
  struct Fetched;
  void fetchFile(const PhotoPath& path, const QString& folder, const QString& suffix,
                 const std::shared_ptr<PhotoTask>& task, std::function<void(Fetched)> done);
  void fetchTry(const std::shared_ptr<FileRun>& run);
  // What happened to one file: added (true), already stored (false), or
  // none with the failure.
  using Stored = std::function<void(std::optional<bool> added, Failure failure)>;
  void runUploads(const std::shared_ptr<PhotoTask>& task);
  void nextUpload(const std::shared_ptr<UploadRun>& run);
  void store(const QUrl& url, const std::shared_ptr<PhotoTask>& task, Stored done);
  void storeCreated(const std::shared_ptr<StoreRun>& run, const Created& reply);
  void storeComplete(const std::shared_ptr<StoreRun>& run);
  void attachOriginal(const std::shared_ptr<StoreRun>& run, bool added);
  void complete(const QString& id, int pieces, const std::shared_ptr<PhotoTask>& task,
                std::function<void(Outcome)> done);
  void create(const QJsonObject& fields, const std::shared_ptr<PhotoTask>& task,
              std::function<void(std::optional<Created>, Failure)> done);
  void sendPieces(const QString& path, const QString& id, const std::shared_ptr<PhotoTask>& task,
                  std::function<void(std::optional<int> count, Failure)> done);
  void nextPiece(const std::shared_ptr<PieceRun>& run);
  void setPhotos(const QList<DrivePhoto>& photos);
  void setSignedIn(bool on);
  void setLoading(bool on);
  void setProblem(std::optional<Problem> problem);
  double now() const;
  void loginEnded(std::optional<Failure> failure, quint64 generation);
  void getTry(const std::shared_ptr<GetRun>& run);
  void postTry(const std::shared_ptr<PostRun>& run);
  void postTransferFailed(const std::shared_ptr<PostRun>& run);
  void postWait(const std::shared_ptr<PostRun>& run, double seconds);
  std::optional<QList<DrivePhoto>> readCacheFile() const;

  Environment m_env;
  std::unique_ptr<platform::QtHttpsClient> m_ownSession;
  platform::HttpsClient* m_session = nullptr;
  platform::SecretStore* m_secrets = nullptr;
  WorkQueue* m_queue = nullptr;
  UserDefaults* m_defaults = nullptr;
  platform::VideoTools* m_videos = nullptr;
  platform::IdleBlocker* m_idle = nullptr;
  bool m_available = false;

  QList<DrivePhoto> m_photos;
  bool m_signedIn = false;
  bool m_loading = false;
  std::optional<Problem> m_problem;
  std::optional<DrivePhoto> m_opened;
  Upload m_upload;
  std::shared_ptr<PhotoTask> m_uploading;
  QPointer<NotchAlertCenter> m_alerts;
  double m_loadedAt;
  double m_triedAt;
  QCache<QString, QImage> m_images;

  // The running re-login and the callers waiting for it.
  bool m_loginRunning = false;
  quint64 m_logins = 0;  // renewals that succeeded
  QList<std::function<void(std::optional<Failure>)>> m_loginWaiters;

  // Each sign-out starts a new session generation; results of an older one
  // are neither written nor published. Read by the file worker.
  std::shared_ptr<std::atomic<quint64>> m_generation = std::make_shared<std::atomic<quint64>>(0);
  // Cache-file writes and deletions, one at a time, in order.
  QThreadPool m_files;
};

// "password", "offline", "server".
EnumNameList enumNames(PhotoDrive::Problem);

// QML's singleton "PhotoDrive": the one client, made on first use.
struct PhotoDriveForeign {
  Q_GADGET
  QML_FOREIGN(PhotoDrive)
  QML_NAMED_ELEMENT(PhotoDrive)
  QML_SINGLETON

 public:
  static PhotoDrive* create(QQmlEngine*, QJSEngine*) { return qmlShared(PhotoDrive::shared()); }
};

}  // namespace pebra

Q_DECLARE_METATYPE(pebra::DriveUpload)
