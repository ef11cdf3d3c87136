/*
 * Runs a Python server as a child process and drives it through its standard streams. The
 * constructor starts the child and reads its port from the first output line; a failure on the way
 * leaves the port at 0, which ok() reports. After that command() writes one JSON object per line
 * and waits for a numbered acknowledgement, and the scripting methods are thin wrappers around it.
 * What clients asked for does not come through the pipe: requests() reads it back from a log file
 * that the child is told to write.
 */
#include "support/PhotoServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>
#include <csignal>
#include <sys/prctl.h>

#include "support/LoopbackHttps.h"
#include "support/TestEnv.h"

namespace pebra::test {

namespace {

const char* kPython = "/usr/bin/python3";

}  // namespace

bool PhotoServer::available() {
  return QFileInfo(QString::fromLatin1(kPython)).isExecutable() &&
         !QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty();
}

PhotoServer::PhotoServer(const QString& password) {
  QString cert, key;
  if (!available() || !LoopbackHttps::certificateFiles(cert, key)) return;
  m_authorities = QSslCertificate::fromPath(cert);
  // Counts across all instances in this process, so that a second server logs to
  // photoserver-2.jsonl and does not mix its requests with those of the first.
  static int serial = 0;
  m_log = tempRoot() + QStringLiteral("/photoserver-%1.jsonl").arg(++serial);
  m_process.setProgram(QString::fromLatin1(kPython));
  m_process.setArguments({fixturePath(QStringLiteral("photoserver/photoserver.py")), QStringLiteral("--cert"), cert,
                          QStringLiteral("--key"), key, QStringLiteral("--password"), password,
                          QStringLiteral("--log"), m_log});
  m_process.setStandardErrorFile(QProcess::nullDevice());
  // Ends with this process, even when a test crashes.
  m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
  m_process.start();
  if (!m_process.waitForStarted(kPatienceMs)) return;
  // Waits for a whole line, not just some bytes, and also stops when the child exits, so that a
  // failed start does not use up the full time-out. The second canReadLine() tells the two
  // outcomes apart.
  if (!QTest::qWaitFor([&] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; },
                       kPatienceMs) ||
      !m_process.canReadLine())
    return;
  // A line that is not JSON or has no "port" gives 0, which ok() treats as not started.
  m_port = QJsonDocument::fromJson(m_process.readLine()).object().value(QStringLiteral("port")).toInt();
}

PhotoServer::~PhotoServer() {
  if (m_process.state() == QProcess::NotRunning) return;
  // Asks first and closes the input; only a child still running after three seconds is killed.
  m_process.write("{\"cmd\":\"stop\"}\n");
  m_process.closeWriteChannel();
  if (!m_process.waitForFinished(3000)) {
    m_process.kill();
    m_process.waitForFinished(3000);
  }
}

QUrl PhotoServer::base() const { return QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(m_port)); }

bool PhotoServer::command(const QJsonObject& command) {
  if (!ok()) return false;
  m_process.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
  // The child has to number its replies from 1 in step with this counter: the third command is
  // done when {"ok":3} arrives. Replies with another number are read and dropped, so the late
  // answer to a timed-out command cannot pass for this one. A line without "ok" reads as 0, which
  // matches no command.
  const int number = ++m_commands;
  bool acknowledged = false;
  return QTest::qWaitFor(
      [&] {
        while (m_process.canReadLine()) {
          if (QJsonDocument::fromJson(m_process.readLine()).object().value(QStringLiteral("ok")).toInt() == number)
            acknowledged = true;
        }
        return acknowledged;
      },
      kPatienceMs);
}

bool PhotoServer::script(const QString& path, const QJsonArray& replies) {
  return command({{"cmd", "script"}, {"path", path}, {"replies", replies}});
}

bool PhotoServer::setItems(const QJsonArray& items) { return command({{"cmd", "items"}, {"items", items}}); }

bool PhotoServer::setPassword(const QString& password) {
  return command({{"cmd", "password"}, {"value", password}});
}

bool PhotoServer::expire() { return command({{"cmd", "expire"}}); }

// Reads the log from the start on each call, so the result grows over the life of the server. A
// log that cannot be opened gives an empty list.
QList<QJsonObject> PhotoServer::requests() const {
  QList<QJsonObject> out;
  QFile f(m_log);
  if (!f.open(QIODevice::ReadOnly)) return out;
  while (!f.atEnd()) {
    const QByteArray line = f.readLine();
    if (!line.trimmed().isEmpty()) out << QJsonDocument::fromJson(line).object();
  }
  return out;
}

QStringList PhotoServer::lines() const {
  QStringList out;
  for (const QJsonObject& r : requests())
    out << r.value(QStringLiteral("method")).toString() + QLatin1Char(' ') + r.value(QStringLiteral("path")).toString();
  return out;
}

QUrl PhotoServer::closedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost);
  // The system picked this free port; it has to be read before close(), after which serverPort()
  // is 0.
  const quint16 port = probe.serverPort();
  probe.close();
  return QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(port));
}

}  // namespace pebra::test
