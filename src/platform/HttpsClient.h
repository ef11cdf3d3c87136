#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSslCertificate>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Facility.h"

namespace pebra::platform {

// An HTTP reply: its status and its body.
struct HttpsResponse {
  int status = 0;
  QByteArray body;
};

// Plain GET requests to https addresses. Main thread only.
class HttpsClient : public QObject {
  Q_OBJECT

 public:
  using Done = std::function<void(std::optional<HttpsResponse>)>;

  using QObject::QObject;
  ~HttpsClient() override = default;

  // Fetches `url`; `done` runs once, on a later turn of the event loop,
  // with the reply, or with none for an address that is not https, a
  // transport failure, a reply over the size limit or a transfer over the
  // time limit. When `context` is destroyed first the transfer stops and
  // `done` never runs.
  virtual void get(const QUrl& url, QObject* context, Done done) = 0;
};

// Qt's network access: no disk cache, cookies kept in memory only, no
// stored credentials, redirects only to https; a body above maxBytes or a
// transfer longer than timeoutMs fails. The connections close when the
// application is about to quit, while Qt's TLS layer is still there.
class QtHttpsClient : public HttpsClient {
  Q_OBJECT

 public:
  struct Limits {
    qint64 maxBytes = 1024 * 1024;
    int timeoutMs = 60 * 1000;
  };

  QtHttpsClient();
  explicit QtHttpsClient(Limits limits, QObject* parent = nullptr);

  // Trusts these authorities instead of the system's (tests trust their own
  // loopback server's certificate).
  void setCaCertificates(const QList<QSslCertificate>& certificates);

  void get(const QUrl& url, QObject* context, Done done) override;

 private:
  Limits m_limits;
  QNetworkAccessManager& network();

  std::optional<QList<QSslCertificate>> m_authorities;
  std::unique_ptr<QNetworkAccessManager> m_network;
};

using Https = Facility<HttpsClient, QtHttpsClient>;

}  // namespace pebra::platform
