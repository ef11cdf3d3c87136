// The onboarding on a real X server with openbox: the built program's first
// launch shows it and a close by the title bar ends the first run; the
// permissions page follows a real notification server on a private bus;
// the four pages and the General tab, driven by xdotool, are kept as
// screenshots in English and Chinese. The parent test starts a private
// server and bus and runs this program again on them as the scene.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "core/LoginItem.h"
#include "core/UserDefaults.h"
#include "settings/AppSettings.h"
#include "settings/SettingsWindowController.h"
#include "settings/WelcomeView.h"
#include "settings/WelcomeWindow.h"
#include "support/DbusMock.h"
#include "support/PebraUnderX.h"
#include "support/PrivateDbus.h"
#include "support/QuickSettle.h"
#include "support/SceneRun.h"
#include "support/TestEnv.h"

namespace pebra {
namespace {

using test::kPatienceMs;
using test::waitUntil;

bool haveTools(QString* missing) {
  for (const char* tool : {"Xvfb", "openbox", "xdotool", "xwininfo", "import"}) {
    if (QStandardPaths::findExecutable(tool).isEmpty()) {
      *missing = tool;
      return false;
    }
  }
  return true;
}

bool inScene() { return qgetenv("PEBRA_WELCOME_SCENE") == "openbox"; }

bool run(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
  return test::runClient(program, args, out);
}

// The visible windows named exactly `title`.
QList<quint32> windowsNamed(const test::OwnXServer* x, const QString& title) {
  QByteArray out;
  const QStringList args{"search", "--onlyvisible", "--name", "^" + title + "$"};
  if (!(x ? x->run("xdotool", args, &out) : run("xdotool", args, &out))) return {};
  QList<quint32> ids;
  for (const QByteArray& line : out.trimmed().split('\n'))
    if (!line.isEmpty()) ids << line.toUInt();
  return ids;
}

TEST(WelcomeOnX, UnderOpenbox) {
  QString missing;
  if (!haveTools(&missing)) GTEST_SKIP() << missing.toStdString() << " is not installed";
  if (inScene()) GTEST_SKIP() << "the scene itself";
  if (!test::PrivateDbus::available() || !test::DbusMock::available()) GTEST_SKIP() << "no dbus-daemon or dbusmock";
  const auto x = test::OwnXServer::xvfb("1280x800");
  ASSERT_TRUE(x->ok());
  test::Openbox wm(*x, false);
  ASSERT_TRUE(wm.running());
  test::PrivateDbus bus(test::PrivateDbus::Kind::Session, test::PrivateDbus::Activation::None);
  ASSERT_TRUE(bus.ok());
  test::runScene(*x, {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}, {"PEBRA_WELCOME_SCENE", "openbox"}},
                 "WelcomeScene.*", 2);
}

// The built program: the first launch ends with the onboarding on its first
// page; a close by openbox's close button is the end of the first run, and
// the next launch shows none.
TEST(WelcomeOnX, FirstLaunchOfTheProgram) {
  QString missing;
  if (!haveTools(&missing)) GTEST_SKIP() << missing.toStdString() << " is not installed";
  if (inScene()) GTEST_SKIP() << "the parent's test";
  if (!QFile::exists(test::PebraProcess::binary())) GTEST_SKIP() << "the program is not built";
  if (!test::PrivateDbus::available()) GTEST_SKIP() << "no dbus-daemon";
  const auto x = test::OwnXServer::xvfb("1280x800");
  ASSERT_TRUE(x->ok());
  ASSERT_TRUE(x->whiteDesktop(QSize(1280, 800)));
  test::Openbox wm(*x, true);  // the stock configuration: its close button closes
  ASSERT_TRUE(wm.running());
  test::PrivateDbus bus(test::PrivateDbus::Kind::Session, test::PrivateDbus::Activation::None);
  ASSERT_TRUE(bus.ok());
  QTemporaryDir home;
  const QString title = "Welcome to Pebra";
  const QString defaults = home.path() + "/config/Pebra/defaults.json";

  {
    test::PebraProcess pebra(*x, home.path(), bus.address());
    pebra.firstRun = true;
    ASSERT_TRUE(pebra.start());
    ASSERT_TRUE(waitUntil([&] { return !windowsNamed(x.get(), title).isEmpty(); }, kPatienceMs));
    const quint32 window = windowsNamed(x.get(), title).first();
    const QImage hello = x->screenshot();
    test::saveShot(hello, "welcome/first-launch.png");
    // Return: the basics page, with the live closed-notch preview.
    ASSERT_TRUE(x->run("xdotool", {"key", "--window", QString::number(window), "Return"}));
    QImage basics;
    ASSERT_TRUE(waitUntil([&] { return (basics = x->screenshot()) != hello; }, kPatienceMs));
    test::saveShot(basics, "welcome/first-launch-basics.png");

    // Openbox's close button: the right end of the title bar above the
    // window's content.
    QByteArray info;
    ASSERT_TRUE(x->run("xwininfo", {"-id", QString::number(window)}, &info));
    const auto field = [&info](const char* name) {
      const int at = info.indexOf(name);
      return at < 0 ? 0 : info.mid(at + qsizetype(strlen(name))).trimmed().split('\n').first().toInt();
    };
    const int left = field("Absolute upper-left X:");
    const int top = field("Absolute upper-left Y:");
    const int width = field("Width:");
    EXPECT_EQ(width, 600);
    EXPECT_EQ(field("Height:"), 590);
    ASSERT_TRUE(x->moveMouse(left + width - 8, top - 10));
    ASSERT_TRUE(x->run("xdotool", {"click", "1"}));
    ASSERT_TRUE(waitUntil([&] { return windowsNamed(x.get(), title).isEmpty(); }, kPatienceMs));
    ASSERT_TRUE(waitUntil(
        [&] {
          QFile f(defaults);
          return f.open(QIODevice::ReadOnly) &&
                 QJsonDocument::fromJson(f.readAll()).object().value("welcomeSeen").toObject().value("bool").toBool();
        },
        kPatienceMs));
    EXPECT_EQ(pebra.process().state(), QProcess::Running);  // closing it never ends the program
  }

  // The next launch: by the time a second launch has opened the settings
  // window, the first one has finished starting, without the onboarding.
  test::PebraProcess again(*x, home.path(), bus.address());
  again.firstRun = true;  // the defaults as the first run left them
  ASSERT_TRUE(again.start());
  // Its notch window shows during the launch; the second launch is answered
  // once the launch has run to its end.
  ASSERT_TRUE(waitUntil(
      [&] {
        QByteArray out;
        return x->run("xdotool", {"search", "--pid", QString::number(again.pid())}, &out) && !out.trimmed().isEmpty();
      },
      kPatienceMs));
  ASSERT_EQ(again.runSecondLaunch(), 0);
  ASSERT_TRUE(waitUntil([&] { return !windowsNamed(x.get(), "Pebra Settings").isEmpty(); }, kPatienceMs));
  EXPECT_TRUE(windowsNamed(x.get(), title).isEmpty());
}

// ---- The scene ----------------------------------------------------------------

class WelcomeScene : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!inScene()) GTEST_SKIP() << "runs on a private server started by WelcomeOnX";
    UserDefaults::standard().setValue("pebra.lang", "en");
  }
  void TearDown() override {
    WelcomeWindow& w = WelcomeWindow::shared();
    if (w.window()) {
      QSignalSpy tail(&w, &WelcomeWindow::windowChanged);
      w.window()->close();
      EXPECT_TRUE(QTest::qWaitFor([&] { return tail.count() > 0; }, kPatienceMs));
    }
    auto& c = SettingsWindowController::shared();
    if (c.window()) {
      QSignalSpy tail(&c, &SettingsWindowController::windowChanged);
      c.performClose();
      EXPECT_TRUE(QTest::qWaitFor([&] { return tail.count() > 0; }, kPatienceMs));
    }
  }
  static QQuickItem* find(QWindow* window, const QString& name) {
    auto* w = qobject_cast<QQuickWindow*>(window);
    if (!w) return nullptr;
    for (QObject* o : test::objectsUnder(w->contentItem()))
      if (o->objectName() == name && o->property("visible").toBool()) return qobject_cast<QQuickItem*>(o);
    return nullptr;
  }
  static QQuickItem* waitFor(QWindow* window, const QString& name) {
    QQuickItem* item = nullptr;
    return QTest::qWaitFor([&] { return (item = find(window, name)) != nullptr; }, kPatienceMs) ? item : nullptr;
  }
  // Scrolls the page that holds an item until the item is in view.
  static void reveal(QQuickItem* item) {
    for (QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
      if (!p->inherits("QQuickFlickable")) continue;
      auto* content = p->property("contentItem").value<QQuickItem*>();
      if (!content) return;
      const qreal top = item->mapToItem(content, QPointF(0, 0)).y();
      const qreal most = std::max<qreal>(0, p->property("contentHeight").toReal() - p->height());
      p->setProperty("contentY", std::clamp<qreal>(top - p->height() / 2, 0, most));
      QCoreApplication::processEvents();
      return;
    }
  }
  // Clicks an item's centre with xdotool, as the pointer would.
  static bool click(QQuickItem* item) {
    if (!item) return false;
    reveal(item);
    const QPoint at = item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    return run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y())}) &&
           run("xdotool", {"click", "1"});
  }
  // Waits until the window has put a new frame on screen.
  static bool drawn(QWindow* window) {
    auto* w = qobject_cast<QQuickWindow*>(window);
    if (!w) return false;
    QSignalSpy swapped(w, &QQuickWindow::frameSwapped);
    w->update();
    return QTest::qWaitFor([&] { return swapped.count() > 0; }, kPatienceMs);
  }
  static bool shoot(const QString& name) {
    QDir().mkpath(test::shotsDir() + "/welcome");
    return run("import", {"-window", "root", test::shotsDir() + "/welcome/" + name + ".png"});
  }
};

