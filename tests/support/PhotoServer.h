#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QSslCertificate>
#include <QStringList>
#include <QUrl>

namespace pebra::test {

// The test photo server (tests/fixtures/photoserver/photoserver.py) on the
// loopback interface, with the loopback certificate of LoopbackHttps.
// Stopped by the destructor.
class PhotoServer {
 public:
  explicit PhotoServer(const QString& password = QStringLiteral("pw"));
  ~PhotoServer();
  PhotoServer(const PhotoServer&) = delete;
  PhotoServer& operator=(const PhotoServer&) = delete;

  // Python and openssl are there.
  static bool available();
  bool ok() const { return m_port > 0; }
  // "https://127.0.0.1:<port>/".
  QUrl base() const;
  // What a client must trust to reach it.
  const QList<QSslCertificate>& authorities() const { return m_authorities; }

  // Sends one command and waits for its acknowledgement.
  bool command(const QJsonObject& command);
  // The next requests for path (e.g. "/api/list") get these replies.
  bool script(const QString& path, const QJsonArray& replies);
  bool setItems(const QJsonArray& items);
  bool setPassword(const QString& password);
  // Forgets every session: the next requests are answered 401.
  bool expire();

  // Every request so far, as logged by the server.
  QList<QJsonObject> requests() const;
  // "METHOD /path" of every request so far.
  QStringList lines() const;
  int count(const QString& line) const { return int(lines().count(line)); }

  // An https address on the loopback interface where nothing listens.
  static QUrl closedPort();

 private:
  QProcess m_process;
  QString m_log;
  int m_port = 0;
  int m_commands = 0;
  QList<QSslCertificate> m_authorities;
};

}  // namespace pebra::test
