/*
 * Runs the built program against X servers that belong to the test. OwnXServer starts Xvfb or
 * Xorg, learns its display number through a pipe and runs X tools on it; Openbox manages its
 * windows, and PebraProcess launches the program with its folders and buses redirected. Those two
 * keep a reference to the server, so it must outlive them. The order is server, then window
 * manager, whose running() also does the retries, then the program.
 */
#include "support/PebraUnderX.h"

#include "core/UserDefaults.h"

#include <QColor>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>
#include <unistd.h>

namespace pebra::test {

// qWaitFor handles events between checks, so timers and signals in the test go on while it waits.
bool waitUntil(const std::function<bool()>& pred, int ms) { return QTest::qWaitFor(pred, ms); }

std::unique_ptr<OwnXServer> OwnXServer::xvfb(const QString& size) {
  auto x = std::unique_ptr<OwnXServer>(new OwnXServer);
  // Without -noreset the server resets whenever its last client leaves,
  // dropping what the test set up and refusing clients meanwhile.
  x->start(QStringLiteral("Xvfb"), {QStringLiteral("-screen"), QStringLiteral("0"), size + QStringLiteral("x24"),
                                    QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
  return x;
}

// Puts two monitors side by side on Xorg's dummy driver. With 1920x1080 and 1280x1024 the second
// sits at 1920x0 and the framebuffer becomes 3200x1080; the sum must fit the 4096x2048 virtual
// screen in the configuration.
std::unique_ptr<OwnXServer> OwnXServer::twoMonitors(QSize left, QSize right) {
  auto x = std::unique_ptr<OwnXServer>(new OwnXServer);
  const QString conf = x->m_dir.path() + QStringLiteral("/xorg.conf");
  QFile f(conf);
  // On failure the caller still gets an object, but one whose server was not started.
  if (!f.open(QIODevice::WriteOnly)) return x;
  f.write("Section \"Device\"\n Identifier \"d\"\n Driver \"dummy\"\n VideoRam 256000\nEndSection\n"
          "Section \"Monitor\"\n Identifier \"m\"\n HorizSync 5.0-1000.0\n VertRefresh 5.0-200.0\nEndSection\n"
          "Section \"Screen\"\n Identifier \"s\"\n Device \"d\"\n Monitor \"m\"\n DefaultDepth 24\n"
          " SubSection \"Display\"\n  Depth 24\n  Virtual 4096 2048\n EndSubSection\nEndSection\n");
  f.close();
  if (!x->start(QStringLiteral("Xorg"), {QStringLiteral("-noreset"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                         QStringLiteral("-config"), conf, QStringLiteral("-logfile"),
                                         x->m_dir.path() + QStringLiteral("/x.log")}))
    return x;
  auto mode = [](QSize s) { return QStringLiteral("%1x%2_t").arg(s.width()).arg(s.height()); };
  // Modes for both outputs (timings need not be real for the dummy).
  for (QSize s : {left, right}) {
    // For 1920x1080 the mode is "1920x1080_t", with horizontal timings 1920 1928 1936 1944 and
    // vertical 1080 1081 1082 1083: each rises, as a mode line needs.
    const int w = s.width(), h = s.height();
    x->run(QStringLiteral("xrandr"),
           {QStringLiteral("--newmode"), mode(s), QStringLiteral("60"), QString::number(w), QString::number(w + 8),
            QString::number(w + 16), QString::number(w + 24), QString::number(h), QString::number(h + 1),
            QString::number(h + 2), QString::number(h + 3)});
  }
  x->run(QStringLiteral("xrandr"), {QStringLiteral("--addmode"), QStringLiteral("DUMMY0"), mode(left)});
  x->run(QStringLiteral("xrandr"), {QStringLiteral("--addmode"), QStringLiteral("DUMMY1"), mode(right)});
  x->run(QStringLiteral("xrandr"),
         {QStringLiteral("--output"), QStringLiteral("DUMMY0"), QStringLiteral("--mode"), mode(left),
          QStringLiteral("--pos"), QStringLiteral("0x0"), QStringLiteral("--primary"), QStringLiteral("--output"),
          QStringLiteral("DUMMY1"), QStringLiteral("--mode"), mode(right), QStringLiteral("--pos"),
          QStringLiteral("%1x0").arg(left.width())});
  x->run(QStringLiteral("xrandr"), {QStringLiteral("--fb"), QStringLiteral("%1x%2")
                                                                .arg(left.width() + right.width())
                                                                .arg(std::max(left.height(), right.height()))});
  return x;
}

bool OwnXServer::start(const QString& program, const QStringList& args) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  QStringList all = args;
  // With -displayfd the server picks a free display number itself and writes it to the pipe,
  // followed by a newline, once it takes clients. Servers started side by side therefore don't
  // collide.
  all << QStringLiteral("-displayfd") << QString::number(fds[1]);
  m_server.setProgram(program);
  m_server.setArguments(all);
  m_server.setStandardOutputFile(QProcess::nullDevice());
  m_server.setStandardErrorFile(QProcess::nullDevice());
  // The write end stays open in the child only.
  m_server.setChildProcessModifier([fds] { ::close(fds[0]); });
  // The child must inherit the write end, so the parent closes its copy after the start. With that
  // copy open, the read below would see no end of file if the server exited early.
  m_server.start();
  ::close(fds[1]);
  if (!m_server.waitForStarted(kPatienceMs)) {
    ::close(fds[0]);
    return false;
  }
  QByteArray number;
  char c = 0;
  QDeadlineTimer deadline(kPatienceMs);
  while (!deadline.hasExpired() && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  // No digits means the server went away before it was ready. Otherwise "99" gives the display
  // ":99".
  if (number.isEmpty()) return false;
  m_display = QStringLiteral(":") + QString::fromLatin1(number);
  return true;
}

OwnXServer::~OwnXServer() {
  // The desktop client goes before the server it is connected to.
  for (QProcess* p : {&m_desktop, &m_server}) {
    if (p->state() == QProcess::NotRunning) continue;
    p->terminate();
    if (!p->waitForFinished(3000)) {
      p->kill();
      p->waitForFinished(2000);
    }
  }
}

// Runs one tool on this display and waits for it. On a timeout the tool is killed and out is left
// as it was; a tool that ends with an error still fills out, though the result is false.
bool OwnXServer::run(const QString& program, const QStringList& args, QByteArray* out, int timeoutMs) const {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), m_display);
  p.setProcessEnvironment(env);
  p.start(program, args);
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished(1000);
    return false;
  }
  if (out) *out = p.readAllStandardOutput();
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool OwnXServer::moveMouse(int x, int y) const {
  return run(QStringLiteral("xte"), {QStringLiteral("mousemove %1 %2").arg(x).arg(y)});
}

QImage OwnXServer::screenshot() const {
  const QString path = m_dir.path() + QStringLiteral("/shot.png");
  // An earlier shot must not pass for this one if the tool writes nothing.
  QFile::remove(path);
  if (!run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path})) return {};
  return QImage(path);
}

