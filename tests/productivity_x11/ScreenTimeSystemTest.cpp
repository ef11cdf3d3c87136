// Screen time on the real system pieces: the active window of an X server
// of the test's own under openbox (xlogo and xterm with desktop entries of
// the test's), logind's sleep signals and inhibitors from python3-dbusmock
// on a private bus.
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <list>

#include "platform/FrontmostApp.h"
#include "platform/SleepWake.h"
#include "productivity/ScreenTimeManager.h"
#include "support/DbusMock.h"
#include "support/FakeFrontmostApp.h"
#include "support/PebraUnderX.h"
#include "support/PrivateDbus.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

using namespace pebra::test;

// Checks ScreenTimeManager against real windows and against logind's signals. One test follows the
// active window of an X server into seconds per application; the other has a mocked logind
// announce sleep and power-off, and checks that the time is on disk before the inhibitor is
// released. Both move the clock by hand and keep idle at zero, so the expected seconds are exact.
// Both connect an observer after the tracker has started: Qt calls slots in the order they were
// connected, so the observer sees what the tracker has just done.
QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Holds a private X server with openbox, and a temporary applications folder with one desktop
// entry for each client. StartupWMClass in an entry ties the class of a window to the entry's id.
struct ScreenTimeOnX : ::testing::Test {
  std::unique_ptr<OwnXServer> x;
  std::unique_ptr<Openbox> wm;
  QTemporaryDir home;
  // A list, because a QProcess can be neither copied nor moved, and references to its elements
  // stay valid as more are added.
  std::list<QProcess> clients;
  QByteArray oldDataHome, oldDataDirs;

  void SetUp() override {
    for (const char* tool : {"Xvfb", "openbox", "xlogo", "xterm", "xdotool"})
      if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
    ASSERT_TRUE(xvfbWithOpenbox("1024x768", x, wm));
    QDir().mkpath(home.path() + "/data/applications");
    entry("org.example.Logo", "Name=Logo\nStartupWMClass=XLogo\n");
    entry("org.example.Shell", "Name=Shell Window\nStartupWMClass=XTerm\n");
    // The resolver reads the applications folders of this process's environment.
    oldDataHome = qgetenv("XDG_DATA_HOME");
    oldDataDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    // Nothing creates this folder, so the system's own entries stay out of the lookup.
    qputenv("XDG_DATA_DIRS", (home.path() + "/none").toLocal8Bit());
  }
  void TearDown() override {
    if (!oldDataHome.isNull()) qputenv("XDG_DATA_HOME", oldDataHome);
    if (oldDataDirs.isNull()) qunsetenv("XDG_DATA_DIRS");
    else qputenv("XDG_DATA_DIRS", oldDataDirs);
    // The clients are ended and waited for while their X server still runs.
    for (QProcess& p : clients) {
      p.kill();
      p.waitForFinished(3000);
    }
    wm.reset();
    x.reset();
  }
  // The body must consist of whole lines, as it is appended to the group as it stands. A failed
  // ASSERT here leaves only this helper, not the SetUp that called it.
  void entry(const QString& id, const QByteArray& body) {
    QFile f(home.path() + "/data/applications/" + id + ".desktop");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Desktop Entry]\nType=Application\nExec=true\n" + body);
  }
  QString active() const {
    QByteArray out;
    // Empty when xdotool fails; otherwise trimmed of its newline, so that it compares equal to an
    // id from client().
    if (!x->run("xdotool", {"getactivewindow"}, &out)) return {};
    return QString::fromLatin1(out).trimmed();
  }
  // Starts a client and activates its window; its window id.
  QString client(const QString& program, const QString& className, const QStringList& args) {
    QProcess& p = clients.emplace_back();
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("DISPLAY", x->display());
    p.setProcessEnvironment(e);
    p.start(program, args);
    EXPECT_TRUE(p.waitForStarted(kPatienceMs));
    QString id;
    EXPECT_TRUE(waitUntil(
        [&] {
          QByteArray out;
          // xdotool takes the class as a regular expression; the anchors keep longer class names
          // from matching.
          x->run("xdotool", {"search", "--onlyvisible", "--class", "^" + className + "$"}, &out);
          // value(0) gives an empty string when the search found nothing, where first() would not
          // allow an empty list.
          id = QString::fromLatin1(out).split('\n', Qt::SkipEmptyParts).value(0).trimmed();
          if (!id.isEmpty()) return true;
          // The window may exist without being mapped yet: map whatever the search finds (%@
          // stands for all of it) and let the next poll look again.
          x->run("xdotool", {"search", "--class", "^" + className + "$", "windowmap", "%@"});
          return false;
        },
        kPatienceMs));
    x->run("xdotool", {"windowactivate", "--sync", id});
    EXPECT_TRUE(waitUntil([&] { return active() == id; }, kPatienceMs));
    return id;
  }
};

