/*
 * Carries out https requests with limits on size and time, cookies in memory and an optional disk
 * cache. The base class builds get() and a plain receive() on send(); QtHttpsClient gathers a body
 * in memory in send() and streams it into a device in receive(). Both get their replies from
 * start(), which opens the manager through network() on first use. send() hands its reply to
 * watch(), which asks the network once more when the cache attempt fails. The cache folder has to
 * be set before the first request, because network() reads it only when it creates the manager.
 */
#include "platform/HttpsClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QNetworkCookieJar>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QThreadPool>
#include <QTimer>
#include <memory>

namespace pebra::platform {

namespace {

// Errors of the transfer itself rather than an HTTP status.
bool transportError(QNetworkReply::NetworkError e) {
  // Codes from 201 to 299 and from 401 up describe an HTTP status, for example 203 for a 404, and
  // are left to the caller as replies.
  const int code = int(e);
  return (code >= 1 && code < 200) || (code >= 300 && code < 400);
}

}  // namespace

void HttpsClient::get(const QUrl& url, QObject* context, Done done) {
  HttpsRequest request;
  request.url = url;
  send(request, context, std::move(done));
}

void HttpsClient::receive(const HttpsRequest& request, QIODevice& sink, QObject* context, Received done) {
  // The sink may be destroyed before the reply comes; the guarded pointer turns that into a failed
  // write.
  QPointer<QIODevice> out(&sink);
  send(request, context, [out, done = std::move(done)](std::optional<HttpsResponse> reply) {
    // send() gives no reason for a failure, so a general error code stands in.
    if (!reply) return done({0, HttpsTransferError{QNetworkReply::UnknownNetworkError, QStringLiteral("transfer failed")}});
    // Only a 200 body is written, and a short write counts as a failure. Every failure is reported
    // with status 0.
    if (reply->status == 200 && (!out || out->write(reply->body) != reply->body.size()))
      return done({0, HttpsTransferError{QNetworkReply::UnknownContentError, out ? out->errorString() : QString()}});
    done({reply->status, std::nullopt});
  });
}

// Cookies in memory only, forgotten on request.
class QtHttpsClient::Cookies : public QNetworkCookieJar {
 public:
  using QNetworkCookieJar::QNetworkCookieJar;
  void clear() { setAllCookies({}); }
};

// Keeps every 200 reply it is handed, whatever its cache headers say, and
// nothing else.
class QtHttpsClient::Cache : public QNetworkDiskCache {
 public:
  using QNetworkDiskCache::QNetworkDiskCache;
  QIODevice* prepare(const QNetworkCacheMetaData& metaData) override {
    // Returning no device keeps the reply out of the cache.
    if (metaData.attributes().value(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) return nullptr;
    QNetworkCacheMetaData kept = metaData;
    // Without this flag the base class would follow the reply's no-store headers and refuse it.
    kept.setSaveToDisk(true);
    return QNetworkDiskCache::prepare(kept);
  }
};

QtHttpsClient::QtHttpsClient() : QtHttpsClient(Limits{}) {}

QtHttpsClient::QtHttpsClient(Limits limits, QObject* parent) : HttpsClient(parent), m_limits(limits) {
  if (QCoreApplication* app = QCoreApplication::instance())
    connect(app, &QCoreApplication::aboutToQuit, this, [this] {
      // The manager owns both objects, so the pointers must not outlast the reset.
      m_cookies = nullptr;
      m_cache = nullptr;
      m_network.reset();
    });
}

QtHttpsClient::~QtHttpsClient() = default;

QNetworkAccessManager& QtHttpsClient::network() {
  if (!m_network) {
    m_network = std::make_unique<QNetworkAccessManager>();
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    m_network->setStrictTransportSecurityEnabled(false);
    m_cookies = new Cookies(m_network.get());
    m_network->setCookieJar(m_cookies);
    if (!m_cacheFolder.isEmpty()) {
      m_cache = new Cache(m_network.get());
      m_cache->setCacheDirectory(m_cacheFolder);
      m_cache->setMaximumCacheSize(m_cacheBytes);
      m_network->setCache(m_cache);
    }
  }
  return *m_network;
}

// Read by start() for each request, so a change applies from the next one.
void QtHttpsClient::setCaCertificates(const QList<QSslCertificate>& certificates) { m_authorities = certificates; }

void QtHttpsClient::setDiskCache(const QString& folder, qint64 bytes) {
  m_cacheFolder = folder;
  m_cacheBytes = bytes;
}

QNetworkReply* QtHttpsClient::start(const HttpsRequest& request, bool fromCacheOnly, int idleTimeoutMs) {
  QNetworkRequest r(request.url);
  // Zero sets no idle limit at all.
  if (idleTimeoutMs > 0) r.setTransferTimeout(idleTimeoutMs);
  if (!request.contentType.isEmpty()) r.setRawHeader("content-type", request.contentType);
  const bool stored = request.cache == HttpsRequest::Cache::stored && request.method == HttpsRequest::Method::get;
  r.setAttribute(QNetworkRequest::CacheSaveControlAttribute, stored);
  r.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                 fromCacheOnly ? QNetworkRequest::AlwaysCache : QNetworkRequest::AlwaysNetwork);
  if (m_authorities) {
    // The authorities go into a copy of the default configuration, so other users of Qt's network
    // in the process keep theirs.
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setCaCertificates(*m_authorities);
    r.setSslConfiguration(ssl);
  }
  QNetworkAccessManager& n = network();
  return request.method == HttpsRequest::Method::post ? n.post(r, request.body) : n.get(r);
}

void QtHttpsClient::send(const HttpsRequest& request, QObject* context, Done done) {
  const QUrl& url = request.url;
  if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
    QTimer::singleShot(0, context, [done = std::move(done)] { done(std::nullopt); });
    return;
  }
  // Without a folder, or for a POST, a cache-only attempt could only fail, so the request goes
  // straight to the network.
  const bool cacheFirst = request.cache == HttpsRequest::Cache::stored &&
                          request.method == HttpsRequest::Method::get && !m_cacheFolder.isEmpty();
  watch(start(request, cacheFirst, m_limits.idleTimeoutMs), request, cacheFirst, context, std::move(done));
}