bool OwnXServer::whiteDesktop(QSize size) { return plainDesktop(size, QStringLiteral("white")); }

// An xlogo window with equal foreground and background colours is one flat area. Returns once a
// screenshot shows it, since a started process may not have painted yet.
bool OwnXServer::plainDesktop(QSize size, const QString& colour) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), m_display);
  m_desktop.setProcessEnvironment(env);
  m_desktop.start(QStringLiteral("xlogo"),
                  {QStringLiteral("-bg"), colour, QStringLiteral("-fg"), colour,
                   QStringLiteral("-geometry"), QStringLiteral("%1x%2+0+0").arg(size.width()).arg(size.height())});
  if (!m_desktop.waitForStarted(kPatienceMs)) return false;
  const QRgb want = QColor(colour).rgb();
  const auto shows = [want](const QImage& shot, int x, int y) {
    if (!shot.rect().contains(x, y)) return false;
    const QRgb p = shot.pixel(x, y);
    // Within 40 per channel: for white, 216 passes and 215 doesn't.
    return qAbs(qRed(p) - qRed(want)) < 40 && qAbs(qGreen(p) - qGreen(want)) < 40 && qAbs(qBlue(p) - qBlue(want)) < 40;
  };
  return waitUntil(
      [&] {
        const QImage shot = screenshot();
        // Two opposite corners and the centre together show that the window covers the whole size.
        return shows(shot, 1, 1) && shows(shot, size.width() / 2, size.height() / 2) &&
               shows(shot, size.width() - 2, size.height() - 2);
      },
      kPatienceMs);
}

QString PebraProcess::binary() { return QStringLiteral(PEBRA_BINARY_DIR "/src/pebra"); }

PebraProcess::PebraProcess(const OwnXServer& x, const QString& home, const QString& busAddress)
    : m_x(x), m_home(home), m_bus(busAddress) {}

