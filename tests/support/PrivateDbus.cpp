/*
 * Starts a dbus-daemon as a child process and learns the bus address from the line it prints; an
 * empty address means that it did not start. The address can then be put into the environment for
 * child processes or used for a connection of this process. The destructor undoes these in turn:
 * it drops the connection, restores the variable and kills the daemon.
 */
#include "support/PrivateDbus.h"

#include <QFile>
#include <QStandardPaths>
#include <QUuid>
#include <csignal>
#include <sys/prctl.h>

#include "support/TestEnv.h"

namespace pebra::test {

namespace {
const char* variableFor(PrivateDbus::Kind k) {
  return k == PrivateDbus::Kind::Session ? "DBUS_SESSION_BUS_ADDRESS" : "DBUS_SYSTEM_BUS_ADDRESS";
}

// The session policy without any service directory.
QString configWithoutActivation() {
  const QString path = tempRoot() + QStringLiteral("/bus-without-activation.conf");
  QFile f(path);
  // Written once and then shared by later buses under the same temporary root.
  if (!f.exists() && f.open(QIODevice::WriteOnly)) {
    f.write(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
  }
  return path;
}
}  // namespace

bool PrivateDbus::available() { return !QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty(); }

PrivateDbus::PrivateDbus(Kind kind, Activation activation) : m_kind(kind) {
  if (!available()) return;
  m_daemon.setProgram(QStringLiteral("dbus-daemon"));
  const QString config = activation == Activation::None ? QStringLiteral("--config-file=") + configWithoutActivation()
                                                         : QStringLiteral("--session");
  // With --nofork the daemon stays the direct child, so that kill() and the parent-death signal
  // reach it. The address goes to descriptor 1, its standard output.
  m_daemon.setArguments(
      {config, QStringLiteral("--nofork"), QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
  m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
  m_daemon.setStandardErrorFile(QProcess::nullDevice());
  // Ends with this process, even when a test crashes.
  m_daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
  m_daemon.start(QIODevice::ReadOnly);
  if (!m_daemon.waitForStarted(kPatienceMs)) return;
  // The address may arrive in pieces, so reading goes on until the newline. The wait also fails
  // when the daemon exits; with nothing read, the address stays empty and ok() is false.
  QByteArray line;
  while (!line.contains('\n') && m_daemon.waitForReadyRead(kPatienceMs)) line += m_daemon.readAllStandardOutput();
  m_address = QString::fromUtf8(line.trimmed());
}

PrivateDbus::~PrivateDbus() {
  if (!m_connectionName.isEmpty()) QDBusConnection::disconnectFromBus(m_connectionName);
  if (m_exported) {
    // An unset variable and an empty one differ, so m_hadOld decides between putting the old value
    // back and removing the variable.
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
  // Only the first call saves the old value. A second one would save this bus's own address, and
  // the destructor would then leave the variable pointing at a dead daemon.
  if (!m_exported) {
    m_hadOld = qEnvironmentVariableIsSet(variableFor(m_kind));
    m_old = qgetenv(variableFor(m_kind));
    m_exported = true;
  }
  qputenv(variableFor(m_kind), m_address.toUtf8());
}

QDBusConnection PrivateDbus::connection() {
  // The name is made once, and Qt returns the existing connection for a name it knows, so repeated
  // calls share one connection. The destructor uses the name to close it.
  if (m_connectionName.isEmpty())
    m_connectionName = QStringLiteral("pebra-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  return QDBusConnection::connectToBus(m_address, m_connectionName);
}

}  // namespace pebra::test
