// The notification server and the permissions against real D-Bus services
// (python3-dbusmock templates) on a private bus.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusMessage>
#include <QRegularExpression>
#include <QTest>

#include "core/Permissions.h"
#include "core/UserNotifications.h"
#include "platform/DBusPeers.h"
#include "platform/NotificationServer.h"
#include "platform/X11Session.h"
#include "support/DbusMockServer.h"
#include "support/PrivateDbus.h"
#include "support/TestEnv.h"

using namespace pebra;
using pebra::test::DbusMockServer;
using pebra::test::PrivateDbus;

namespace {

// Runs the event loop while it waits, which lets D-Bus replies and signals be delivered; gives
// false if the condition still fails at the time-out.
template <class Pred>
bool waitFor(Pred pred) {
  return QTest::qWaitFor(pred, pebra::test::kPatienceMs);
}

// The Notify calls the mock logged: replaces_id, summary, body.
struct NotifyCall {
  // 0 asks for a new notification; another number is the id of the one to replace.
  quint32 replaces;
  QString summary;
  QString body;
};
// Reads the mock's whole log afresh on each call, in the order the calls arrived. Lines that are
// not a Notify from "Pebra" are skipped, so indexes count notifications only.
QList<NotifyCall> notifyCalls(const DbusMockServer& mock) {
  // The text groups accept backslash pairs, so an escaped quote inside a summary or body does not
  // end the match. Captured text keeps its escapes.
  static const QRegularExpression re(R"re(^\S+ Notify "Pebra" (\d+) "" "((?:[^"\\]|\\.)*)" "((?:[^"\\]|\\.)*)")re");
  QList<NotifyCall> out;
  for (const QString& line : mock.calls()) {
    const auto m = re.match(line);
    if (m.hasMatch()) out.append({m.captured(1).toUInt(), m.captured(2), m.captured(3)});
  }
  return out;
}

class NotificationsDbus : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!bus.ok()) GTEST_SKIP() << "no dbus-daemon";
  }
  // Started by each test rather than in SetUp, so that a test can first run with no server on the
  // bus. Returns once the mock owns the name, since a call sent earlier would find no one there.
  bool startMock(const QString& params = {}) {
    mock = std::make_unique<DbusMockServer>(bus, "notification_daemon", false, params);
    return mock->waitForName("org.freedesktop.Notifications");
  }
  // Declared before the mock, so it is destroyed after it and the mock never outlives its bus.
  PrivateDbus bus;
  std::unique_ptr<DbusMockServer> mock;
};

}  // namespace

TEST_F(NotificationsDbus, SameIdentifierReplacesEarlierNotification) {
  ASSERT_TRUE(startMock());
  platform::FreedesktopNotificationServer server(bus.connection());
  server.show({"pebra.timer", "Time's up", "Countdown <5 min> & done", true});
  // The id comes only with the server's answer; waiting for it gives the next post with this
  // identifier a number to replace.
  ASSERT_TRUE(waitFor([&] { return server.serverId("pebra.timer").has_value(); }));
  const quint32 first = *server.serverId("pebra.timer");
  server.show({"pebra.timer", "Time's up", "again", true});
  server.show({"todo-ABC", "Task", "due", false});
  // The log can show the third call before its answer is handled, so the wait also covers the new
  // id that is compared at the end.
  ASSERT_TRUE(waitFor([&] { return notifyCalls(*mock).size() == 3 && server.serverId("todo-ABC"); }));

  const auto calls = notifyCalls(*mock);
  EXPECT_EQ(calls[0].replaces, 0u);
  // The server speaks body markup, so outside text is escaped.
  EXPECT_EQ(calls[0].body, "Countdown &lt;5 min&gt; &amp; done");
  EXPECT_EQ(calls[0].summary, "Time's up");
  EXPECT_EQ(calls[1].replaces, first);
  EXPECT_EQ(calls[2].replaces, 0u);
  EXPECT_NE(*server.serverId("todo-ABC"), first);
}

TEST_F(NotificationsDbus, PostsInQuickSuccessionStillReplace) {
  // This mock offers "body" but no body markup, which is why the text below is expected unescaped.
  ASSERT_TRUE(startMock(R"({"capabilities": "body"})"));
  platform::FreedesktopNotificationServer server(bus.connection());
  server.show({"pebra.timer", "T", "first", true});
  ASSERT_TRUE(waitFor([&] { return server.serverId("pebra.timer").has_value(); }));
  // Sent before the server has answered the first of them: the later ones
  // wait, and only the last is sent, replacing the first.
  server.show({"pebra.sys.cpu", "CPU", "a <b>", true});
  server.show({"pebra.sys.cpu", "CPU", "b", true});
  server.show({"pebra.sys.cpu", "CPU", "c", true});
  // Three calls for four posts: "first", then "a <b>", then "c". "b" was still waiting when "c"
  // took its place, so it is never sent.
  ASSERT_TRUE(waitFor([&] { return notifyCalls(*mock).size() >= 3; }));
  QTest::qWait(200);  // no fourth comes
  const auto calls = notifyCalls(*mock);
  ASSERT_EQ(calls.size(), 3);
  EXPECT_EQ(calls[1].body, "a <b>");  // no markup: sent as it stands
  EXPECT_EQ(calls[1].replaces, 0u);
  EXPECT_EQ(calls[2].body, "c");
  // The stored id is read after the replacement, so this also shows that replacing a notification
  // keeps its id.
  EXPECT_EQ(calls[2].replaces, *server.serverId("pebra.sys.cpu"));
  EXPECT_NE(calls[2].replaces, 0u);
}

