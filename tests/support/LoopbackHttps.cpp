/*
 * Serves HTTPS on a free loopback port for tests, with a self-signed certificate made by the
 * openssl tool. The constructor loads the certificate and starts listening; an accepted socket
 * goes to serve(), which gathers the request head, records its target, asks the handler for a
 * reply and closes the connection. The certificate files and their contents are kept in function
 * statics, so servers in one process share them.
 */
#include "support/LoopbackHttps.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>

#include "support/TestEnv.h"

namespace pebra::test {

bool LoopbackHttps::certificateFiles(QString& certPath, QString& keyPath) {
  const QString dir = tempRoot() + QStringLiteral("/loopback-tls");
  certPath = dir + QStringLiteral("/cert.pem");
  keyPath = dir + QStringLiteral("/key.pem");
  // The paths are set before this check, so later calls get them too. A failed run leaves it
  // false, and the next call tries again.
  static bool made = false;
  if (made) return true;
  QDir().mkpath(dir);
  QProcess openssl;
  openssl.start(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                 QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                 QStringLiteral("-keyout"), keyPath, QStringLiteral("-out"), certPath, QStringLiteral("-days"),
                 QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                 QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
  made = openssl.waitForFinished(60000) && openssl.exitCode() == 0;
  return made;
}

bool LoopbackHttps::makeCertificate(QSslCertificate& certificate, QSslKey& key) {
  static QByteArray certPem, keyPem;
  if (certPem.isEmpty()) {
    QString certPath, keyPath;
    if (!certificateFiles(certPath, keyPath)) return false;
    QFile c(certPath), k(keyPath);
    if (!c.open(QIODevice::ReadOnly) || !k.open(QIODevice::ReadOnly)) return false;
    certPem = c.readAll();
    keyPem = k.readAll();
  }
  certificate = QSslCertificate(certPem, QSsl::Pem);
  key = QSslKey(keyPem, QSsl::Ec, QSsl::Pem);
  return !certificate.isNull() && !key.isNull();
}

LoopbackHttps::LoopbackHttps(Handler handler, QObject* parent) : QObject(parent), m_handler(std::move(handler)) {
  QSslKey key;
  // Without a certificate the server doesn't listen, which listening() shows.
  if (!makeCertificate(m_certificate, key)) return;
  QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
  conf.setLocalCertificate(m_certificate);
  conf.setPrivateKey(key);
  // Clients are not asked for a certificate of their own.
  conf.setPeerVerifyMode(QSslSocket::VerifyNone);
  m_server.setSslConfiguration(conf);
  connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
    while (QTcpSocket* s = m_server.nextPendingConnection()) {
      if (auto* ssl = qobject_cast<QSslSocket*>(s)) serve(ssl);
    }
  });
  m_server.listen(QHostAddress::LocalHost);
}

LoopbackHttps::~LoopbackHttps() = default;

QString LoopbackHttps::base() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_server.serverPort()); }

void LoopbackHttps::serve(QSslSocket* socket) {
  socket->setParent(this);
  // One buffer per connection, owned by the lambda and freed with it.
  auto buffer = std::make_shared<QByteArray>();
  connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
  connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
    *buffer += socket->readAll();
    // The head may arrive over several reads; nothing is answered before its closing blank line.
    const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
    if (headEnd < 0) return;
    // "GET /a?b=1 HTTP/1.1" splits into three parts, and part 1 is the target "/a?b=1". A line
    // with fewer than two parts records an empty URL.
    const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
    buffer->clear();
    const QUrl target = requestLine.size() >= 2 ? QUrl::fromEncoded(requestLine.at(1)) : QUrl();
    m_requests.append(target);
    const Reply reply = m_handler ? m_handler(target) : Reply{404, {}};
    // The request is already recorded, and the socket stays open with no answer.
    if (reply.hang) return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n";
    head += "Content-Type: application/json\r\nConnection: close\r\n";
    if (reply.withLength) head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    socket->write(head + "\r\n" + reply.body);
    // Qt sends what is still waiting to be written before it closes the connection.
    socket->disconnectFromHost();
  });
}

}  // namespace pebra::test
