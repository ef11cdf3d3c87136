/*
 * Sends https requests through one QNetworkAccessManager, created on first use, and answers each
 * with a status and body or with none. send() checks the address, start() builds the Qt request,
 * and watch() ties the reply to its deadline and its context. A cache-first GET passes through
 * start() and watch() a second time when the cache gives nothing. The cookie jar and the cache
 * belong to the manager, so their raw pointers are valid only as long as it is.
 */
#include "platform/HttpSession.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>

namespace pebra::platform {

namespace {

// Errors of the transfer itself rather than an HTTP status.
bool transportError(QNetworkReply::NetworkError e) {
  // Qt numbers network and proxy errors below 200, content errors from 201, protocol errors from
  // 301 and server errors from 401. A 404 arrives as 203 and a 500 as 401, so both still count as
  // HTTP replies.
  const int code = int(e);
  return (code >= 1 && code < 200) || (code >= 300 && code < 400);
}

}  // namespace

// Cookies in memory only, forgotten on request.
class QtHttpSession::Cookies : public QNetworkCookieJar {
 public:
  using QNetworkCookieJar::QNetworkCookieJar;
  // setAllCookies() is protected in the base class, hence the subclass.
  void clear() { setAllCookies({}); }
};

// Keeps every 200 reply it is handed, whatever its cache headers say, and
// nothing else.
class QtHttpSession::Cache : public QNetworkDiskCache {
 public:
  using QNetworkDiskCache::QNetworkDiskCache;
  QIODevice* prepare(const QNetworkCacheMetaData& metaData) override {
    // A null device tells the manager not to store this reply.
    if (metaData.attributes().value(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) return nullptr;
    QNetworkCacheMetaData kept = metaData;
    // The base prepare() refuses metadata whose save flag is off, which is how a reply's own
    // headers would keep it out.
    kept.setSaveToDisk(true);
    return QNetworkDiskCache::prepare(kept);
  }
};

QtHttpSession::QtHttpSession(Options options, QObject* parent) : QObject(parent), m_options(std::move(options)) {
  if (QCoreApplication* app = QCoreApplication::instance())
    connect(app, &QCoreApplication::aboutToQuit, this, [this] {
      // Both objects die with the manager. Clearing the pointers first lets clearCookies() and
      // cookiesFor() see that nothing is there.
      m_cookies = nullptr;
      m_cache = nullptr;
      m_network.reset();
    });
}

QtHttpSession::~QtHttpSession() = default;

QNetworkAccessManager& QtHttpSession::network() {
  if (!m_network) {
    m_network = std::make_unique<QNetworkAccessManager>();
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    m_network->setStrictTransportSecurityEnabled(false);
    m_cookies = new Cookies(m_network.get());
    m_network->setCookieJar(m_cookies);
    // The cache options are read only here, when the manager is created.
    if (!m_options.cacheFolder.isEmpty()) {
      m_cache = new Cache(m_network.get());
      m_cache->setCacheDirectory(m_options.cacheFolder);
      m_cache->setMaximumCacheSize(m_options.cacheBytes);
      m_network->setCache(m_cache);
    }
  }
  return *m_network;
}

QNetworkReply* QtHttpSession::start(const HttpRequest& request, bool fromCacheOnly) {
  QNetworkRequest r(request.url);
  r.setTransferTimeout(m_options.idleTimeoutMs);
  if (!request.contentType.isEmpty()) r.setRawHeader("content-type", request.contentType);
  const bool cached = request.cache == HttpRequest::Cache::stored && request.method == HttpRequest::Method::get;
  r.setAttribute(QNetworkRequest::CacheSaveControlAttribute, cached);
  // AlwaysCache never goes to the network: a missing entry ends as a reply without a status, which
  // watch() takes as the sign to retry.
  r.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                 fromCacheOnly ? QNetworkRequest::AlwaysCache : QNetworkRequest::AlwaysNetwork);
  if (m_options.authorities) {
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setCaCertificates(*m_options.authorities);
    r.setSslConfiguration(ssl);
  }
  QNetworkAccessManager& n = network();
  return request.method == HttpRequest::Method::post ? n.post(r, request.body) : n.get(r);
}

void QtHttpSession::send(const HttpRequest& request, QObject* context, Done done) {
  const QUrl& url = request.url;
  // A refused address is answered from a zero timer, so done never runs inside send(), and not at
  // all if the context goes first.
  if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
    QTimer::singleShot(0, context, [done = std::move(done)] { done(std::nullopt); });
    return;
  }
  const bool cacheFirst = request.cache == HttpRequest::Cache::stored &&
                          request.method == HttpRequest::Method::get && m_options.cacheFolder.size() > 0;
  watch(start(request, cacheFirst), request, cacheFirst, context, std::move(done));
}

void QtHttpSession::watch(QNetworkReply* reply, const HttpRequest& request, bool fromCacheOnly, QObject* context,
                          Done done) {
  auto timedOut = std::make_shared<bool>(false);
  // The timer is the reply's child and goes with it. A network retry has a new reply and so a
  // deadline of its own.
  auto* deadline = new QTimer(reply);
  deadline->setSingleShot(true);
  connect(deadline, &QTimer::timeout, reply, [reply, timedOut] {
    *timedOut = true;
    // abort() emits finished() at once, so the flag must already be set.
    reply->abort();
  });
  deadline->start(request.timeoutMs);

  connect(context, &QObject::destroyed, reply, &QNetworkReply::abort);
  connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
  // The context may be on its way out (its destroyed() aborts the transfer).
  QPointer<QObject> alive(context);
  QPointer<QtHttpSession> self(this);
  connect(reply, &QNetworkReply::finished, context,
          [reply, request, fromCacheOnly, timedOut, alive, self, done = std::move(done)]() mutable {
            if (!alive) return;
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            const bool failed = *timedOut || transportError(reply->error()) || !status.isValid();
            // A time-out is final; any other failure of the cache attempt goes to the network. The
            // retry passes false, so it cannot repeat.
            if (failed && fromCacheOnly && !*timedOut && self) {
              // Nothing stored for it: ask the network.
              self->watch(self->start(request, false), request, false, alive, std::move(done));
              return;
            }
            if (failed) {
              done(std::nullopt);
              return;
            }
            // Statuses such as 404 or 500 come through here with their bodies.
            done(HttpReply{status.toInt(), reply->readAll()});
          });
}

void QtHttpSession::clearCookies() {
  if (m_cookies) m_cookies->clear();
}

void QtHttpSession::clearCache() {
  if (m_cache) {
    m_cache->clear();
  } else if (!m_options.cacheFolder.isEmpty()) {
    // Not opened in this process yet: open it to empty it.
    network();
    if (m_cache) m_cache->clear();
  }
}

// The jar exists only once a request has created the manager; before that the list is empty.
QList<QNetworkCookie> QtHttpSession::cookiesFor(const QUrl& url) const {
  return m_cookies ? m_cookies->cookiesForUrl(url) : QList<QNetworkCookie>{};
}

}  // namespace pebra::platform
