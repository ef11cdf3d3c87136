/*
 * Checks the Linux tray from both ends. The first tests call its static conversions for pixels and
 * colour scheme. The others start a private session bus with a real status-notifier-watcher
 * process, while the peer connection plays the host and reads the items as a desktop would. The
 * order is fixed: bus, watcher, registered host, and only then does the tray report notifier items
 * and the monitor register its own. Tray, monitor and peer share this thread, so waiting must keep
 * the event loop running.
 */
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "core/UserDefaults.h"
#include "monitor/MenuBarMonitor.h"
#include "platform/NotifierItem.h"
#include "platform/StatusTray.h"
#include "platform/X11WindowShaper.h"
#include "settings/AppSettings.h"
#include "support/FakeScreens.h"
#include "support/FakeWindowShaper.h"
#include "support/PrivateDbus.h"
#include "support/StatsHarness.h"
#include "support/TestEnv.h"

using namespace pebra;
using platform::LinuxStatusTray;

namespace {

// The watcher uses the same string as service name and as interface name, so this serves for both.
const QString kWatcher = "org.kde.StatusNotifierWatcher";

TEST(StatusTrayTest, PixelsGoInNetworkOrder) {
  QImage image(2, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(0x11, 0x22, 0x33, 0xff));
  image.setPixel(1, 0, qRgba(0, 0, 0, 0));
  // Each pixel is alpha, red, green, blue in that byte order, whatever the machine's own. A plain
  // copy of the memory on a little-endian machine would start with 33 22 11 ff.
  EXPECT_EQ(LinuxStatusTray::networkArgb(image), QByteArray::fromHex("ff11223300000000"));
  // Premultiplied pictures are unmultiplied on the way.
  QImage half(1, 1, QImage::Format_ARGB32_Premultiplied);
  half.fill(QColor(255, 255, 255, 128));
  // Half-transparent white is stored as 80 80 80 80. Sent like that it would show as grey, so the
  // colour is divided by the alpha again and gives ff.
  EXPECT_EQ(LinuxStatusTray::networkArgb(half), QByteArray::fromHex("80ffffff"));
}

TEST(StatusTrayTest, ColourSchemeAnswers) {
  const struct {
    const char* name;
    QVariant value;
    bool dark;
  } cases[] = {
      {"dark", QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(1u)))), true},
      {"light", QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(2u)))), false},
      {"no preference", QVariant::fromValue(QDBusVariant(0u)), false},
      {"unwrapped", QVariant(2u), false},
      {"unknown number", QVariant(7u), true},
      {"not a number", QVariant(QStringLiteral("dark")), true},
      {"nothing", QVariant(), true},
  };
  for (const auto& c : cases) EXPECT_EQ(LinuxStatusTray::darkScheme(c.value), c.dark) << c.name;
}