TEST_F(WelcomeScene, PermissionsFollowARealNotificationServer) {
  const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
  auto server = std::make_unique<test::DbusMock>(address, QDBusConnection::sessionBus(), "notification_daemon",
                                                 "org.freedesktop.Notifications", test::DbusMock::Bus::Session);
  ASSERT_TRUE(server->ok());
  WelcomeWindow::shared().show(AppSettings::shared(), WelcomeStep::permissions);
  QWindow* w = WelcomeWindow::shared().window();
  ASSERT_TRUE(w && QTest::qWaitForWindowExposed(w, kPatienceMs));
  ASSERT_TRUE(waitFor(w, "permission.notifications"));
  // The row as it is now: the rows are made anew when the states change.
  const auto control = [&] {
    QQuickItem* row = find(w, "permission.notifications");
    if (!row) return QString();
    for (const char* c : {"granted", "unavailable", "allow", "openSettings"})
      for (QObject* o : test::objectsUnder(row))
        if (o->objectName() == QLatin1String(c) && o->property("visible").toBool()) return QString(c);
    return QString();
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return control() == "granted"; }, kPatienceMs)) << control().toStdString();
  ASSERT_TRUE(drawn(w));
  shoot("permissions-allowed");

  // The server stops: the row turns to the note within about a second.
  QElapsedTimer since;
  server.reset();
  since.start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return control() == "unavailable"; }, kPatienceMs)) << control().toStdString();
  EXPECT_LT(since.elapsed(), 2500);
  ASSERT_TRUE(drawn(w));
  shoot("permissions-gone");
}

