/*
 * Runs one python3-dbusmock process and talks to it over the connection it is given. The
 * constructor starts the process with the bus address in its environment and polls until the
 * service name is registered; only then does ok() become true. Calls then pass through call(),
 * whose replies inhibitors() and callsOf() unpack into lines of text. freeze() and resume() stop
 * and continue the process by signal, and the destructor ends it.
 */
#include "support/DbusMock.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFile>
#include <QTest>
#include <csignal>
#include <sys/types.h>

#include "support/TestEnv.h"

namespace pebra::test {

namespace {
const char* kPython = "/usr/bin/python3";
const QString kMockIface = QStringLiteral("org.freedesktop.DBus.Mock");
}  // namespace

bool DbusMock::available() {
  if (!QFile::exists(QString::fromLatin1(kPython))) return false;
  QProcess p;
  p.start(QString::fromLatin1(kPython), {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
  // The import is tried in a real interpreter: a missing module makes Python exit with a non-zero
  // code.
  return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

DbusMock::DbusMock(const QString& address, const QDBusConnection& connection, const QString& templateName,
                   const QString& busName, Bus bus, const QString& parameters)
    : m_conn(connection), m_name(busName) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Only the variable of the chosen bus is replaced; the rest of the environment is inherited.
  env.insert(bus == Bus::System ? QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS") : QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
             address);
  m_proc.setProcessEnvironment(env);
  QStringList args{QStringLiteral("-m"), QStringLiteral("dbusmock")};
  if (bus == Bus::System) args << QStringLiteral("--system");
  args << QStringLiteral("--template") << templateName;
  if (!parameters.isEmpty()) args << QStringLiteral("--parameters") << parameters;
  m_proc.setProcessChannelMode(QProcess::SeparateChannels);
  m_proc.setStandardOutputFile(QProcess::nullDevice());
  m_proc.setStandardErrorFile(QProcess::nullDevice());
  m_proc.start(QString::fromLatin1(kPython), args);
  if (!m_proc.waitForStarted(kPatienceMs)) return;
  QDeadlineTimer deadline(kPatienceMs);
  // Ends early when the process exits, for instance because it rejects its arguments, instead of
  // using up the whole deadline. m_ok then stays false.
  while (!deadline.hasExpired() && m_proc.state() == QProcess::Running) {
    // interface() is null while the connection is down.
    if (m_conn.interface() && m_conn.interface()->isServiceRegistered(m_name).value()) {
      m_ok = true;
      return;
    }
    // qWait() keeps the event loop running, which lets QProcess notice that the child has exited.
    QTest::qWait(50);
  }
}

DbusMock::~DbusMock() {
  // A stopped process does not act on SIGTERM until it is continued, so without this the
  // destructor would wait out its 3 s and have to kill it.
  if (m_frozen) resume();
  if (m_proc.state() != QProcess::NotRunning) {
    m_proc.terminate();
    if (!m_proc.waitForFinished(3000)) {
      m_proc.kill();
      m_proc.waitForFinished(3000);
    }
  }
}

QDBusMessage DbusMock::call(const QString& path, const QString& interface, const QString& method,
                            const QVariantList& args) {
  QDBusMessage msg = QDBusMessage::createMethodCall(m_name, path, interface, method);
  msg.setArguments(args);
  // On an error or after 5 s the result is an ErrorMessage, which callers tell apart by its type.
  return m_conn.call(msg, QDBus::Block, 5000);
}

QStringList DbusMock::inhibitors() {
  const QDBusMessage reply =
      call(QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
           QStringLiteral("ListInhibitors"));
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {QStringLiteral("no answer")};
  QStringList out;
  // Qt hands over an array of structures undecoded, so it is read by hand, field by field in the
  // order of the signature.
  const QDBusArgument arg = reply.arguments().first().value<QDBusArgument>();
  arg.beginArray();
  while (!arg.atEnd()) {
    QString what, who, why, mode;
    uint uid = 0, pid = 0;
    arg.beginStructure();
    // uid and pid are read to match the structure but left out of the text: "sleep", "app",
    // "test", "delay" gives "sleep|app|test|delay".
    arg >> what >> who >> why >> mode >> uid >> pid;
    arg.endStructure();
    out << QStringList{what, who, why, mode}.join(QLatin1Char('|'));
  }
  arg.endArray();
  return out;
}

QStringList DbusMock::callsOf(const QString& path) {
  // GetCalls: a(tsav) — timestamp, method, arguments.
  const QDBusMessage r = call(path, kMockIface, QStringLiteral("GetCalls"));
  QStringList out;
  // No reply gives an empty list, the same as no recorded calls.
  if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) return out;
  const QDBusArgument arg = r.arguments().first().value<QDBusArgument>();
  arg.beginArray();
  while (!arg.atEnd()) {
    quint64 stamp = 0;
    QString method;
    arg.beginStructure();
    arg >> stamp >> method;
    QStringList parts{method};
    arg.beginArray();
    while (!arg.atEnd()) {
      QDBusVariant v;
      arg >> v;
      const QVariant inner = v.variant();
      // An object path is a Qt type of its own, so its text is taken with path() rather than
      // toString().
      if (inner.canConvert<QDBusObjectPath>() && inner.metaType() == QMetaType::fromType<QDBusObjectPath>())
        parts << inner.value<QDBusObjectPath>().path();
      else
        parts << inner.toString();
    }
    arg.endArray();
    arg.endStructure();
    out << parts.join(QLatin1Char(' '));
  }
  arg.endArray();
  return out;
}

void DbusMock::clearCalls(const QString& path) { call(path, kMockIface, QStringLiteral("ClearCalls")); }

void DbusMock::freeze() {
  // processId() is 0 when nothing runs, and kill() with pid 0 would signal the test's own process
  // group.
  if (m_proc.state() != QProcess::Running || m_frozen) return;
  ::kill(pid_t(m_proc.processId()), SIGSTOP);
  m_frozen = true;
}

void DbusMock::resume() {
  if (!m_frozen) return;
  ::kill(pid_t(m_proc.processId()), SIGCONT);
  m_frozen = false;
}

}  // namespace pebra::test