// A watcher on a private session bus, with a host this test registers.
class NotifierItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip ends SetUp here and the test body isn't run, but TearDown still is, so that has to
    // cope with a bus and a watcher that were never started.
    if (!test::PrivateDbus::available()) GTEST_SKIP() << "dbus-daemon missing";
    if (QStandardPaths::findExecutable("status-notifier-watcher").isEmpty())
      GTEST_SKIP() << "status-notifier-watcher missing";
    bus = std::make_unique<test::PrivateDbus>(test::PrivateDbus::Kind::Session, test::PrivateDbus::Activation::None);
    ASSERT_TRUE(bus->ok());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the watcher at the private bus; with the inherited address it would go to the user's
    // own session.
    env.insert("DBUS_SESSION_BUS_ADDRESS", bus->address());
    watcher.setProcessEnvironment(env);
    watcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    watcher.start("status-notifier-watcher", {});
    ASSERT_TRUE(watcher.waitForStarted());
    peer = bus->connection();
    // A started process doesn't own its bus name yet, and calls sent before that would fail.
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.interface()->isServiceRegistered(kWatcher).value(); },
                                test::kPatienceMs));
    platform::SystemScreens::install(std::make_unique<test::FakeScreens>(
        QList<platform::ScreenInfo>{test::fakeScreen("A", QRect(0, 0, 1512, 982), 24)}));
    platform::WindowShaping::install(std::make_unique<test::FakeWindowShaper>());
  }
  void TearDown() override {
    // The monitor holds a plain pointer to the tray, so it must go before the tray does.
    monitor.reset();
    tray.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The second test may have stopped the watcher already. Otherwise it is asked to end, and
    // killed if it hasn't within 5 s; the last wait collects the process after a kill.
    if (watcher.state() != QProcess::NotRunning) {
      watcher.terminate();
      if (!watcher.waitForFinished(5000)) watcher.kill();
      watcher.waitForFinished(5000);
    }
    platform::SystemScreens::reset();
    platform::WindowShaping::reset();
  }

  QDBusMessage watcherCall(const QString& method, const QVariantList& args) {
    QDBusMessage call = QDBusMessage::createMethodCall(kWatcher, "/StatusNotifierWatcher", kWatcher, method);
    call.setArguments(args);
    // BlockWithGui keeps events going while the call waits, so the tray and the monitor can still
    // react in the meantime.
    return peer.call(call, QDBus::BlockWithGui, 5000);
  }
  // A watcher that has just taken its name may not serve its object yet, and
  // may answer before its property says so: ask until the host is listed.
  void registerHost() {
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          const QDBusMessage reply =
              watcherCall("RegisterStatusNotifierHost", {QStringLiteral("org.kde.StatusNotifierHost-test")});
          return reply.type() == QDBusMessage::ReplyMessage &&
                 property(kWatcher, "/StatusNotifierWatcher", kWatcher, "IsStatusNotifierHostRegistered").toBool();
        },
        test::kPatienceMs));
  }
  QVariant property(const QString& service, const QString& path, const QString& iface, const QString& name) {
    QDBusMessage get = QDBusMessage::createMethodCall(service, path, "org.freedesktop.DBus.Properties", "Get");
    get << iface << name;
    // The items read here live in this same thread. A plain blocking call would stop the event
    // loop that has to answer it and would run into the 5 s timeout.
    const QDBusMessage reply = peer.call(get, QDBus::BlockWithGui, 5000);
    // Any failure gives an invalid variant, which reads as false or as an empty list. That lets
    // the callers poll with it, and tells a missing property from an empty one.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
  }
  QStringList registered() {
    return property(kWatcher, "/StatusNotifierWatcher", kWatcher, "RegisteredStatusNotifierItems").toStringList();
  }
  // "service/path" or the service alone.
  static std::pair<QString, QString> split(const QString& entry) {
    const qsizetype slash = entry.indexOf('/');
    // An entry without a path stands for the usual object path of an item.
    if (slash < 0) return {entry, "/StatusNotifierItem"};
    return {entry.left(slash), entry.mid(slash)};
  }

  std::unique_ptr<test::PrivateDbus> bus;
  QProcess watcher;
  // QDBusConnection has no default constructor, so this starts as an unconnected one and is
  // replaced in SetUp.
  QDBusConnection peer{QString()};
  QTemporaryDir dir{test::tempRoot() + "/menubar-tray-XXXXXX"};
  UserDefaults defaults{dir.path() + "/defaults.json"};
  AppSettings settings{defaults};
  test::StatsHarness h;
  std::unique_ptr<LinuxStatusTray> tray;
  std::unique_ptr<MenuBarMonitor> monitor;
};