TEST_F(WelcomeScene, PagesAndTheGeneralTabInTwoLanguages) {
  for (const char* lang : {"en", "zh"}) {
    AppSettings::shared().setLanguageOverride(lang);
    WelcomeWindow::shared().show(AppSettings::shared(), WelcomeStep::hello);
    QWindow* w = WelcomeWindow::shared().window();
    ASSERT_TRUE(w && QTest::qWaitForWindowExposed(w, kPatienceMs));
    for (int step = 0; step < 4; ++step) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return WelcomeWindow::shared().view()->stepRaw() == step; }, kPatienceMs));
      QQuickItem* primary = waitFor(w, "primary");
      ASSERT_TRUE(primary);
      ASSERT_TRUE(drawn(w));
      EXPECT_TRUE(shoot(QString("%1-%2").arg(lang).arg(step)));
      if (step < 3) ASSERT_TRUE(click(primary));
    }
    // Start using Pebra ends it.
    ASSERT_TRUE(click(find(w, "primary")));
    ASSERT_TRUE(QTest::qWaitFor([] { return !WelcomeWindow::shared().window(); }, kPatienceMs));

    SettingsWindowController::shared().show(AppSettings::shared(), std::nullopt, SettingsTab::general);
    QWindow* s = SettingsWindowController::shared().window();
    ASSERT_TRUE(s && QTest::qWaitForWindowExposed(s, kPatienceMs));
    ASSERT_TRUE(waitFor(s, "launchAtLogin"));
    ASSERT_TRUE(drawn(s));
    EXPECT_TRUE(shoot(QString("%1-general").arg(lang)));
    if (QLatin1String(lang) == QLatin1String("en")) {
      // The login switch, clicked: the autostart entry is written and the
      // switch shows on; with a file where the autostart folder should be,
      // the error shows in red and the switch stays off.
      QQuickItem* login = find(s, "launchAtLogin");
      ASSERT_TRUE(login);
      ASSERT_TRUE(click(login->findChild<QQuickItem*>("switchTrack")));
      ASSERT_TRUE(QTest::qWaitFor([&] { return login->property("checked").toBool(); }, kPatienceMs));
      EXPECT_TRUE(LoginItem::enabled());
      ASSERT_TRUE(click(login->findChild<QQuickItem*>("switchTrack")));
      ASSERT_TRUE(QTest::qWaitFor([&] { return !login->property("checked").toBool(); }, kPatienceMs));
      const QString folder = QFileInfo(LoginItem::entryPath()).absolutePath();
      QDir(folder).removeRecursively();
      {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
      }
      ASSERT_TRUE(click(login->findChild<QQuickItem*>("switchTrack")));
      ASSERT_TRUE(waitFor(s, "loginError"));
      EXPECT_FALSE(login->property("checked").toBool());
      ASSERT_TRUE(drawn(s));
      EXPECT_TRUE(shoot("en-general-login-error"));
      QFile::remove(folder);
    }
    // "Review" opens the onboarding at the permissions page.
    ASSERT_TRUE(click(find(s, "reviewPermissions")));
    ASSERT_TRUE(QTest::qWaitFor([] { return WelcomeWindow::shared().view(); }, kPatienceMs));
    EXPECT_EQ(WelcomeWindow::shared().view()->step(), WelcomeStep::permissions);
    TearDown();
  }
  AppSettings::shared().setLanguageOverride("en");
}

}  // namespace
}  // namespace pebra
