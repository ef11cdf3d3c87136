#include "support/PrivateDbus.h"

#include <QStandardPaths>
#include <QUuid>

#include "support/TestEnv.h"

namespace pebra::test {

namespace {
const char* variableFor(PrivateDbus::Kind k) {
  return k == PrivateDbus::Kind::Session ? "DBUS_SESSION_BUS_ADDRESS" : "DBUS_SYSTEM_BUS_ADDRESS";
}
}  // namespace

bool PrivateDbus::available() { return !QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty(); }

PrivateDbus::PrivateDbus(Kind kind) : m_kind(kind) {
  if (!available()) return;
  m_daemon.setProgram(QStringLiteral("dbus-daemon"));
  m_daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                         QStringLiteral("--print-address=1")});
  m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
  m_daemon.setStandardErrorFile(QProcess::nullDevice());
  m_daemon.start(QIODevice::ReadOnly);
  if (!m_daemon.waitForStarted(kPatienceMs)) return;
  QByteArray line;
  while (!line.contains('\n') && m_daemon.waitForReadyRead(kPatienceMs)) line += m_daemon.readAllStandardOutput();
  m_address = QString::fromUtf8(line.trimmed());
}

PrivateDbus::~PrivateDbus() {
  if (!m_connectionName.isEmpty()) QDBusConnection::disconnectFromBus(m_connectionName);
  if (m_exported) {
    if (m_hadOld) qputenv(variableFor(m_kind), m_old);
    else qunsetenv(variableFor(m_kind));
  }
  if (m_daemon.state() != QProcess::NotRunning) {
    m_daemon.kill();
    m_daemon.waitForFinished(3000);
  }
}

void PrivateDbus::exportAddress() {
  if (!ok()) return;
  if (!m_exported) {
    m_hadOld = qEnvironmentVariableIsSet(variableFor(m_kind));
    m_old = qgetenv(variableFor(m_kind));
    m_exported = true;
  }
  qputenv(variableFor(m_kind), m_address.toUtf8());
}

QDBusConnection PrivateDbus::connection() {
  if (m_connectionName.isEmpty())
    m_connectionName = QStringLiteral("pebra-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  return QDBusConnection::connectToBus(m_address, m_connectionName);
}

}  // namespace pebra::test
