// The task store: the file's strict form, the filters and due order, the
// operations, and the reminders it keeps pending.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "core/Moments.h"
#include "platform/SleepWake.h"
#include "productivity/TodoManager.h"
#include "support/FakeClock.h"
#include "support/TodoFixture.h"

namespace pebra {
namespace {

using Task = TodoManager::Task;
using Filter = TodoManager::Filter;

// 2026-03-04 09:00:00 Berlin (08:00 UTC).
const double kMorning = secondsSince2001(QDateTime(QDate(2026, 3, 4), QTime(8, 0), QTimeZone::utc()));

// Runs a store on a temporary file with a hand-moved clock. Reminders that fire land in posted, so
// a test can check both what is pending and what was delivered.
class TodoStore : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString file = dir.path() + "/Pebra/todos.json";
  test::FakeClock clock;
  platform::SleepWake sleep;
  QList<NotificationRequest> posted;
  // Declared last and so destroyed first, while the clock, the sleep watcher and the list its
  // callbacks use still exist.
  std::unique_ptr<TodoManager> store;

  // Wall time and timers share one source: advancing the clock moves the time the store reads and
  // also makes due reminders fire.
  double now() const { return kMorning + clock.now(); }

  void write(const QByteArray& bytes) {
    QDir().mkpath(dir.path() + "/Pebra");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // A file that cannot be opened reads as empty bytes, the same as an empty file.
  QByteArray onDisk() const {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // May be called again to load the file afresh. The new store is built before the assignment
  // destroys the old one, so a test that must not have both alive resets the store first.
  void open() {
    TodoManager::Environment env = test::todoEnvironment(
        file, [this] { return now(); }, &clock, &sleep, [this](const NotificationRequest& r) { posted.append(r); });
    // This stamp names the files set aside, and it does not follow the fake clock. Two faults in
    // one test therefore ask for the same name.
    env.utc = [] { return QDateTime(QDate(2026, 3, 4), QTime(8, 0, 5), QTimeZone::utc()); };
    store = std::make_unique<TodoManager>(env);
  }
  Task add(const QString& title, std::optional<double> due = {}, std::optional<double> reminder = {}) {
    return test::putTask(*store, title, due, reminder);
  }
  QStringList titles(const QList<Task>& tasks) {
    QStringList out;
    for (const Task& t : tasks) out << t.title;
    return out;
  }
  QString pendingOf(const Task& t) { return TodoManager::requestIdentifier(t); }
};

const char* kId = "0A1B2C3D-0000-4000-8000-00000000000A";

// Builds an array of one task with the six required fields, less the one named in drop. The id is
// written in lower case to show that reading accepts it. Extra is raw JSON text, so it can hold
// values of the wrong type.
QByteArray object(const QString& extra, const QString& drop = {}) {
  QJsonObject o{{"id", QString(kId).toLower()}, {"title", "Buy"}, {"notes", ""}, {"done", false},
                {"createdAt", 100.5}, {"trashed", false}};
  if (!drop.isEmpty()) o.remove(drop);
  QByteArray bytes = QJsonDocument(o).toJson(QJsonDocument::Compact);
  // Goes in just before the closing brace: with "dueDate":"soon" the bytes end in
  // ,"dueDate":"soon"}].
  if (!extra.isEmpty()) bytes.insert(bytes.size() - 1, "," + extra.toUtf8());
  return "[" + bytes + "]";
}

TEST_F(TodoStore, DatesAbsentOrNullLoadAsNone) {
  for (const QString extra : {QString(), QString(R"("dueDate":null,"reminder":null)")}) {
    write(object(extra));
    open();
    ASSERT_EQ(store->tasks().size(), 1) << extra.toStdString();
    const Task& t = store->tasks().first();
    EXPECT_EQ(t.idText(), kId);  // lower case read, upper case kept
    EXPECT_FALSE(t.dueDate);
    EXPECT_FALSE(t.reminder);
    EXPECT_EQ(t.createdAt, 100.5);
  }
}

TEST_F(TodoStore, AnyFaultInOneObjectSpoilsTheFileWhichIsKeptAside) {
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  // The values are checked strictly: 0 does not pass for false, and an id in braces is refused
  // although QUuid itself can parse that form.
  const QList<Case> cases = {
      {"no trashed", object({}, "trashed")},  {"no createdAt", object({}, "createdAt")},
      {"no notes", object({}, "notes")},      {"no title", object({}, "title")},
      {"no done", object({}, "done")},        {"no id", object({}, "id")},
      {"due as text", object(R"("dueDate":"soon")")},
      {"done as number", R"([{"id":"0A1B2C3D-0000-4000-8000-00000000000A","title":"","notes":"","done":0,"createdAt":1,"trashed":false}])"},
      {"braced id", R"([{"id":"{0A1B2C3D-0000-4000-8000-00000000000A}","title":"","notes":"","done":false,"createdAt":1,"trashed":false}])"},
      {"not an array", R"({"id":1})"},        {"not JSON", "[{"},
  };
  for (const Case& c : cases) {
    // Clears the file set aside by the previous case. Otherwise this one would get a numbered name
    // and the check below would read the earlier bytes.
    QDir(dir.path() + "/Pebra").removeRecursively();
    write(c.bytes);
    open();
    EXPECT_TRUE(store->tasks().isEmpty()) << c.what;
    EXPECT_EQ(onDisk(), c.bytes) << c.what << ": kept until the first save";
    // The first save is what moves the unreadable file aside; loading alone leaves it where it
    // was.
    add("new");
    QFile aside(file + ".bad-20260304T080005");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly)) << c.what;
    EXPECT_EQ(aside.readAll(), c.bytes) << c.what;
    EXPECT_EQ(TodoManager::decode(onDisk())->size(), 1) << c.what;
  }
}

TEST_F(TodoStore, SetAsideNeverOverwritesAnEarlierOne) {
  write("junk 1");
  open();
  add("a");
  // Spoils the file again after the save of "a" had made it valid, so the second store has a fault
  // of its own to set aside.
  write("junk 2");
  open();
  add("b");
  // The stamp is the same both times, so the second name gets -2.
  QFile first(file + ".bad-20260304T080005"), second(file + ".bad-20260304T080005-2");
  ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
  EXPECT_EQ(first.readAll(), "junk 1");
  EXPECT_EQ(second.readAll(), "junk 2");
}

TEST_F(TodoStore, WritesCompactWithAbsentDatesLeftOutAndReadsMomentsBack) {
  open();
  Task dated = add("dated", 795'000'000.123456, 795'000'100.5);
  Task plain = add("plain \"quoted\" ü");
  const QByteArray bytes = onDisk();
  EXPECT_FALSE(bytes.contains('\n'));
  const QJsonArray arr = QJsonDocument::fromJson(bytes).array();
  ASSERT_EQ(arr.size(), 2);
  const QJsonObject first = arr[0].toObject();
  // New tasks go to the front, so the one added last is the first in the file.
  EXPECT_EQ(first.value("title").toString(), plain.title);
  EXPECT_FALSE(first.contains("dueDate"));
  EXPECT_FALSE(first.contains("reminder"));
  // The six are id, title, notes, done, createdAt and trashed; the dates are left out, not written
  // as null.
  EXPECT_EQ(first.keys().size(), 6);
  EXPECT_EQ(first.value("id").toString(), plain.idText());

  const auto back = TodoManager::decode(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, store->tasks());  // every field, dates to the last digit
  // Compared exactly: the number's text form must bring back the same double, fraction included.
  EXPECT_EQ(*back->at(1).dueDate, 795'000'000.123456);
  open();
  EXPECT_EQ(store->tasks(), *back);
}

TEST_F(TodoStore, FiltersCountAndDueOrder) {
  open();
  const double at9 = kMorning, at10 = kMorning + 3600;
  // Stored order (newest first after the inserts): 10:00, none, 09:00, none, 10:00.
  add("e 10:00", at10);
  add("d none");
  add("c 09:00", at9);
  add("b none");
  add("a 10:00", at10);
  // Dated tasks come first by time, then the undated ones. Equal times keep their stored order, so
  // "a 10:00" stays ahead of "e 10:00", and "b none" ahead of "d none".
  EXPECT_EQ(titles(store->list(Filter::all, true)),
            QStringList({"c 09:00", "a 10:00", "e 10:00", "b none", "d none"}));
  // Without due order the list is the stored order, and nothing is in the trash yet, so it equals
  // the whole store.
  EXPECT_EQ(titles(store->list(Filter::all, false)), titles(store->tasks()));

  Task open = add("open");
  Task done = add("done");
  Task trashedDone = add("trashed done");
  store->toggleDone(done.id);
  store->toggleDone(trashedDone.id);
  store->trashOrDelete(trashedDone.id);
  const auto has = [&](Filter f, const QString& title) { return titles(store->list(f)).contains(title); };
  EXPECT_TRUE(has(Filter::all, "open") && has(Filter::active, "open"));
  EXPECT_FALSE(has(Filter::done, "open") || has(Filter::trash, "open"));
  EXPECT_TRUE(has(Filter::all, "done") && has(Filter::done, "done"));
  EXPECT_FALSE(has(Filter::active, "done") || has(Filter::trash, "done"));
  // The trash takes precedence over the done flag: a task that is both shows under the trash
  // filter and under none of the others.
  EXPECT_TRUE(has(Filter::trash, "trashed done"));
  EXPECT_FALSE(has(Filter::all, "trashed done") || has(Filter::done, "trashed done") ||
               has(Filter::active, "trashed done"));
}

TEST_F(TodoStore, TrashThenDeleteFromFileAndScheduler) {
  open();
  Task t = add("call", {}, now() + 600);
  ASSERT_TRUE(store->reminders().isPending(pendingOf(t)));
  // The first call marks the task as trashed and keeps it; a second call on a trashed task removes
  // it. Either way the reminder must no longer be pending.
  store->trashOrDelete(t.id);
  ASSERT_EQ(store->tasks().size(), 1);
  EXPECT_TRUE(store->tasks().first().trashed);
  EXPECT_FALSE(store->reminders().isPending(pendingOf(t)));
  EXPECT_TRUE(TodoManager::decode(onDisk())->first().trashed);

  // Brought back from the trash by an edit, then deleted while pending.
  Task back = store->tasks().first();
  back.trashed = false;
  store->update(back);
  ASSERT_TRUE(store->reminders().isPending(pendingOf(t)));
  store->trashOrDelete(t.id);
  store->trashOrDelete(t.id);
  EXPECT_TRUE(store->tasks().isEmpty());
  EXPECT_EQ(onDisk(), "[]");
  EXPECT_FALSE(store->reminders().isPending(pendingOf(t)));
  // Runs well past the 600 s of the reminder, to show that no timer outlived the task.
  clock.advance(3600);
  EXPECT_TRUE(posted.isEmpty());
}

TEST_F(TodoStore, UnknownIdLeavesTheFileUntouched) {
  open();
  add("one");
  QFile::remove(file);  // a write would bring it back
  // Has a fresh id that the store has never seen.
  Task ghost = Task::make(now());
  store->toggleDone(ghost.id);
  store->update(ghost);
  store->trashOrDelete(ghost.id);
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_EQ(store->tasks().size(), 1);
}

TEST_F(TodoStore, OperationsActOnTheFirstOfEqualIds) {
  Task a = Task::make(1);
  a.title = "first";
  Task b = a;
  b.title = "second";
  // Equal ids are not a fault when reading; both tasks load and keep their order.
  write(TodoManager::encode({a, b}));
  open();
  store->toggleDone(a.id);
  EXPECT_TRUE(store->tasks()[0].done);
  EXPECT_FALSE(store->tasks()[1].done);
}

TEST_F(TodoStore, ReminderTextsAndMinute) {
  open();
  const double due = secondsSince2001(QDateTime(QDate(2026, 3, 4), QTime(9, 5), QTimeZone("Europe/Berlin")));
  // The reminder fires at the start of its minute: 09:02:05.5 becomes 09:02:00, which is 120 s
  // from now and not 125.5.
  Task titled = add("Pay rent", due, now() + 125.5);   // 09:02:05.5
  Task untitled = add("", {}, now() + 3 * 3600);
  EXPECT_EQ(*store->reminders().momentOf(pendingOf(titled)), now() + 120);  // the minute's start
  // 119.9 s is just short of the minute and the next 0.2 s cross it, which pins the moment from
  // both sides.
  clock.advance(119.9);
  EXPECT_TRUE(posted.isEmpty());
  clock.advance(0.2);
  ASSERT_EQ(posted.size(), 1);
  EXPECT_EQ(posted[0].identifier, "todo-" + titled.idText());
  EXPECT_EQ(posted[0].title, "Pay rent");
  EXPECT_EQ(posted[0].body, "Due Mar 4, 09:05");
  EXPECT_TRUE(posted[0].sound);
  clock.advance(3 * 3600);
  ASSERT_EQ(posted.size(), 2);
  // An empty title is replaced by a default, and without a due date the body falls back to a plain
  // word.
  EXPECT_EQ(posted[1].title, "New Task");
  EXPECT_EQ(posted[1].body, "Reminder");
}

TEST_F(TodoStore, NoReminderWhenPastDoneOrTrashedAndTheEarlierOneWithdrawn) {
  open();
  struct Case {
    const char* what;
    std::function<void(Task&)> change;
  };
  // Each change is made to a task whose reminder is already pending, so update() has to withdraw
  // it and not merely skip scheduling. A reminder equal to the present moment counts as past.
  const QList<Case> cases = {
      {"past", [&](Task& t) { t.reminder = now() - 1; }},
      {"now", [&](Task& t) { t.reminder = now(); }},
      {"done", [](Task& t) { t.done = true; }},
      {"trashed", [](Task& t) { t.trashed = true; }},
      {"none", [](Task& t) { t.reminder.reset(); }},
  };
  for (const Case& c : cases) {
    Task t = add(c.what, {}, now() + 600);
    ASSERT_TRUE(store->reminders().isPending(pendingOf(t))) << c.what;
    c.change(t);
    store->update(t);
    EXPECT_FALSE(store->reminders().isPending(pendingOf(t))) << c.what;
  }
  clock.advance(3600);
  EXPECT_TRUE(posted.isEmpty());
}

TEST_F(TodoStore, CheckingOffWithdrawsAndUncheckingSchedulesAgain) {
  open();
  Task t = add("walk", {}, now() + 600);
  store->toggleDone(t.id);
  EXPECT_FALSE(store->reminders().isPending(pendingOf(t)));
  store->toggleDone(t.id);
  EXPECT_TRUE(store->reminders().isPending(pendingOf(t)));
  clock.advance(600);
  ASSERT_EQ(posted.size(), 1);
  // The identifier depends on the task and not on the scheduling, so the same one serves before
  // and after the toggles.
  EXPECT_EQ(posted[0].identifier, pendingOf(t));
}

TEST_F(TodoStore, InsideItsMinuteAReminderPostsAtOnce) {
  open();
  clock.advance(20);  // 09:00:20
  add("soon", {}, now() + 30);
  // The minute's start, 09:00:00, has passed but the reminder itself, 09:00:50, has not. It is
  // posted during add(), with no further advance of the clock.
  ASSERT_EQ(posted.size(), 1);
  EXPECT_EQ(posted[0].title, "soon");
}

TEST_F(TodoStore, AReopenedStoreSchedulesAgain) {
  open();
  Task t = add("later", {}, now() + 7200);
  Task past = add("gone", {}, now() + 60);
  clock.advance(61);
  ASSERT_EQ(posted.size(), 1);
  // Ends the first store before the second is built, so that the two never hold the same reminder
  // at once.
  store.reset();
  open();
  EXPECT_TRUE(store->reminders().isPending(pendingOf(t)));
  EXPECT_FALSE(store->reminders().isPending(pendingOf(past)));
  clock.advance(7200);
  // Two in all: "later" fires from the reopened store, and "gone" is not posted a second time.
  ASSERT_EQ(posted.size(), 2);
  EXPECT_EQ(posted[1].title, "later");
}

}  // namespace
}  // namespace pebra
