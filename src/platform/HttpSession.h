#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace pebra::platform {

struct HttpRequest {
  enum class Method { get, post };
  // How the request uses the session's disk cache.
  enum class Cache {
    network,  // always the network; the reply is not stored
    stored,   // a stored reply whatever its age, else the network; a 200 reply is stored
  };

  Method method = Method::get;
  QUrl url;
  QByteArray contentType;  // sent as "content-type" when not empty
  QByteArray body;
  Cache cache = Cache::network;
  int timeoutMs = 60 * 1000;  // the whole exchange
};

// An HTTP reply: its status and its body.
struct HttpReply {
  int status = 0;
  QByteArray body;
};

// A session with a server: its cookies, its disk cache and its time limits.
// Main thread only.
class HttpSession {
 public:
  // The reply, or none when the transfer itself failed.
  using Done = std::function<void(std::optional<HttpReply>)>;

  virtual ~HttpSession() = default;

  // Sends the request; `done` runs once, on a later turn of the event loop.
  // When `context` is destroyed first, the transfer stops and `done` never
  // runs.
  virtual void send(const HttpRequest& request, QObject* context, Done done) = 0;
  // Forgets every cookie.
  virtual void clearCookies() = 0;
  // Empties the disk cache.
  virtual void clearCache() = 0;
  // The cookies the session would send to url.
  virtual QList<QNetworkCookie> cookiesFor(const QUrl& url) const = 0;
};

// Qt's network access for https only: cookies kept in memory, an optional
// disk cache, TLS verified against the system's authorities (or the given
// ones), redirects only to https, an idle limit for every transfer and each
// request's own limit for the whole exchange. The connections close when
// the application is about to quit, while Qt's TLS layer is still there.
class QtHttpSession : public QObject, public HttpSession {
  Q_OBJECT

 public:
  struct Options {
    QString cacheFolder;  // no disk cache when empty
    qint64 cacheBytes = 0;
    int idleTimeoutMs = 40 * 1000;
    // Trusted instead of the system's authorities (tests trust their own
    // loopback server's certificate).
    std::optional<QList<QSslCertificate>> authorities;
  };

  explicit QtHttpSession(Options options, QObject* parent = nullptr);
  ~QtHttpSession() override;

  void send(const HttpRequest& request, QObject* context, Done done) override;
  void clearCookies() override;
  void clearCache() override;
  QList<QNetworkCookie> cookiesFor(const QUrl& url) const override;

 private:
  class Cookies;
  class Cache;
  QNetworkAccessManager& network();
  QNetworkReply* start(const HttpRequest& request, bool fromCacheOnly);
  void watch(QNetworkReply* reply, const HttpRequest& request, bool fromCacheOnly, QObject* context, Done done);

  Options m_options;
  std::unique_ptr<QNetworkAccessManager> m_network;
  Cookies* m_cookies = nullptr;  // owned by m_network
  Cache* m_cache = nullptr;      // owned by m_network
};

}  // namespace pebra::platform
