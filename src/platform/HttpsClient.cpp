#include "platform/HttpsClient.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>
#include <memory>

namespace pebra::platform {

namespace {

// Errors of the transfer itself rather than an HTTP status.
bool transportError(QNetworkReply::NetworkError e) {
  const int code = int(e);
  return (code >= 1 && code < 200) || (code >= 300 && code < 400);
}

}  // namespace

QtHttpsClient::QtHttpsClient() : QtHttpsClient(Limits{}) {}

QtHttpsClient::QtHttpsClient(Limits limits, QObject* parent) : HttpsClient(parent), m_limits(limits) {
  if (QCoreApplication* app = QCoreApplication::instance())
    connect(app, &QCoreApplication::aboutToQuit, this, [this] { m_network.reset(); });
}

QNetworkAccessManager& QtHttpsClient::network() {
  if (!m_network) {
    m_network = std::make_unique<QNetworkAccessManager>();
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    m_network->setStrictTransportSecurityEnabled(false);
  }
  return *m_network;
}

void QtHttpsClient::setCaCertificates(const QList<QSslCertificate>& certificates) { m_authorities = certificates; }

void QtHttpsClient::get(const QUrl& url, QObject* context, Done done) {
  if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
    QTimer::singleShot(0, context, [done = std::move(done)] { done(std::nullopt); });
    return;
  }
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  if (m_authorities) {
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setCaCertificates(*m_authorities);
    request.setSslConfiguration(ssl);
  }
  QNetworkReply* reply = network().get(request);
  struct State {
    QByteArray body;
    bool failed = false;
  };
  auto state = std::make_shared<State>();
  const qint64 maxBytes = m_limits.maxBytes;
  auto fail = [reply, state] {
    state->failed = true;
    reply->abort();
  };

  auto* deadline = new QTimer(reply);
  deadline->setSingleShot(true);
  connect(deadline, &QTimer::timeout, reply, fail);
  deadline->start(m_limits.timeoutMs);

  connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, fail] {
    bool ok = false;
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    if (ok && length > maxBytes) fail();
  });
  connect(reply, &QNetworkReply::readyRead, reply, [reply, state, maxBytes, fail] {
    if (state->failed) return;
    state->body += reply->read(maxBytes + 1 - state->body.size());
    if (state->body.size() > maxBytes || reply->bytesAvailable() > 0) fail();
  });
  connect(context, &QObject::destroyed, reply, &QNetworkReply::abort);
  connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
  // The context may be on its way out (its destroyed() aborts the transfer).
  QPointer<QObject> alive(context);
  connect(reply, &QNetworkReply::finished, context, [reply, state, maxBytes, alive, done = std::move(done)] {
    if (!alive) return;
    if (!state->failed && reply->bytesAvailable() > 0) {
      state->body += reply->read(maxBytes + 1 - state->body.size());
      if (state->body.size() > maxBytes) state->failed = true;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (state->failed || transportError(reply->error()) || !status.isValid()) {
      done(std::nullopt);
      return;
    }
    done(HttpsResponse{status.toInt(), std::move(state->body)});
  });
}

}  // namespace pebra::platform
