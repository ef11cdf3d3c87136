/*
 * Runs a python3-dbusmock template as a child process that writes its calls to a log file. The
 * constructor only starts the process, so waitForName() has to succeed before the service is used.
 * calls() reads the log afresh each time, also after stop(), and the destructor stops the process
 * before it deletes the file. The bus is held by reference and must outlive this object.
 */
#include "support/DbusMockServer.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryFile>
#include <QThread>
#include <QUuid>

namespace pebra::test {

namespace {
QString runtimeDir() {
  const QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return dir.isEmpty() ? QDir::tempPath() : dir;
}
}  // namespace

DbusMockServer::DbusMockServer(const PrivateDbus& bus, const QString& templateName, bool systemBus,
                               const QString& parametersJson)
    : m_bus(bus) {
  QTemporaryFile log(runtimeDir() + "/mock-XXXXXX.log");
  // The QTemporaryFile is gone when the constructor returns; with auto-removal it would take the
  // log with it.
  log.setAutoRemove(false);
  if (log.open()) m_logPath = log.fileName();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(systemBus ? "DBUS_SYSTEM_BUS_ADDRESS" : "DBUS_SESSION_BUS_ADDRESS", bus.address());
  QStringList args{QStringLiteral("-m"), QStringLiteral("dbusmock")};
  if (systemBus) args << QStringLiteral("--system");
  args << QStringLiteral("--template") << templateName << QStringLiteral("-l") << m_logPath;
  if (!parametersJson.isEmpty()) args << QStringLiteral("-p") << parametersJson;
  m_mock.setProcessEnvironment(env);
  // The mock's error output appears in the test's own.
  m_mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  m_mock.setStandardOutputFile(QProcess::nullDevice());
  // Debian's Python modules belong to Debian's interpreter.
  m_mock.start(QStringLiteral("/usr/bin/python3"), args);
  m_mock.waitForStarted(kPatienceMs);
}

DbusMockServer::~DbusMockServer() {
  stop();
  if (!m_logPath.isEmpty()) QFile::remove(m_logPath);
}

void DbusMockServer::stop() {
  // Lets the destructor follow an explicit stop() without effect.
  if (m_mock.state() == QProcess::NotRunning) return;
  m_mock.terminate();
  if (!m_mock.waitForFinished(3000)) {
    m_mock.kill();
    m_mock.waitForFinished(1000);
  }
}

bool DbusMockServer::waitForName(const QString& name, int timeoutMs) {
  // A separate connection, named after the service, serves the polling and is dropped by that name
  // below.
  QDBusConnection c = QDBusConnection::connectToBus(m_bus.address(), "probe-" + name);
  bool found = false;
  QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired() && m_mock.state() != QProcess::NotRunning) {
    if (c.isConnected() && c.interface()->isServiceRegistered(name).value()) {
      found = true;
      break;
    }
    QThread::msleep(20);
  }
  QDBusConnection::disconnectFromBus("probe-" + name);
  return found;
}

QStringList DbusMockServer::calls() const {
  QFile f(m_logPath);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList out;
  // The newline that ends the log yields an empty last piece: "a\nb\n" splits into three, and two
  // are kept.
  for (const QByteArray& line : f.readAll().split('\n'))
    if (!line.trimmed().isEmpty()) out.append(QString::fromUtf8(line));
  return out;
}

}  // namespace pebra::test
