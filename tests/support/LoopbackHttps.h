#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslServer>
#include <QUrl>
#include <functional>

namespace pebra::test {

// An HTTPS server on 127.0.0.1 with a certificate made for it (openssl, in
// the test's temporary folder); clients must trust certificate(). Each
// request is answered by the handler.
class LoopbackHttps : public QObject {
  Q_OBJECT

 public:
  struct Reply {
    int status = 200;
    QByteArray body;
    bool hang = false;        // accept and never answer
    bool withLength = true;   // send Content-Length (else the body ends with the connection)
  };
  using Handler = std::function<Reply(const QUrl& target)>;

  explicit LoopbackHttps(Handler handler, QObject* parent = nullptr);
  ~LoopbackHttps() override;

  bool listening() const { return m_server.isListening(); }
  // "https://127.0.0.1:<port>".
  QString base() const;
  const QSslCertificate& certificate() const { return m_certificate; }
  // The path and query of every request, in order.
  const QList<QUrl>& requests() const { return m_requests; }

  // A certificate and key for localhost and 127.0.0.1, made once per process.
  static bool makeCertificate(QSslCertificate& certificate, QSslKey& key);
  // The same as PEM files in the test's temporary folder.
  static bool certificateFiles(QString& certPath, QString& keyPath);

 private:
  void serve(QSslSocket* socket);

  Handler m_handler;
  QSslServer m_server;
  QSslCertificate m_certificate;
  QList<QUrl> m_requests;
};

}  // namespace pebra::test
