// The tasks page's decisions and its detail editor, without the view.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "core/Moments.h"
#include "platform/SleepWake.h"
#include "productivity/TodoPage.h"
#include "support/FakeClock.h"
#include "support/TodoFixture.h"

namespace pebra {
namespace {

using Task = TodoManager::Task;

// Must stand above kMorning, whose initialiser uses it; globals in one file are set up from top to
// bottom.
const QTimeZone kBerlin("Europe/Berlin");
// The 42 seconds are deliberate data: they show whether a moment was kept whole or cut to the
// minute.
const double kMorning = secondsSince2001(QDateTime(QDate(2026, 3, 4), QTime(9, 5, 42), kBerlin));

class TodoPageTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  test::FakeClock clock;
  platform::SleepWake sleep;
  QList<NotificationRequest> posted;
  // Declared last so that it is destroyed before the clock, the sleep watcher and the list it
  // refers to.
  std::unique_ptr<TodoManager> store;

  void SetUp() override {
    store = std::make_unique<TodoManager>(test::todoEnvironment(
        dir.path() + "/todos.json", [this] { return kMorning + clock.now(); }, &clock, &sleep,
        [this](const NotificationRequest& r) { posted.append(r); }));
  }
  // Reads the task back from the store, because trashing happens after the insert and the first
  // copy would still say it is not trashed.
  Task put(const QString& title, bool done = false, bool trashed = false) {
    Task t = test::putTask(*store, title, {}, {}, done);
    if (trashed) store->trashOrDelete(t.id);
    return *store->find(t.id);
  }
  // Looks in the file and not in the store, so a check on it shows that an edit was really saved.
  // Gives an empty object when the file or the task is not there.
  QJsonObject onDisk(const Task& t) {
    QFile f(store->fileURL());
    if (!f.open(QIODevice::ReadOnly)) return {};
    for (const QJsonValue& v : QJsonDocument::fromJson(f.readAll()).array())
      if (v.toObject().value("id").toString() == t.idText()) return v.toObject();
    return {};
  }
  static QStringList rowTitles(const TodoPage& page) {
    QStringList out;
    for (const QVariant& r : page.rows()) out << r.toMap().value("title").toString();
    return out;
  }
};

TEST_F(TodoPageTest, SidebarAndStartFilterFromTheParts) {
  struct Case {
    QStringList parts;
    QString start;
    QStringList filters;
    QString filter;
  };
  // Unknown parts are dropped and the rest keep their order. The start filter holds if it is among
  // them, otherwise the first one is taken: Active is not in Done, All, so Done is chosen. With no
  // filter left the page falls back to Active, even if the start says Done.
  const QList<Case> cases = {
      {{"Done", "x", "All"}, "Active", {"Done", "All"}, "Done"},
      {{"All", "Active", "Done"}, "Trash", {"All", "Active", "Done"}, "All"},
      {{"Active", "Done"}, "Done", {"Active", "Done"}, "Done"},
      {{"x", "list"}, "Done", {}, "Active"},
      {{"All", "Done"}, "nonsense", {"All", "Done"}, "All"},
  };
  for (const Case& c : cases) {
    TodoPage page(store.get(), c.parts, c.start, false);
    EXPECT_EQ(page.filters(), c.filters) << c.parts.join(",").toStdString();
    EXPECT_EQ(page.filter(), c.filter) << c.parts.join(",").toStdString();
  }
}

TEST_F(TodoPageTest, CountsRowsAndEmptyTexts) {
  TodoPage page(store.get(), {"All", "Active", "Done", "Trash"}, "Active", false);
  // The key depends on the filter: Active has a text of its own, while Done uses the general one.
  EXPECT_EQ(page.emptyKey(), "home.tasks.none");
  page.chooseFilter("Done");
  EXPECT_EQ(page.emptyKey(), "task.empty");

  Task overdue = put("overdue");
  // 60 s before 09:05:42 is 09:04:42, which the row shows as 09:04.
  overdue.dueDate = store->now() - 60;
  store->update(overdue);
  Task checked = put("checked", true);
  checked.dueDate = store->now() - 60;
  store->update(checked);
  // Stored with an empty title; the row supplies "New Task".
  put("", false);
  put("binned", true, true);
  page.chooseFilter("All");
  EXPECT_EQ(rowTitles(page), QStringList({"New Task", "checked", "overdue"}));
  QStringList counts;
  for (const QVariant& s : page.sidebar()) counts << s.toMap().value("count").toString();
  // In sidebar order: All has three, Active the overdue and the untitled one, Done the checked
  // one, Trash the binned one. The binned task is done too but is not counted under Done.
  EXPECT_EQ(counts, QStringList({"3", "2", "1", "1"}));

  const QVariantMap overdueRow = page.rows().at(2).toMap();
  EXPECT_TRUE(overdueRow.value("overdue").toBool());
  EXPECT_EQ(overdueRow.value("dueText").toString(), "Due 4 Mar, 09:04");
  const QVariantMap checkedRow = page.rows().at(1).toMap();
  EXPECT_FALSE(checkedRow.value("overdue").toBool());  // done: white, struck through
  EXPECT_TRUE(checkedRow.value("done").toBool());

  // The row's trash icon: under All to the trash, under Trash for good.
  page.trashOrDelete(overdue.idText());
  // The task moved to the trash joins the binned one there.
  EXPECT_EQ(page.sidebar().at(3).toMap().value("count").toString(), "2");
  page.chooseFilter("Trash");
  page.trashOrDelete(overdue.idText());
  EXPECT_EQ(rowTitles(page), QStringList{"binned"});
  EXPECT_FALSE(store->find(overdue.id));
}

TEST_F(TodoPageTest, ByDueOrdersRowsButNotCounts) {
  Task late = put("late");
  late.dueDate = kMorning + 7200;
  store->update(late);
  put("undated");
  Task early = put("early");
  early.dueDate = kMorning + 60;
  store->update(early);
  TodoPage page(store.get(), {"All", "Active"}, "All", true);
  // The stored order is early, undated, late, so the sort has to move the undated task to the end.
  EXPECT_EQ(rowTitles(page), QStringList({"early", "late", "undated"}));
  EXPECT_EQ(page.sidebar().at(0).toMap().value("count").toString(), "3");
}

TEST_F(TodoPageTest, AddingWhileDoneShowsOpensTheNewTaskFirstInEditMode) {
  put("old");
  TodoPage page(store.get(), {"All", "Active", "Done"}, "Done", false);
  ASSERT_EQ(page.filter(), "Done");
  page.addTask();
  // A new task is not done and would be invisible under Done, so the page moves to a filter that
  // lists it.
  EXPECT_EQ(page.filter(), "Active");
  ASSERT_EQ(store->tasks().size(), 2);
  EXPECT_EQ(store->tasks().first().title, "");
  EXPECT_EQ(page.selectedID(), store->tasks().first().idText());
  EXPECT_TRUE(page.showsDetail());
  // An untitled task opens ready for typing; a titled one opens for reading, as the last checks
  // show.
  EXPECT_TRUE(page.editor()->editing());
  EXPECT_EQ(onDisk(store->tasks().first()).value("title").toString(), "");

  // A titled task opens in view mode; "New task" for an untitled one.
  page.back();
  page.select(store->tasks().at(1).idText());
  EXPECT_FALSE(page.editor()->editing());
  EXPECT_EQ(page.editor()->shownTitle(), "old");
}

TEST_F(TodoPageTest, EditorWritesEditsAsTypedAndDatesAsOpened) {
  Task t = put("x");
  TodoPage page(store.get(), {"All"}, "All", false);
  page.select(t.idText());
  TodoEditor& e = *page.editor();
  // A titled task opens in view mode, so the editor has to be switched before it takes edits.
  e.toggleEditing();
  e.editTitle("  spaced  ");
  // Every edit is saved at once and as typed, with the outer spaces kept.
  EXPECT_EQ(onDisk(t).value("title").toString(), "  spaced  ");
  e.editNotes("line one\nline two");
  EXPECT_EQ(onDisk(t).value("notes").toString(), "line one\nline two");

  const double opened = kMorning;  // with its seconds (09:05:42)
  // Moves the time to 09:06:12, so a date taken at the flip would differ from one taken when the
  // task was opened.
  clock.advance(30);
  e.flipDue();
  EXPECT_EQ(onDisk(t).value("dueDate").toDouble(), opened);
  e.flipReminder();
  EXPECT_EQ(onDisk(t).value("reminder").toDouble(), opened);  // already past: nothing posted
  EXPECT_FALSE(store->reminders().isPending(TodoManager::requestIdentifier(t)));
  clock.advance(3600);
  EXPECT_TRUE(posted.isEmpty());

  // Off stores none at once; on again brings the kept moment back.
  e.dueCalendar()->adjustHour(1);
  EXPECT_EQ(onDisk(t).value("dueDate").toDouble(), opened + 3600);
  // Switching off removes the date from the file while the editor remembers the shifted moment,
  // 10:05:42, for the next switch on.
  e.flipDue();
  EXPECT_FALSE(onDisk(t).contains("dueDate"));
  e.flipDue();
  EXPECT_EQ(onDisk(t).value("dueDate").toDouble(), opened + 3600);
  // "Today" keeps the hour and minute, seconds 0.
  e.dueCalendar()->chip(0);
  EXPECT_EQ(dateTimeOf2001Seconds(onDisk(t).value("dueDate").toDouble()).toTimeZone(kBerlin),
            QDateTime(QDate(2026, 3, 4), QTime(10, 5, 0), kBerlin));
  // A reminder moved ahead is scheduled.
  e.remCalendar()->adjustHour(3);
  EXPECT_TRUE(store->reminders().isPending(TodoManager::requestIdentifier(t)));
}

TEST_F(TodoPageTest, OpeningAnotherTaskNeverWritesTheFirstOnesValuesIntoIt) {
  Task a = put("A");
  Task b = put("B");
  b.notes = "b notes";
  b.dueDate = kMorning + 86400;
  store->update(b);
  TodoPage page(store.get(), {"All"}, "All", false);
  page.select(a.idText());
  page.editor()->toggleEditing();
  page.editor()->editNotes("a notes");
  page.editor()->flipDue();
  page.editor()->flipReminder();
  // Taken after all edits to A and before B is opened, so any difference later comes from opening
  // B.
  const QJsonObject bBefore = onDisk(b);
  page.back();
  page.select(b.idText());
  // Compares the whole object: loading B's values into the editor must not count as edits and
  // trigger a save.
  EXPECT_EQ(onDisk(b), bBefore);
  EXPECT_EQ(page.editor()->eNotes(), "b notes");
  EXPECT_TRUE(page.editor()->eHasDue());
  // A's reminder was switched on and B has none, so a true here would be state left over from A.
  EXPECT_FALSE(page.editor()->eHasRem());
  EXPECT_EQ(onDisk(a).value("notes").toString(), "a notes");
}

TEST_F(TodoPageTest, DoneAndCreatedReadLiveWhileOpen) {
  Task t = Task::make(secondsSince2001(QDateTime(QDate(2026, 3, 4), QTime(9, 5), kBerlin)));
  t.title = "live";
  // Replaces the whole list, which lets the test choose the creation time itself.
  store->setTasks({t});
  TodoPage page(store.get(), {"All"}, "All", false);
  page.select(t.idText());
  EXPECT_EQ(page.editor()->createdText(), "Created 4 Mar, 09:05");
  EXPECT_FALSE(page.editor()->done());
  store->toggleDone(t.id);  // elsewhere, e.g. the home widget
  EXPECT_TRUE(page.editor()->done());
  page.editor()->toggleEditing();
  page.editor()->editTitle("live!");
  // The editor was opened while the task was still open. A save from a copy made then would set
  // done back to false.
  EXPECT_TRUE(onDisk(t).value("done").toBool());  // the save keeps the flag set elsewhere
  page.editor()->toggleDone();
  EXPECT_FALSE(store->find(t.id)->done);

  // The trash icon: to the trash, then back to the list; from the trash it deletes.
  page.trashSelected();
  EXPECT_FALSE(page.showsDetail());
  EXPECT_TRUE(store->find(t.id)->trashed);
  // Selection goes by id, so a trashed task can be opened although the All filter does not list
  // it.
  page.select(t.idText());
  page.trashSelected();
  EXPECT_FALSE(store->find(t.id));
}

}  // namespace
}  // namespace pebra