TEST_F(NotifierItemsTest, OneItemPerReadingWithItsIdAndPicturesAndActivateToggles) {
  // No host yet: no tray to show items in.
  tray = std::make_unique<LinuxStatusTray>(bus->address(), false);
  tray->start();
  QTest::qWait(0);
  // The peer must own the name before it is announced to the watcher as a host.
  ASSERT_TRUE(peer.registerService("org.kde.StatusNotifierHost-test"));
  registerHost();
  ASSERT_TRUE(QTest::qWaitFor([&] { return tray->kind() == LinuxStatusTray::Kind::notifierItems; }, test::kPatienceMs));

  settings.setMenuBarReadings({Reading::cpu, Reading::memory});
  MenuBarMonitor::Environment env;
  env.tray = tray.get();
  env.panel.tray = tray.get();
  monitor = std::make_unique<MenuBarMonitor>(settings, *h.stats, std::move(env));
  // The items are registered over the bus after the monitor is built, so their number is waited
  // for, not read once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return registered().size() == 2; }, test::kPatienceMs)) << registered().join(",").toStdString();

  // Keyed by id, as the watcher's list promises no order.
  QHash<QString, std::pair<QString, QString>> byId;
  for (const QString& entry : registered()) {
    const auto [service, path] = split(entry);
    const QString iface = "org.kde.StatusNotifierItem";
    const QString id = property(service, path, iface, "Id").toString();
    byId.insert(id, {service, path});
    EXPECT_EQ(property(service, path, iface, "Category").toString(), "Hardware");
    // Not being a menu and having none, the item gets Activate from the host on a click, and that
    // opens the popover.
    EXPECT_FALSE(property(service, path, iface, "ItemIsMenu").toBool());
    EXPECT_FALSE(property(service, path, iface, "Menu").isValid());
    const QVariant pixmaps = property(service, path, iface, "IconPixmap");
    // The pictures arrive as a raw D-Bus argument and need a cast to the list type. The smaller
    // one comes first, 18 pt high, with four bytes to a pixel.
    const auto list = qdbus_cast<platform::SniPixmaps>(pixmaps.value<QDBusArgument>());
    ASSERT_EQ(list.size(), 2) << id.toStdString();
    EXPECT_EQ(list[1].width, 2 * list[0].width);
    EXPECT_EQ(list[1].height, 2 * list[0].height);
    EXPECT_EQ(list[0].height, 18);
    EXPECT_EQ(list[0].bytes.size(), list[0].width * list[0].height * 4);
  }
  EXPECT_EQ(QSet<QString>(byId.keyBegin(), byId.keyEnd()), QSet<QString>({"pebra.monitor.cpu", "pebra.monitor.memory"}));
  const auto cpu = byId.value("pebra.monitor.cpu");
  EXPECT_EQ(property(cpu.first, cpu.second, "org.kde.StatusNotifierItem", "Title").toString(), "CPU");
  // The service name carries the process id, so two running programs can't claim the same one.
  EXPECT_TRUE(cpu.first.startsWith(QString("org.kde.StatusNotifierItem-%1-").arg(QCoreApplication::applicationPid())))
      << cpu.first.toStdString();

  auto activate = [&] {
    QDBusMessage call = QDBusMessage::createMethodCall(cpu.first, cpu.second, "org.kde.StatusNotifierItem", "Activate");
    call << 300 << 10;
    // Sent without waiting for the reply: the item answers from this thread's event loop, which
    // the waits below keep running.
    peer.asyncCall(call, 5000);
  };
  activate();
  // hasPanel() is asked before panel(), so the wait doesn't touch a panel before the first
  // activation has come through.
  ASSERT_TRUE(QTest::qWaitFor([&] { return monitor->hasPanel() && monitor->panel().shown() == Reading::cpu; },
                              test::kPatienceMs));
  EXPECT_TRUE(h.stats->panelOpen());
  activate();
  // The second activation goes to the same item, so it must close the popover and not open it
  // anew.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !monitor->panel().shown(); }, test::kPatienceMs));
  EXPECT_FALSE(h.stats->panelOpen());

  // A reading dropped: its item leaves the watcher's list.
  settings.setMenuBarReadings({Reading::memory});
  ASSERT_TRUE(QTest::qWaitFor([&] { return registered().size() == 1; }, test::kPatienceMs));
}

TEST_F(NotifierItemsTest, ItemsRegisterAgainWhenTheWatcherComesBack) {
  ASSERT_TRUE(peer.registerService("org.kde.StatusNotifierHost-test"));
  registerHost();
  tray = std::make_unique<LinuxStatusTray>(bus->address(), false);
  tray->start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return tray->kind() == LinuxStatusTray::Kind::notifierItems; }, test::kPatienceMs));
  settings.setMenuBarReadings({Reading::battery});
  MenuBarMonitor::Environment env;
  env.tray = tray.get();
  monitor = std::make_unique<MenuBarMonitor>(settings, *h.stats, std::move(env));
  ASSERT_TRUE(QTest::qWaitFor([&] { return registered().size() == 1; }, test::kPatienceMs));

  watcher.terminate();
  ASSERT_TRUE(watcher.waitForFinished(5000));
  // The tray must have seen the watcher go before a new one starts, or the test wouldn't show that
  // the items are registered again.
  ASSERT_TRUE(QTest::qWaitFor([&] { return tray->kind() != LinuxStatusTray::Kind::notifierItems; }, test::kPatienceMs));
  watcher.start("status-notifier-watcher", {});
  ASSERT_TRUE(watcher.waitForStarted());
  ASSERT_TRUE(QTest::qWaitFor([&] { return peer.interface()->isServiceRegistered(kWatcher).value(); }, test::kPatienceMs));
  // The new watcher knows nothing of the old one's host. The peer has kept its name all along, so
  // announcing it again is enough.
  registerHost();
  // The monitor is left alone here: the single entry comes back without a change of settings.
  ASSERT_TRUE(QTest::qWaitFor([&] { return registered().size() == 1; }, test::kPatienceMs));
  EXPECT_EQ(monitor->shown(), QList<Reading>{Reading::battery});
}

}  // namespace
