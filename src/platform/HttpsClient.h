#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Facility.h"

class QIODevice;
class QNetworkReply;

namespace pebra::platform {

// An HTTP reply: its status and its body.
struct HttpsResponse {
  int status = 0;
  QByteArray body;
};

// Why a transfer broke off: the network layer's error code and text.
struct HttpsTransferError {
  int code = 0;
  QString text;
  friend bool operator==(const HttpsTransferError&, const HttpsTransferError&) = default;
};

// How receive() ended: the reply's status, or the transfer's failure.
struct HttpsReceipt {
  int status = 0;
  std::optional<HttpsTransferError> error;
};

// One request to an https address.
struct HttpsRequest {
  enum class Method { get, post };
  // How the request uses the client's disk cache, when it has one.
  enum class Cache {
    network,  // always the network; the reply is not stored
    stored,   // a stored reply whatever its age, else the network; a 200 reply of a GET is stored
  };

  Method method = Method::get;
  QUrl url;
  QByteArray contentType;  // sent as "content-type" when not empty
  QByteArray body;
  Cache cache = Cache::network;
  int timeoutMs = 0;  // for the whole exchange; 0: the client's own limit
};

// Requests to https addresses, with the client's cookies. Main thread only.
class HttpsClient : public QObject {
  Q_OBJECT

 public:
  using Done = std::function<void(std::optional<HttpsResponse>)>;

  using QObject::QObject;
  ~HttpsClient() override = default;

  // Sends `request`; `done` runs once, on a later turn of the event loop,
  // with the reply, or with none for an address that is not https, a
  // transport failure, a reply over the size limit or a transfer over a time
  // limit. When `context` is destroyed first the transfer stops and `done`
  // never runs.
  virtual void send(const HttpsRequest& request, QObject* context, Done done) = 0;
  // A GET of url from the network.
  void get(const QUrl& url, QObject* context, Done done);

  using Received = std::function<void(HttpsReceipt)>;
  // Sends `request` from the network and writes the body of a 200 reply
  // into `sink` as it arrives (other replies' bodies are dropped); `done`
  // runs once, on a later turn of the event loop, with the status or the
  // failure (also a failed write into the sink). The request's time-out
  // is the longest pause in the transfer, not a bound on the whole. As
  // send(), `context` destroyed first stops it without `done`. `sink` must
  // live until then. This default takes the body through send(), whole.
  virtual void receive(const HttpsRequest& request, QIODevice& sink, QObject* context, Received done);

  // Forgets every cookie.
  virtual void clearCookies() {}
  // Empties the disk cache.
  virtual void clearCache() {}
  // The cookies a request to url would carry.
  virtual QList<QNetworkCookie> cookiesFor(const QUrl&) const { return {}; }
};

// Qt's network access: cookies kept in memory only, no stored credentials,
// TLS verified against the system's authorities (or the given ones),
// redirects only to https; a body above maxBytes, a transfer longer than
// the request's or the client's time limit, or one idle for idleTimeoutMs
// fails. A disk cache is there only when given. The connections close when
// the application is about to quit, while Qt's TLS layer is still there.
class QtHttpsClient : public HttpsClient {
  Q_OBJECT

 public:
  struct Limits {
    qint64 maxBytes = 1024 * 1024;
    int timeoutMs = 60 * 1000;
    int idleTimeoutMs = 0;  // none
  };

  QtHttpsClient();
  explicit QtHttpsClient(Limits limits, QObject* parent = nullptr);
  ~QtHttpsClient() override;

  // Trusts these authorities instead of the system's (tests trust their own
  // loopback server's certificate).
  void setCaCertificates(const QList<QSslCertificate>& certificates);
  // Keeps replies in `folder`, up to `bytes`; set before the first request.
  void setDiskCache(const QString& folder, qint64 bytes);

  void send(const HttpsRequest& request, QObject* context, Done done) override;
  void receive(const HttpsRequest& request, QIODevice& sink, QObject* context, Received done) override;
  void clearCookies() override;
  void clearCache() override;
  QList<QNetworkCookie> cookiesFor(const QUrl& url) const override;

 private:
  class Cookies;
  class Cache;
  QNetworkAccessManager& network();
  QNetworkReply* start(const HttpsRequest& request, bool fromCacheOnly, int idleTimeoutMs);
  void watch(QNetworkReply* reply, const HttpsRequest& request, bool fromCacheOnly, QObject* context, Done done);

  Limits m_limits;
  std::optional<QList<QSslCertificate>> m_authorities;
  QString m_cacheFolder;
  qint64 m_cacheBytes = 0;
  std::unique_ptr<QNetworkAccessManager> m_network;
  Cookies* m_cookies = nullptr;  // owned by m_network
  Cache* m_cache = nullptr;      // owned by m_network
};

using Https = Facility<HttpsClient, QtHttpsClient>;

}  // namespace pebra::platform