TEST_F(NotificationsDbus, ClosedNotificationIsForgotten) {
  ASSERT_TRUE(startMock());
  platform::FreedesktopNotificationServer server(bus.connection());
  server.show({"pebra.timer", "T", "b", true});
  ASSERT_TRUE(waitFor([&] { return server.serverId("pebra.timer").has_value(); }));
  // The close goes straight to the bus, past the server object, which can therefore learn of it
  // only from what the bus reports.
  QDBusMessage close = QDBusMessage::createMethodCall("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                                      "org.freedesktop.Notifications", "CloseNotification");
  close << qint32(*server.serverId("pebra.timer"));
  bus.connection().call(close);
  EXPECT_TRUE(waitFor([&] { return !server.serverId("pebra.timer").has_value(); }));
}

TEST_F(NotificationsDbus, PostAsksTheServerAndDropsWithoutOne) {
  {
    // No server: probing fails and the post is dropped.
    platform::Notifications::install(std::make_unique<platform::FreedesktopNotificationServer>(bus.connection()));
    // Starts as true so that the check below passes only if the callback really reported false.
    bool answered = false, answers = true;
    platform::Notifications::get().probe([&](bool a) {
      answered = true;
      answers = a;
    });
    ASSERT_TRUE(waitFor([&] { return answered; }));
    EXPECT_FALSE(answers);
    UserNotificationCenter::post({"pebra.timer", "T", "b", true});
  }
  ASSERT_TRUE(startMock());
  UserNotificationCenter::post({"pebra.timer", "Done", "body", true});
  EXPECT_TRUE(waitFor([&] { return notifyCalls(*mock).size() == 1; }));
  // Time for a late second call to show up, as the wait above ends at the first.
  QTest::qWait(200);
  ASSERT_EQ(notifyCalls(*mock).size(), 1);  // the earlier, refused post never arrives
  EXPECT_EQ(notifyCalls(*mock)[0].summary, "Done");
  // The installed server is shared by the whole process and tied to this test's bus, so it must
  // not be left for later tests.
  platform::Notifications::reset();
}

TEST_F(NotificationsDbus, PermissionsReadTheBuses) {
  // Bluetooth is looked up on this second bus and notifications on the fixture's, so each
  // permission can be answered independently.
  PrivateDbus system(PrivateDbus::Kind::System);
  ASSERT_TRUE(system.ok());
  platform::Notifications::install(std::make_unique<platform::FreedesktopNotificationServer>(bus.connection()));
  platform::Peers::install(std::make_unique<platform::LinuxDBusPeers>(system.connection()));

  Permissions perms;
  QList<Permissions::Kind> grants;
  perms.granted = [&](Permissions::Kind k) { grants.append(k); };
  perms.refresh();
  // Waits for all four states, though only two are checked, so that denied is read as an answer
  // and not before one has come.
  ASSERT_TRUE(waitFor([&] { return perms.states().size() == 4; }));
  EXPECT_EQ(perms.state(Permissions::Kind::notifications), Permissions::State::denied);
  EXPECT_EQ(perms.state(Permissions::Kind::bluetooth), Permissions::State::denied);

  ASSERT_TRUE(startMock());
  // The test adds no adapter to this mock: an owned org.bluez name is enough for the permission to
  // count as granted.
  DbusMockServer bluez(system, "bluez5", true);
  ASSERT_TRUE(bluez.waitForName("org.bluez"));
  // The services came up after the first refresh, so this one turns both states from denied to
  // granted, and each change is reported through the callback.
  perms.refresh();
  // Both are answered by their buses, in either order.
  ASSERT_TRUE(waitFor([&] { return grants.size() == 2; }));
  EXPECT_EQ(perms.state(Permissions::Kind::notifications), Permissions::State::granted);
  EXPECT_EQ(perms.state(Permissions::Kind::bluetooth), Permissions::State::granted);
  EXPECT_TRUE(grants.contains(Permissions::Kind::bluetooth) && grants.contains(Permissions::Kind::notifications));

  platform::Notifications::reset();
  platform::Peers::reset();
}