TEST_F(ScreenTimeOnX, CreditsTheActiveWindowsApplications) {
  platform::X11FrontmostApp front(x->display().toLocal8Bit().constData());
  client("xlogo", "XLogo", {"-geometry", "200x200+100+100"});
  // The tracker must start with xlogo already resolved, so that the first stretch of time belongs
  // to it.
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto f = front.frontmost();
        return f && f->appId == "org.example.Logo";
      },
      kPatienceMs));

  QDateTime clock(QDate(2026, 3, 10), QTime(10, 0));
  platform::SleepWake sleep;
  ScreenTimeManager::Environment env;
  env.file = home.path() + "/data/Pebra/screentime.json";
  // Captured by reference, so assigning to clock moves the tracker's time.
  env.now = [&] { return clock; };
  env.idle = [] { return 0.0; };
  env.frontmost = &front;
  env.sleep = &sleep;
  ScreenTimeManager st(env);
  st.start();

  const auto seconds = [&](const QString& id) {
    return st.store().apps.value("2026-03-10").value(id).seconds;
  };
  // Connected after the tracker's own slot, so it runs once the tracker has
  // seen the change.
  QStringList seen;
  QObject::connect(&front, &platform::FrontmostApp::changed, [&] {
    if (const auto f = front.frontmost()) seen << f->appId;
  });
  // Moved before xterm starts, so that the 30 s lie between start() and the change of window.
  clock = clock.addSecs(30);
  client("xterm", "XTerm", {"-geometry", "40x10+400+300"});  // its activation credits the 30 s to xlogo
  // client() has seen the change on the X server only; front learns of it through its own events,
  // so this waits for its signal.
  ASSERT_TRUE(waitUntil([&] { return seen.contains("org.example.Shell"); }, kPatienceMs));
  EXPECT_EQ(seconds("org.example.Logo"), 30);
  clock = clock.addSecs(20);
  // Credits the 20 s since the change to xterm and leaves xlogo at 30.
  st.tick();
  EXPECT_EQ(seconds("org.example.Logo"), 30);
  EXPECT_EQ(seconds("org.example.Shell"), 20);
  const auto today = st.store().apps.value("2026-03-10");
  EXPECT_EQ(today.value("org.example.Logo").name, "Logo");
  EXPECT_EQ(today.value("org.example.Shell").name, "Shell Window");
  EXPECT_EQ(today.value("org.example.Shell").system, false);
  // Only the stretch that ended with the change of window is listed. The 20 s of the running one
  // count in the total, 30 + 20 = 50.
  EXPECT_EQ(st.store().sessions.value("2026-03-10"), QList<double>{30});
  EXPECT_DOUBLE_EQ(st.total(), 50);
}

// The delay inhibitors for sleep and power-off that logind lists.
int inhibitorCount(const QStringList& rows) {
  // Kept apart from 0, so that a wait for no inhibitors is not met by a mock that failed to
  // answer.
  if (rows == QStringList{QStringLiteral("no answer")}) return -1;
  int n = 0;
  for (const QString& row : rows) {
    // The first field says what is inhibited and the last is the mode, so a row with the mode
    // "block" does not count.
    const QStringList parts = row.split(QLatin1Char('|'));
    if (parts.first() == QLatin1String("sleep:shutdown") && parts.last() == QLatin1String("delay")) ++n;
  }
  return n;
}