PebraProcess::~PebraProcess() {
  if (m_process.state() != QProcess::NotRunning) {
    m_process.kill();
    m_process.waitForFinished(3000);
  }
}

Openbox::Openbox(const OwnXServer& x, bool stock) : m_x(x) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", x.display());
  m_process.setProcessEnvironment(env);
  m_process.setStandardOutputFile(QProcess::nullDevice());
  m_process.setStandardErrorFile(QProcess::nullDevice());
  // Kept in a member because running() starts openbox again with the same arguments.
  if (!stock) m_args << "--config-file" << fixturePath("openbox/rc.xml");
  m_process.start("openbox", m_args);
}

Openbox::~Openbox() {
  m_process.terminate();
  if (!m_process.waitForFinished(3000)) m_process.kill();
  m_process.waitForFinished(1000);
}

bool Openbox::running() {
  // A fresh server now and then turns away the very first client; openbox
  // then exits at once and is started again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (attempt > 0) m_process.start("openbox", m_args);
    if (!m_process.waitForStarted(5000)) return false;
    bool managing = false;
    waitUntil(
        [&] {
          QByteArray out;
          // xprop can succeed with the property missing, so its output must also name a window.
          // That property on the root tells that a window manager has taken over.
          managing = m_x.run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}, &out) && out.contains("window id");
          // Stops polling as soon as openbox has exited, so the next attempt need not wait out the
          // limit.
          return managing || m_process.state() == QProcess::NotRunning;
        },
        kPatienceMs);
    if (managing) return true;
    // Only an exit is worth another attempt; an openbox that still runs but doesn't manage windows
    // by now is a failure.
    if (m_process.state() != QProcess::NotRunning) return false;
  }
  return false;
}

// Builds the environment that both launches share and makes the folders it names. Session and
// system bus point to one address, so the program reaches neither of the machine's buses through
// these variables.
QStringList PebraProcess::environment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), m_x.display());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("HOME"), m_home + QStringLiteral("/home"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home + QStringLiteral("/config"));
  env.insert(QStringLiteral("XDG_DATA_HOME"), m_home + QStringLiteral("/data"));
  env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home + QStringLiteral("/cache"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home + QStringLiteral("/runtime"));
  env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus);
  env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_bus);
  for (const char* d : {"/home", "/config", "/data", "/cache", "/runtime"}) QDir().mkpath(m_home + d);
  // The XDG rules want the runtime folder open to its owner alone, mode 0700.
  QFile::setPermissions(m_home + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return env.toStringList();
}

bool PebraProcess::start(const QString& program) {
  m_process.setEnvironment(environment());
  // Unless the test wants a first run, the welcome is marked as seen in the file under the
  // redirected config folder. A value already there is kept, and the flush comes before the launch
  // so the program can read it.
  if (!firstRun) {
    UserDefaults defaults(m_home + QStringLiteral("/config/Pebra/defaults.json"));
    if (!defaults.contains(QStringLiteral("welcomeSeen"))) {
      defaults.setValue(QStringLiteral("welcomeSeen"), true);
      defaults.flush();
    }
  }
  m_process.setStandardOutputFile(QProcess::nullDevice());
  // The program's errors show up in the test's own output.
  m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  m_process.start(program, {});
  return m_process.waitForStarted(kPatienceMs);
}

// Launches the program again with the same home, display and bus as the first. Gives its exit
// code, or nothing if it was still running at the time limit and had to be killed.
std::optional<int> PebraProcess::runSecondLaunch(int timeoutMs) {
  QProcess second;
  second.setEnvironment(environment());
  second.setStandardOutputFile(QProcess::nullDevice());
  second.start(binary(), {});
  if (!second.waitForFinished(timeoutMs)) {
    second.kill();
    second.waitForFinished(1000);
    return std::nullopt;
  }
  return second.exitCode();
}

bool xvfbWithOpenbox(const QString& size, std::unique_ptr<OwnXServer>& x, std::unique_ptr<Openbox>& wm) {
  // An Openbox passed in refers to its server, so it goes before x is replaced.
  wm.reset();
  for (int attempt = 0; attempt < 2 && !wm; ++attempt) {
    wm.reset();
    x = OwnXServer::xvfb(size);
    if (!x->ok()) return false;
    wm = std::make_unique<Openbox>(*x, false);
    // A failed window manager is dropped here, before the next round replaces its server with a
    // fresh one. After two failures wm is null and the result false.
    if (!wm->running()) wm.reset();
  }
  return bool(wm);
}

}  // namespace pebra::test
