/*
 * Checks the home page's events, tasks and notes widgets, both through their models and through
 * loaded views that are clicked and read by item name. Data runs from a fake calendar store or
 * temporary files through real managers into the models and on to the rows. For events the time
 * stands at 10:00 on 4 March 2025 in Berlin, so "today" and "tomorrow" never shift. Rows can
 * appear later than the change behind them, so tests wait for a count or a text before they use a
 * row. The URL opener is global, so tests that install a fake reset it.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <memory>

#include "CalendarSupport.h"
#include "HomeView.h"
#include "home/EventsWidgetModel.h"
#include "home/ListWidgetModels.h"
#include "platform/SleepWake.h"
#include "platform/UrlOpener.h"
#include "support/FakeCalendarStore.h"
#include "support/FakeClock.h"
#include "support/FakeUrlOpener.h"
#include "support/TodoFixture.h"

namespace pebra {
namespace {

using platform::CalendarEvent;
using platform::CalendarStore;

// Berlin is one hour ahead of UTC on the March days used here, so the two disagree about the date
// around midnight: 00:30 on the 5th is 23:30 on the 4th in UTC, which must still be labelled as
// tomorrow.
const QTimeZone kBerlin("Europe/Berlin");

QDateTime at(int d, int h, int m = 0) { return QDateTime(QDate(2025, 3, d), QTime(h, m), kBerlin); }

AgendaItem item(const QDateTime& start, bool allDay = false) {
  AgendaItem i;
  i.id = AgendaItem::idFor("u", start);
  i.title = "Stand-up";
  i.start = start;
  // All-day items get the same half hour, since these items are used only for their time labels.
  i.end = start.addSecs(1800);
  i.allDay = allDay;
  return i;
}

TEST(EventsWidgetTest, TimeLabels) {
  const QDateTime now = at(4, 10);
  struct Case {
    AgendaItem item;
    AppLang lang;
    QString label;
  } cases[] = {
      {item(at(5, 0), true), AppLang::English, "Tomorrow, All day"},
      {item(at(4, 0), true), AppLang::English, "All day"},
      {item(at(4, 14, 5)), AppLang::English, "2:05 PM"},
      {item(at(4, 9)), AppLang::English, "9:00 AM"},  // already begun: its start time
      {item(at(5, 14, 5)), AppLang::Vietnamese, "Ngày mai, 14:05"},
      {item(at(5, 14, 5)), AppLang::Chinese, "明天, 14:05"},
      {item(at(5, 0, 0)), AppLang::English, "Tomorrow, 12:00 AM"},
      {item(at(4, 23, 59)), AppLang::Vietnamese, "23:59"},
      {item(at(6, 8)), AppLang::English, "8:00 AM"},  // the day after: no prefix
  };
  // The all-day flag decides the wording, not the hour: midnight on the 5th reads "Tomorrow, All
  // day" with the flag and "Tomorrow, 12:00 AM" without it. Vietnamese and Chinese use the 24-hour
  // form, so 14:05 stays 14:05.
  for (const Case& c : cases)
    EXPECT_EQ(EventsWidgetModel::time(c.item, now, kBerlin, c.lang), c.label) << c.item.start.toString().toStdString();
  // Tomorrow is counted in the zone, not in the moment's own offset.
  EXPECT_EQ(EventsWidgetModel::time(item(at(5, 0, 30).toUTC()), now, kBerlin, AppLang::English), "Tomorrow, 12:30 AM");
}

TEST(EventsWidgetTest, OnlyWebAddressesJoin) {
  struct Case {
    const char* link;
    bool opens;
  } cases[] = {
      {"https://meet.example.com/abc-def", true},
      {"http://meet.example.com/abc", true},
      {"HTTPS://Meet.Example.com/abc", true},
      {"file:///usr/bin/xterm", false},
      {"javascript:alert(1)", false},
      {"zoommtg://example.com/join?confno=1", false},
      {"mailto:someone@example.com", false},
      {"https:///no-host", false},
      {"meet.example.com/abc", false},
      {"", false},
  };
  auto opener = std::make_unique<test::FakeUrlOpener>();
  // Ownership moves to the global opener on the next line, so this pointer is kept for reading the
  // record and is not used after the reset.
  test::FakeUrlOpener* opened = opener.get();
  platform::Urls::install(std::move(opener));
  EventsWidgetModel model;
  for (const Case& c : cases) {
    EXPECT_EQ(EventsWidgetModel::webAddress(QUrl(c.link)).has_value(), c.opens) << c.link;
    // Counting before each join shows that an accepted link opens exactly once and a refused one
    // not at all, so join has to agree with webAddress.
    const qsizetype before = opened->opened.size();
    model.join(c.link);
    EXPECT_EQ(opened->opened.size(), before + (c.opens ? 1 : 0)) << c.link;
  }
  platform::Urls::reset();
}

// Builds an event whose title contains its uid, which lets tests tell rows apart by text. An
// all-day event ends at the start of the next day, others after 30 minutes.
CalendarEvent event(const QString& uid, const QDateTime& start, const QString& notes = {}, bool allDay = false) {
  CalendarEvent e;
  e.uid = uid;
  e.title = "Event " + uid;
  e.start = start;
  e.end = allDay ? start.addDays(1) : start.addSecs(1800);
  e.allDay = allDay;
  e.notes = notes;
  e.color = QColor(0x30, 0x90, 0xF0);
  return e;
}

// The agenda widget over a real manager on a fake store at 10:00 in Berlin.
struct EventsView : HomeView {
  test::FakeClock clock;
  // Points into the fake that the manager owns, so tests can change its events and count its
  // requests; it is null until make has run.
  test::FakeCalendarStore* store = nullptr;
  std::unique_ptr<CalendarManager> calendar;
  test::FakeUrlOpener* opener = nullptr;

  // Builds the whole chain from store to view. The fake opener is installed before the view loads,
  // so no click can reach the real desktop.
  void make(CalendarStore::Status status, QList<CalendarEvent> events = {}) {
    auto s = std::make_unique<test::FakeCalendarStore>();
    store = s.get();
    store->current = status;
    store->all = std::move(events);
    CalendarManager::Environment env;
    env.store = std::move(s);
    env.queue = &clock;
    env.now = [] { return at(4, 10); };
    env.zone = kBerlin;
    env.defaults = &defaults;
    calendar = std::make_unique<CalendarManager>(std::move(env));
    auto o = std::make_unique<test::FakeUrlOpener>();
    opener = o.get();
    platform::Urls::install(std::move(o));
    load("EventsWidget", {{"calendar", QVariant::fromValue(calendar.get())}}, QSize(264, 110));
    auto* model = qobject_cast<EventsWidgetModel*>(view->property("model").value<QObject*>());
    ASSERT_TRUE(model);
    // The view creates its own model, so the model's time and zone can be set only after loading.
    // They must match the manager's, or rows and labels could be worked out for different days;
    // the reload then brings in events under the fixed time.
    model->now = [] { return at(4, 10); };
    model->zone = kBerlin;
    calendar->reload();
  }
  void TearDown() override {
    HomeView::TearDown();
    // The view belongs to the base class and would otherwise be destroyed after this fixture's
    // calendar, to which it is bound.
    view.reset();
    platform::Urls::reset();
  }
  UserDefaults defaults{test::tempRoot() + "/events-defaults.json"};
};

TEST_F(EventsView, AccessPromptsFollowTheAnswer) {
  // While the question is open only the Allow button shows; after a refusal only the one for
  // settings does.
  make(CalendarStore::Status::notDetermined);
  EXPECT_EQ(text("eventsNote"), "See today's events here");
  EXPECT_TRUE(visible("eventsAllow"));
  EXPECT_FALSE(visible("eventsSettings"));
  EXPECT_TRUE(shot("events-ask.png"));
  click("eventsAllow");
  EXPECT_EQ(store->requests, 1);
  // The fake answers "denied": the manager reloads and the prompt turns.
  ASSERT_TRUE(QTest::qWaitFor([&] { return visible("eventsSettings"); }, test::kPatienceMs));
  EXPECT_EQ(text("eventsNote"), "Pebra cannot read your calendar.");
  EXPECT_FALSE(visible("eventsAllow"));
  EXPECT_EQ(countVisible("eventRow."), 0);
  click("eventsSettings");  // nothing to open on this desktop
  EXPECT_TRUE(opener->opened.isEmpty());
  EXPECT_TRUE(shot("events-denied.png"));
}

TEST_F(EventsView, RowsNoteAndJoin) {
  make(CalendarStore::Status::granted);
  EXPECT_EQ(text("eventsNote"), "No events today or tomorrow");
  EXPECT_TRUE(visible("eventsNote"));
  EXPECT_EQ(countVisible("eventRow."), 0);
  EXPECT_FALSE(visible("eventsAllow"));

  // One: one row, no note; its link gives a Join pill.
  store->all = {event("a", at(4, 14, 5), "Call on https://meet.jit.si/abc-defg-hij")};
  calendar->reload();
  ASSERT_TRUE(QTest::qWaitFor([&] { return countVisible("eventRow.") == 1; }, test::kPatienceMs));
  EXPECT_FALSE(visible("eventsNote"));
  QQuickItem* row = item("eventRow.0");
  EXPECT_DOUBLE_EQ(row->height(), 30);
  EXPECT_EQ(itemIn(row, "eventTitle")->property("text").toString(), "Event a");
  EXPECT_EQ(itemIn(row, "eventTime")->property("text").toString(), "2:05 PM");
  EXPECT_EQ(itemIn(row, "eventDot")->property("color").value<QColor>().rgba(), QColor(0x30, 0x90, 0xF0).rgba());
  QQuickItem* join = itemIn(row, "eventJoin");
  ASSERT_TRUE(join && join->isVisible());
  clickOn(join);
  // An assertion, because first() on an empty list is not allowed.
  ASSERT_EQ(opener->opened.size(), 1);
  EXPECT_EQ(opener->opened.first(), QUrl("https://meet.jit.si/abc-defg-hij"));

  // Five: the first two by start; a row without a link has no pill and its
  // title takes the width.
  store->all = {event("e", at(5, 16)), event("b", at(4, 11)), event("c", at(4, 12)),
                event("d", at(5, 9), {}, false), event("f", at(5, 0), {}, true)};
  calendar->reload();
  ASSERT_TRUE(QTest::qWaitFor([&] { return countVisible("eventRow.") == 2; }, test::kPatienceMs));
  EXPECT_EQ(itemIn(item("eventRow.0"), "eventTitle")->property("text").toString(), "Event b");
  EXPECT_EQ(itemIn(item("eventRow.1"), "eventTitle")->property("text").toString(), "Event c");
  EXPECT_FALSE(itemIn(item("eventRow.0"), "eventJoin")->isVisible());
  EXPECT_GT(itemIn(item("eventRow.0"), "eventTitle")->width(), 200);
  EXPECT_TRUE(shot("events-rows.png"));

  // A language switch: texts and times at the next rebuild.
  store->all = {event("f", at(5, 0), {}, true), event("g", at(5, 14, 5))};
  calendar->reload();
  {
    // The language holds for this block only; the wait after it checks that the rows turn back to
    // English.
    test::Lang vi("vi");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return itemIn(item("eventRow.1"), "eventTime")->property("text").toString() == "Ngày mai, 14:05"; },
        test::kPatienceMs));
    EXPECT_EQ(itemIn(item("eventRow.0"), "eventTime")->property("text").toString(), "Ngày mai, Cả ngày");
  }
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return itemIn(item("eventRow.1"), "eventTime")->property("text").toString() == "Tomorrow, 2:05 PM"; },
      test::kPatienceMs));
}

TEST_F(EventsView, ReloadsEachTimeItIsShown) {
  make(CalendarStore::Status::granted, {event("a", at(4, 14))});
  // The store records one window per fetch. Loading has already caused some, so the test compares
  // against this count: hiding adds none and showing adds exactly one.
  const qsizetype fetched = store->windows.size();
  view->setVisible(false);
  EXPECT_EQ(store->windows.size(), fetched);
  store->all << event("b", at(4, 15));
  view->setVisible(true);
  EXPECT_EQ(store->windows.size(), fetched + 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return countVisible("eventRow.") == 2; }, test::kPatienceMs));
}

// A task store in a temporary folder, and one of notes.
struct Stores {
  // The folder, clock and sleep source are declared before the managers that use them, so they are
  // destroyed after them.
  QTemporaryDir dir;
  test::FakeClock clock;
  platform::SleepWake sleep;
  // The time source always returns 7.5e8, so creation times can be compared exactly, and reminder
  // notifications are dropped.
  TodoManager todo{test::todoEnvironment(dir.path() + "/todos.json", [] { return 7.5e8; }, &clock, &sleep,
                                         [](const NotificationRequest&) {})};
  NotesManager notes{NotesManager::Environment{dir.path() + "/notes.json", [] { return 7.5e8; }, {}}};
};

TEST(TasksWidgetTest, OpenTasksAndAdding) {
  Stores s;
  TasksWidgetModel m;
  m.setTodo(&s.todo);
  EXPECT_TRUE(m.none());
  EXPECT_TRUE(m.rows().isEmpty());

  // Done and trashed tasks are not open.
  test::putTask(s.todo, "done", {}, {}, true);
  TodoTask trashed = test::putTask(s.todo, "trashed");
  s.todo.trashOrDelete(trashed.id);
  EXPECT_TRUE(m.none());

  // Adding twice: two empty tasks on top, each saved at once.
  m.add();
  m.add();
  // Two tasks were there before and two were added. The trashed one still counts, since the first
  // call only moves a task to the trash.
  ASSERT_EQ(s.todo.tasks().size(), 4);
  for (int i : {0, 1}) {
    const TodoTask& t = s.todo.tasks()[i];
    EXPECT_TRUE(t.title.isEmpty() && t.notes.isEmpty() && !t.done && !t.trashed && !t.dueDate && !t.reminder);
    EXPECT_DOUBLE_EQ(t.createdAt, 7.5e8);
  }
  EXPECT_NE(s.todo.tasks()[0].id, s.todo.tasks()[1].id);
  // The file is decoded with neither the clock nor the event loop run since the second add, so the
  // tasks must have been written during the call.
  EXPECT_EQ(TodoManager::decode([&] {
              QFile f(s.todo.fileURL());
              return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            }())->size(),
            4);
  EXPECT_FALSE(m.none());
  ASSERT_EQ(m.rows().size(), 2);
  // The stored title is empty; "New Task" is only the text shown in its place.
  EXPECT_EQ(m.rows()[0].toMap()["title"], "New Task");

  // Four open: three rows; the fourth moves up when one is done.
  test::putTask(s.todo, "Write report");
  test::putTask(s.todo, "Buy milk");
  // putTask places each task on top, so the last one put comes first. Four tasks are open and the
  // list stops at three.
  const QVariantList rows = m.rows();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].toMap()["title"], "Buy milk");
  EXPECT_EQ(rows[1].toMap()["title"], "Write report");
  const QString second = rows[1].toMap()["id"].toString();
  m.markDone(second);
  EXPECT_TRUE(s.todo.find(QUuid::fromString(second))->done);
  EXPECT_EQ(s.todo.list(TodoFilter::active).size(), 3);
  ASSERT_EQ(m.rows().size(), 3);
  // With "Write report" done, the open tasks are "Buy milk" and the two untitled ones, so an
  // untitled one moves into the second row.
  EXPECT_EQ(m.rows()[1].toMap()["title"], "New Task");
}

TEST_F(HomeView, TasksWidget) {
  Stores s;
  QObject opened;
  load("TasksWidget", {{"todo", QVariant::fromValue(&s.todo)}}, QSize(264, 110));
  // The object's name works as a counter: each opening of the page adds an "x", so "xx" stands for
  // two.
  view->setProperty("open", counting(opened));
  EXPECT_EQ(text("tasksNote"), "No open tasks");
  EXPECT_TRUE(visible("tasksAdd"));
  EXPECT_TRUE(shot("tasks-none.png"));

  click("tasksAdd");
  EXPECT_EQ(opened.objectName(), "x");  // the first press already opens the page
  ASSERT_EQ(s.todo.tasks().size(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return countVisible("taskRow.") == 1; }, test::kPatienceMs));
  EXPECT_FALSE(visible("tasksAdd"));
  EXPECT_FALSE(visible("tasksNote"));
  EXPECT_EQ(text("taskTitle"), "New Task");

  // Each task goes on top, so they are put in reverse: the rows read One, Two, Three, while Four
  // and the untitled task stay out of view.
  for (const char* t : {"Four", "Three", "Two", "One"}) test::putTask(s.todo, t);
  // Besides the count, the view must have stopped moving, because the click below aims at a
  // position.
  ASSERT_TRUE(QTest::qWaitFor([&] { return test::waitUntilStill(view.get()) && countVisible("taskRow.") == 3; },
                              test::kPatienceMs));
  QQuickItem* secondRow = item("taskRow.1");
  EXPECT_DOUBLE_EQ(secondRow->height(), 20);
  EXPECT_EQ(itemIn(secondRow, "taskTitle")->property("text"), "Two");
  EXPECT_TRUE(shot("tasks-three.png"));

  // The second circle marks exactly that task; the list closes up.
  const QUuid two = s.todo.list(TodoFilter::active)[1].id;
  clickOn(itemIn(secondRow, "taskDone"));
  EXPECT_TRUE(s.todo.find(two)->done);
  // Looks at the whole store, so a wrong mark on a task outside the three visible rows is found as
  // well.
  for (const TodoTask& t : s.todo.tasks())
    if (t.id != two) EXPECT_FALSE(t.done) << t.title.toStdString();
  // There are three rows before and after, as Four moves up, so the count alone proves nothing;
  // the second row must change from Two to Three.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return test::waitUntilStill(view.get()) && countVisible("taskRow.") == 3 &&
               itemIn(item("taskRow.1"), "taskTitle")->property("text") == "Three";
      },
      test::kPatienceMs));

  // The title opens the page.
  clickOn(itemIn(item("taskRow.0"), "taskTitle"));
  // One more "x" than after the add button shows that the click on the circle did not open the
  // page.
  EXPECT_EQ(opened.objectName(), "xx");
}

TEST_F(HomeView, NotesWidget) {
  Stores s;
  QObject opened;
  load("NotesWidget", {{"notes", QVariant::fromValue(&s.notes)}}, QSize(264, 110));
  view->setProperty("open", counting(opened));
  EXPECT_EQ(text("notesNote"), "No notes yet");
  EXPECT_TRUE(visible("notesAdd"));
  EXPECT_FALSE(visible("noteTitle"));
  EXPECT_TRUE(shot("notes-none.png"));

  // "New note": the note is made and saved first, then the page opens.
  click("notesAdd");
  EXPECT_EQ(opened.objectName(), "x");
  ASSERT_EQ(s.notes.notes().size(), 1);
  // Checked straight after the click with no waiting, so the note is saved while the click is
  // handled.
  EXPECT_TRUE(QFile::exists(s.notes.fileURL()));
  EXPECT_TRUE(visible("noteTitle"));
  EXPECT_EQ(text("noteTitle"), "New Note");
  EXPECT_EQ(text("notePreview"), "");
  EXPECT_GT(item("notePreview")->height(), 0);  // the empty line keeps its place

  // Only the first note, its first non-empty line as the preview.
  s.notes.add();
  // A new note goes to the front, so this edits the one just added. The preview skips the two
  // empty lines and takes "milk, eggs", leaving out "bread".
  s.notes.update(s.notes.notes().first().id, "Groceries", "\n\nmilk, eggs\nbread");
  EXPECT_EQ(text("noteTitle"), "Groceries");
  EXPECT_EQ(text("notePreview"), "milk, eggs");
  EXPECT_TRUE(shot("notes-one.png"));

  // A tap on the preview opens the page and adds nothing.
  click("notePreview");
  EXPECT_EQ(opened.objectName(), "xx");
  // One note came from the button and one from the direct call, so the tap on the preview made
  // none.
  EXPECT_EQ(s.notes.notes().size(), 2);
  // "New Note" stays English.
  test::Lang zh("zh");
  // This third note also goes to the front, so the title read next belongs to a note made while
  // Chinese is active.
  s.notes.add();
  EXPECT_EQ(text("noteTitle"), "New Note");
}

}  // namespace
}  // namespace pebra