TEST(ScreenTimeSleep, SavesBeforeTheInhibitorGoesAndTakesItAgainOnWaking) {
  if (!PrivateDbus::available() || !DbusMock::available()) GTEST_SKIP() << "dbus-daemon or python3-dbusmock missing";
  PrivateDbus bus(PrivateDbus::Kind::System);
  ASSERT_TRUE(bus.ok());
  QDBusConnection conn = bus.connection();
  DbusMock logind(bus.address(), conn, "logind", "org.freedesktop.login1");
  ASSERT_TRUE(logind.ok());

  platform::LogindSleepWake sleep(conn);
  // Wait for the inhibitor to be held before counting it in logind's list.
  ASSERT_TRUE(waitUntil([&] { return sleep.inhibiting(); }, kPatienceMs));
  EXPECT_EQ(inhibitorCount(logind.inhibitors()), 1);

  QTemporaryDir dir;
  const QString file = dir.path() + "/screentime.json";
  QDateTime clock(QDate(2026, 3, 10), QTime(10, 0));
  test::FakeFrontmostApp front;
  front.front = test::FakeFrontmostApp::app("org.example.Editor", "Editor");
  ScreenTimeManager::Environment env;
  env.file = file;
  env.now = [&] { return clock; };
  env.idle = [] { return 0.0; };
  env.frontmost = &front;
  env.sleep = &sleep;
  ScreenTimeManager st(env);
  st.start();
  clock = clock.addSecs(40);

  // Connected after the tracker: sees what the tracker did before the inhibitor goes.
  QByteArray written;
  bool heldWhileSaving = false;
  QObject::connect(&sleep, &platform::SleepWake::willSleep, [&] {
    // Read inside the signal: a read after it could not tell whether the save came before the
    // release.
    written = readFile(file);
    heldWhileSaving = sleep.inhibiting();
  });
  const QString mock = "org.freedesktop.DBus.Mock";
  ASSERT_EQ(logind.call("/org/freedesktop/login1", mock, "EmitSignal",
                        {"org.freedesktop.login1.Manager", "PrepareForSleep", "b", QVariantList{true}})
                .type(),
            QDBusMessage::ReplyMessage);
  ASSERT_TRUE(waitUntil([&] { return !written.isEmpty(); }, kPatienceMs));
  EXPECT_TRUE(heldWhileSaving);
  const auto saved = ScreenTimeManager::decode(written);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->apps.value("2026-03-10").value("org.example.Editor").seconds, 40);
  EXPECT_EQ(saved->sessions.value("2026-03-10"), QList<double>{40});
  EXPECT_FALSE(sleep.inhibiting());
  // The release reaches logind separately from the local state, so its list is polled.
  ASSERT_TRUE(waitUntil([&] { return inhibitorCount(logind.inhibitors()) == 0; }, kPatienceMs));

  // Waking takes it again; a power-off saves the same way.
  logind.call("/org/freedesktop/login1", mock, "EmitSignal",
              {"org.freedesktop.login1.Manager", "PrepareForSleep", "b", QVariantList{false}});
  ASSERT_TRUE(waitUntil([&] { return sleep.inhibiting(); }, kPatienceMs));
  clock = clock.addSecs(5);
  // Emptied so that the wait below ends on the second save and not on what the first one left.
  written.clear();
  logind.call("/org/freedesktop/login1", mock, "EmitSignal",
              {"org.freedesktop.login1.Manager", "PrepareForShutdown", "b", QVariantList{true}});
  ASSERT_TRUE(waitUntil([&] { return !written.isEmpty(); }, kPatienceMs));
  // The 40 s saved before the sleep plus the 5 s after waking: the second save continues the day's
  // count.
  EXPECT_EQ(ScreenTimeManager::decode(written)->apps.value("2026-03-10").value("org.example.Editor").seconds, 45);
  EXPECT_FALSE(sleep.inhibiting());
}

}  // namespace
}  // namespace pebra
