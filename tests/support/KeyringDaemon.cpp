#include "support/KeyringDaemon.h"

#include <QDBusConnectionInterface>
#include <QStandardPaths>
#include <QTest>
#include <csignal>
#include <sys/prctl.h>

#include "support/PrivateDbus.h"
#include "support/TestEnv.h"

namespace pebra::test {

bool KeyringDaemon::available() {
  return !QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty();
}

KeyringDaemon::KeyringDaemon(PrivateDbus& bus, const QByteArray& loginPassword) {
  if (!available() || !bus.ok()) return;
  // In the foreground it stays this process's child; --unlock reads the
  // login keyring's password from standard input and makes the keyring.
  m_daemon.setProgram(QStringLiteral("gnome-keyring-daemon"));
  m_daemon.setArguments({QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                         QStringLiteral("--components=secrets")});
  m_daemon.setStandardOutputFile(QProcess::nullDevice());
  m_daemon.setStandardErrorFile(QProcess::nullDevice());
  // Ends with this process, even when a test crashes.
  m_daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
  m_daemon.start(QIODevice::WriteOnly);
  if (!m_daemon.waitForStarted(kPatienceMs)) return;
  m_daemon.write(loginPassword);
  m_daemon.closeWriteChannel();
  QDBusConnection connection = bus.connection();
  m_ok = QTest::qWaitFor(
      [&] { return connection.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value(); },
      kPatienceMs);
}

KeyringDaemon::~KeyringDaemon() {
  if (m_daemon.state() != QProcess::NotRunning) {
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(3000)) {
      m_daemon.kill();
      m_daemon.waitForFinished(3000);
    }
  }
}

}  // namespace pebra::test
