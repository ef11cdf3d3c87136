/*
 * Starts a PulseAudio daemon in a temporary folder and uses the pactl program to query and change
 * it. The constructor builds an isolated environment, loads null sinks and a Unix socket from the
 * command line, and polls until the server answers; on failure m_error says which step went wrong.
 * The volume, mute and default sink methods all go through pactl(), so an empty optional or false
 * from them means that the command failed or its output could not be read.
 */
#include "support/PulseServer.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include "support/TestEnv.h"

namespace pebra::test {

PulseServer::PulseServer(const QStringList& sinks) {
  const QString exe = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
  if (exe.isEmpty()) {
    m_error = QStringLiteral("pulseaudio is not installed");
    return;
  }
  if (!m_dir.isValid()) {
    m_error = QStringLiteral("no temporary folder");
    return;
  }
  const QString socket = m_dir.filePath(QStringLiteral("native"));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Home, runtime and configuration folders all lie in the temporary folder, so the daemon finds
  // neither the user's settings nor a server that is already running there. Without the bus and
  // display variables it has no desktop session to attach to.
  env.insert(QStringLiteral("HOME"), m_dir.path());
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
  env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), m_dir.path());
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
  env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
  env.remove(QStringLiteral("DISPLAY"));
  m_server.setProcessEnvironment(env);
  m_server.setProcessChannelMode(QProcess::MergedChannels);
  m_server.setStandardOutputFile(m_dir.filePath(QStringLiteral("log")));
  // -n skips the default startup script, so only the modules named below are loaded. The negative
  // idle time keeps the server up between clients, and without daemonizing it stays the child that
  // QProcess can end.
  QStringList args{QStringLiteral("-n"),           QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                   QStringLiteral("--use-pid-file=no"), QStringLiteral("--system=false"), QStringLiteral("--disable-shm=yes"),
                   QStringLiteral("-F"),           QStringLiteral("/dev/null")};
  if (sinks.isEmpty()) args << QStringLiteral("--load=module-null-sink");
  // "Speakers" becomes a sink named speakers with the description Speakers. The description goes
  // in without quotes, so it has to be one word.
  for (const QString& d : sinks)
    args << QStringLiteral("--load=module-null-sink sink_name=%1 sink_properties=device.description=%2")
                .arg(d.toLower(), d);
  args << QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + socket;
  m_server.start(exe, args);
  if (!m_server.waitForStarted(kPatienceMs)) {
    m_error = QStringLiteral("pulseaudio did not start");
    return;
  }
  qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
  QElapsedTimer t;
  t.start();
  // Ends early when the daemon exits, instead of waiting out the whole time.
  while (t.elapsed() < kPatienceMs && m_server.state() == QProcess::Running) {
    // The socket file can exist before the server answers, so a successful "pactl info" is needed
    // too. The file check comes first to spare a process start on each early round.
    if (QFileInfo::exists(socket) && pactl({QStringLiteral("info")})) {
      // Sinks are named in lower case above, so the default has to be set by that form. A lone
      // unnamed sink needs no such step.
      m_ok = sinks.isEmpty() || pactl({QStringLiteral("set-default-sink"), sinks.first().toLower()}).has_value();
      if (!m_ok) m_error = QStringLiteral("the first sink did not become the default");
      return;
    }
    QThread::msleep(50);
  }
  m_error = QStringLiteral("pulseaudio did not come up");
}

PulseServer::~PulseServer() {
  if (m_server.state() != QProcess::NotRunning) {
    m_server.terminate();
    if (!m_server.waitForFinished(3000)) {
      m_server.kill();
      m_server.waitForFinished(3000);
    }
  }
  qunsetenv("PULSE_SERVER");
}

std::optional<QString> PulseServer::pactl(const QStringList& args) const {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), m_dir.path());
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
  // Names the socket directly, so the call reaches this server whatever PULSE_SERVER holds in the
  // test's environment.
  env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + m_dir.filePath(QStringLiteral("native")));
  p.setProcessEnvironment(env);
  p.start(QStringLiteral("pactl"), args);
  // The wait also fails when pactl could not be started, so a missing program gives none as well.
  if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
  return QString::fromUtf8(p.readAllStandardOutput());
}

std::optional<int> PulseServer::rawVolume() const {
  const auto out = pactl({QStringLiteral("get-sink-volume"), QStringLiteral("@DEFAULT_SINK@")});
  if (!out) return std::nullopt;
  // Takes the first number between a colon and a slash. In "Volume: front-left: 65536 / 100%" the
  // first colon is followed by a word, so the match starts at the second and yields 65536.
  const auto m = QRegularExpression(QStringLiteral(":\\s*(\\d+)\\s*/")).match(*out);
  if (!m.hasMatch()) return std::nullopt;
  return m.captured(1).toInt();
}

std::optional<bool> PulseServer::muted() const {
  const auto out = pactl({QStringLiteral("get-sink-mute"), QStringLiteral("@DEFAULT_SINK@")});
  if (!out) return std::nullopt;
  return out->contains(QStringLiteral("yes"));
}

std::optional<QString> PulseServer::defaultSink() const {
  const auto out = pactl({QStringLiteral("get-default-sink")});
  if (!out) return std::nullopt;
  return out->trimmed();
}

bool PulseServer::setRawVolume(int raw) const {
  // A bare integer is a raw volume to pactl, so 32768 sets 50 %.
  return pactl({QStringLiteral("set-sink-volume"), QStringLiteral("@DEFAULT_SINK@"), QString::number(raw)})
      .has_value();
}

bool PulseServer::setMuted(bool muted) const {
  return pactl({QStringLiteral("set-sink-mute"), QStringLiteral("@DEFAULT_SINK@"),
                muted ? QStringLiteral("1") : QStringLiteral("0")})
      .has_value();
}

}  // namespace pebra::test
