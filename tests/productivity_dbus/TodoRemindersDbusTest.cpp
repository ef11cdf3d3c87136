// Task reminders reaching a real notification server (python3-dbusmock's
// notification_daemon) on a private bus, on an injected clock in Berlin time.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "core/Moments.h"
#include "platform/NotificationServer.h"
#include "platform/SleepWake.h"
#include "productivity/TodoManager.h"
#include "support/DbusMockServer.h"
#include "support/FakeClock.h"
#include "support/PrivateDbus.h"
#include "support/TestEnv.h"
#include "support/TodoFixture.h"

namespace pebra {
namespace {

using Task = TodoManager::Task;

const QTimeZone kBerlin("Europe/Berlin");
// 2026-03-04 09:00:00 Berlin.
const double kMorning = secondsSince2001(QDateTime(QDate(2026, 3, 4), QTime(9, 0), kBerlin));

class TodoRemindersDbus : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!bus.ok()) GTEST_SKIP() << "no dbus-daemon";
    mock = std::make_unique<test::DbusMockServer>(bus, "notification_daemon");
    ASSERT_TRUE(mock->waitForName("org.freedesktop.Notifications"));
    auto owned = std::make_unique<platform::FreedesktopNotificationServer>(bus.connection());
    // Taken before the move, because owned is null once install() has it.
    server = owned.get();
    platform::Notifications::install(std::move(owned));
  }
  // The manager goes first, while the notification server is still installed.
  void TearDown() override {
    store.reset();
    platform::Notifications::reset();
  }
  // After store.reset() this can be called again on the same file, with the clock where it stood,
  // which plays a relaunch. Without that reset the new manager would be built while the old one is
  // still alive.
  void open() {
    store = std::make_unique<TodoManager>(
        test::todoEnvironment(dir.path() + "/todos.json", [this] { return kMorning + clock.now(); }, &clock, &sleep));
  }
  Task add(const QString& title, std::optional<double> due, std::optional<double> reminder) {
    return test::putTask(*store, title, due, reminder);
  }
  // The summaries and bodies the server was asked to show, in order.
  QStringList shown() const {
    // The two captures step over backslash escapes, so a quote inside a title does not end the
    // match.
    static const QRegularExpression re(R"re(^\S+ Notify "Pebra" \d+ "" "((?:[^"\\]|\\.)*)" "((?:[^"\\]|\\.)*)")re");
    QStringList out;
    for (const QString& line : mock->calls()) {
      const auto m = re.match(line);
      if (m.hasMatch()) out << m.captured(1) + " / " + m.captured(2);
    }
    return out;
  }
  // The server's answer to the Notify call, which names the identifier.
  bool answered(const Task& t) {
    return QTest::qWaitFor([&] { return server->serverId("todo-" + t.idText()).has_value(); }, test::kPatienceMs);
  }
  // Accepts more than count, so the exact comparison of shown() that follows is what catches an
  // extra notification.
  bool waitShown(int count) {
    return QTest::qWaitFor([&] { return shown().size() >= count; }, test::kPatienceMs);
  }

  test::PrivateDbus bus;
  std::unique_ptr<test::DbusMockServer> mock;
  platform::FreedesktopNotificationServer* server = nullptr;
  QTemporaryDir dir;
  test::FakeClock clock;
  platform::SleepWake sleep;
  std::unique_ptr<TodoManager> store;
};

TEST_F(TodoRemindersDbus, ArriveAtTheirMinuteOnlyWhileOpenAndAhead) {
  open();
  const double due = kMorning + 5 * 60;
  Task rent = add("Pay rent", due, kMorning + 125);  // 09:02:05: shown at 09:02:00
  Task untitled = add("", {}, kMorning + 600);
  add("past", {}, kMorning - 60);
  Task done = add("done", {}, kMorning + 300);
  store->toggleDone(done.id);
  Task trashed = add("trashed", {}, kMorning + 300);
  store->trashOrDelete(trashed.id);
  Task unchecked = add("unchecked", {}, kMorning + 400);
  // Done and then open again, so its reminder still has to come.
  store->toggleDone(unchecked.id);
  store->toggleDone(unchecked.id);

  clock.advance(119);
  // Nothing before the reminder's minute: the first to arrive is the rent's.
  clock.advance(1);
  ASSERT_TRUE(waitShown(1));
  EXPECT_EQ(shown(), QStringList{"Pay rent / Due Mar 4, 09:05"});
  EXPECT_TRUE(answered(rent));

  // Now 720 s past 09:00, beyond the reminders set at 300, 400 and 600 s.
  clock.advance(600);
  ASSERT_TRUE(waitShown(3));
  EXPECT_EQ(shown(), QStringList({"Pay rent / Due Mar 4, 09:05", "unchecked / Reminder", "New Task / Reminder"}));
  EXPECT_TRUE(answered(untitled));
  // Checked only after later reminders have arrived, so the absence does not come from looking too
  // early.
  EXPECT_FALSE(server->serverId("todo-" + done.idText()));
  EXPECT_FALSE(server->serverId("todo-" + trashed.idText()));
}

TEST_F(TodoRemindersDbus, ARelaunchSchedulesAgainAndTheCurrentMinuteFiresAtOnce) {
  open();
  Task later = add("later", {}, kMorning + 3 * 3600);
  store.reset();  // quit
  open();
  clock.advance(3 * 3600);
  ASSERT_TRUE(waitShown(1));
  EXPECT_EQ(shown(), QStringList{"later / Reminder"});
  EXPECT_TRUE(answered(later));

  // 20 s into 12:00, a reminder due at 12:00:50.
  clock.advance(20);
  // The clock reads 12:00:20, so the reminder's minute, 12:00:00, has already begun and it shows
  // with no further advance.
  add("now", {}, store->now() + 30);
  ASSERT_TRUE(waitShown(2));
  EXPECT_EQ(shown().last(), "now / Reminder");
}

}  // namespace
}  // namespace pebra