void QtHttpsClient::receive(const HttpsRequest& request, QIODevice& sink, QObject* context, Received done) {
  const QUrl& url = request.url;
  if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
    QTimer::singleShot(0, context, [done = std::move(done)] {
      done({0, HttpsTransferError{QNetworkReply::ProtocolUnknownError, QStringLiteral("not an https address")}});
    });
    return;
  }
  // Forced to the network mode, so a streamed body is neither taken from the disk cache nor stored
  // in it.
  HttpsRequest fromNetwork = request;
  fromNetwork.cache = HttpsRequest::Cache::network;
  // Here the request's time-out becomes Qt's idle limit: with 30000 a long download goes on as
  // long as no pause reaches 30 seconds. With 0 the client's idle limit applies, which may be
  // none. maxBytes is not checked on this path.
  QNetworkReply* reply =
      start(fromNetwork, false, request.timeoutMs > 0 ? request.timeoutMs : m_limits.idleTimeoutMs);
  struct State {
    // Kept apart from the reply's error, because the abort after a failed write would otherwise be
    // reported as a cancelled transfer.
    std::optional<HttpsTransferError> writeError;
  };
  auto state = std::make_shared<State>();
  QPointer<QIODevice> out(&sink);
  connect(reply, &QNetworkReply::readyRead, reply, [reply, state, out] {
    if (state->writeError) return;
    // Read before the status is checked, so the body of a reply other than 200 is drained and
    // dropped instead of piling up in memory.
    const QByteArray piece = reply->readAll();
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) return;
    if (!out || out->write(piece) != piece.size()) {
      state->writeError = HttpsTransferError{QNetworkReply::UnknownContentError,
                                             out ? out->errorString() : QStringLiteral("no file")};
      reply->abort();
    }
  });
  connect(context, &QObject::destroyed, reply, &QNetworkReply::abort);
  connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
  QPointer<QObject> alive(context);
  connect(reply, &QNetworkReply::finished, context, [reply, state, out, alive, done = std::move(done)] {
    if (!alive) return;
    if (state->writeError) return done({0, state->writeError});
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (transportError(reply->error()) || !status.isValid())
      return done({0, HttpsTransferError{int(reply->error()), reply->errorString()}});
    // Bytes may still be unread when the transfer finishes; without this the end of the file could
    // be lost.
    if (status.toInt() == 200 && reply->bytesAvailable() > 0) {
      const QByteArray rest = reply->readAll();
      if (!out || out->write(rest) != rest.size())
        return done({0, HttpsTransferError{QNetworkReply::UnknownContentError,
                                           out ? out->errorString() : QStringLiteral("no file")}});
    }
    done({status.toInt(), std::nullopt});
  });
}

