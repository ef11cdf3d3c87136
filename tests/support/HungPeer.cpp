/*
 * Runs a Python helper as a child process and reads its output as lines: first "ready", then "call
 * ..." for a call it holds. The constructor blocks until the ready line or the time limit; calls()
 * and holds() later parse what has gathered in m_out.
 */
#include "support/HungPeer.h"

#include <QDeadlineTimer>
#include <QFile>

#include "support/TestEnv.h"

namespace pebra::test {

namespace {
const char* kPython = "/usr/bin/python3";
}

bool HungPeer::available() {
  if (!QFile::exists(QString::fromLatin1(kPython))) return false;
  QProcess p;
  p.start(QString::fromLatin1(kPython), {QStringLiteral("-c"), QStringLiteral("import dbus, gi")});
  return p.waitForFinished(kPatienceMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

HungPeer::HungPeer(const QString& busAddress, const QStringList& names) {
  m_proc.setStandardErrorFile(QProcess::nullDevice());
  m_proc.start(QString::fromLatin1(kPython),
               QStringList{QStringLiteral(PEBRA_SOURCE_DIR "/tests/support/hung-peer.py"), busAddress} + names);
  QDeadlineTimer deadline(kPatienceMs);
  // The line may come in pieces, so output gathers until it is whole. If the helper exits, the
  // wait fails and m_ok stays false.
  while (!deadline.hasExpired() && m_proc.waitForReadyRead(int(deadline.remainingTime()))) {
    m_out += m_proc.readAllStandardOutput();
    if (m_out.startsWith("ready\n")) {
      m_ok = true;
      m_out.remove(0, 6);
      return;
    }
  }
}

HungPeer::~HungPeer() {
  if (m_proc.state() == QProcess::NotRunning) return;
  m_proc.kill();
  m_proc.waitForFinished(3000);
}

QStringList HungPeer::calls() {
  m_out += m_proc.readAllStandardOutput();
  QStringList out;
  QList<QByteArray> lines = m_out.split('\n');
  lines.removeLast();  // unfinished, or empty after the last newline
  for (const QByteArray& line : lines)
    if (line.startsWith("call ")) out << QString::fromUtf8(line.mid(5));
  return out;
}

// For "call a.B GetAll /p", calls() gives "a.B GetAll /p", whose section 1 is "GetAll".
bool HungPeer::holds(const QString& member) {
  for (const QString& c : calls())
    if (c.section(QLatin1Char(' '), 1, 1) == member) return true;
  return false;
}

}  // namespace pebra::test