void QtHttpsClient::watch(QNetworkReply* reply, const HttpsRequest& request, bool fromCacheOnly, QObject* context,
                          Done done) {
  struct State {
    QByteArray body;
    bool failed = false;
    bool timedOut = false;
  };
  // Shared by the callbacks below, which live as long as their connections to the reply.
  auto state = std::make_shared<State>();
  const qint64 maxBytes = m_limits.maxBytes;
  auto fail = [reply, state] {
    // Set before abort(), which emits finished() at once; the handler below must already see the
    // failure.
    state->failed = true;
    reply->abort();
  };

  auto* deadline = new QTimer(reply);
  deadline->setSingleShot(true);
  connect(deadline, &QTimer::timeout, reply, [state, fail] {
    // Marks the failure as final: the finished handler does not retry after a time-out.
    state->timedOut = true;
    fail();
  });
  deadline->start(request.timeoutMs > 0 ? request.timeoutMs : m_limits.timeoutMs);

  // An announced length over the limit ends the transfer before its body is gathered. Without a
  // length header the checks on reading decide.
  connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, fail] {
    bool ok = false;
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    if (ok && length > maxBytes) fail();
  });
  connect(reply, &QNetworkReply::readyRead, reply, [reply, state, maxBytes, fail] {
    if (state->failed) return;
    // Reads at most one byte past the limit, enough to prove an excess: with a limit of 1048576
    // and 1048000 bytes held, up to 577 are taken. Exactly 1048576 bytes still pass.
    state->body += reply->read(maxBytes + 1 - state->body.size());
    if (state->body.size() > maxBytes || reply->bytesAvailable() > 0) fail();
  });
  connect(context, &QObject::destroyed, reply, &QNetworkReply::abort);
  connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
  // The context may be on its way out (its destroyed() aborts the transfer).
  QPointer<QObject> alive(context);
  QPointer<QtHttpsClient> self(this);
  connect(reply, &QNetworkReply::finished, context,
          [reply, request, fromCacheOnly, state, maxBytes, alive, self, done = std::move(done)]() mutable {
            if (!alive) return;
            // Picks up what no readyRead() has taken, under the same limit. The reply has already
            // finished, so the flag alone is enough and no abort is needed.
            if (!state->failed && reply->bytesAvailable() > 0) {
              state->body += reply->read(maxBytes + 1 - state->body.size());
              if (state->body.size() > maxBytes) state->failed = true;
            }
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            const bool failed = state->failed || transportError(reply->error()) || !status.isValid();
            // Any failure of the cache attempt but a time-out leads to the network, also a stored
            // body over the limit.
            if (failed && fromCacheOnly && !state->timedOut && self) {
              // Nothing stored for it: ask the network.
              self->watch(self->start(request, false, self->m_limits.idleTimeoutMs), request, false, alive, std::move(done));
              return;
            }
            if (failed) {
              done(std::nullopt);
              return;
            }
            done(HttpsResponse{status.toInt(), std::move(state->body)});
          });
}

void QtHttpsClient::clearCookies() {
  if (m_cookies) m_cookies->clear();
}

void QtHttpsClient::clearCache() {
  if (m_cacheFolder.isEmpty()) return;
  // A large cache takes long to delete: its folder is moved aside at once
  // and deleted on a worker. A reply still being stored then lands in the
  // moved folder and goes with it.
  static int serial = 0;
  // Process id and counter keep the names apart: two calls in process 4711 give endings
  // .deleted-4711-1 and .deleted-4711-2.
  const QString trash = m_cacheFolder + QStringLiteral(".deleted-%1-%2")
                                            .arg(QCoreApplication::applicationPid())
                                            .arg(++serial);
  // Fails when there is no folder yet or it cannot be moved; the branches below deal with what is
  // left in place.
  const bool moved = QDir().rename(m_cacheFolder, trash);
  if (m_cache) {
    // Setting the same path again makes the cache create its folders anew after the move. clear()
    // then removes whatever a failed move left there.
    m_cache->setCacheDirectory(m_cacheFolder);
    m_cache->clear();
  } else if (!moved && QFileInfo::exists(m_cacheFolder)) {
    // The folder could not be moved and no cache is open, so one is opened to delete the files
    // through it.
    network();
    if (m_cache) m_cache->clear();
  }
  // The worker holds its own copy of the path and does not touch the client, which may be gone by
  // then.
  if (moved) QThreadPool::globalInstance()->start([trash] { QDir(trash).removeRecursively(); });
}

QList<QNetworkCookie> QtHttpsClient::cookiesFor(const QUrl& url) const {
  return m_cookies ? m_cookies->cookiesForUrl(url) : QList<QNetworkCookie>{};
}

}  // namespace pebra::platform
