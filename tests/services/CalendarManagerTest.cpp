// The agenda: what it keeps, its order and window, the starting-soon timer
// and access.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "core/UserDefaults.h"
#include "services/CalendarManager.h"
#include "support/FakeCalendarStore.h"
#include "support/FakeClock.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"

using namespace pebra;
using platform::CalendarAttendee;
using platform::CalendarEvent;
using platform::CalendarStore;

namespace {

// A zone with summer time is needed, because the window test crosses the clock change of 30 March
// 2025.
const QTimeZone kBerlin("Europe/Berlin");

// All times fall in March 2025, on the 4th unless d names another day; at(0, 0, 31) is midnight at
// the start of the 31st, already in summer time.
QDateTime at(int h, int m = 0, int d = 4) { return QDateTime(QDate(2025, 3, d), QTime(h, m), kBerlin); }

// The end is counted in elapsed seconds, so 24 * 60 minutes from midnight fills an ordinary day.
// The fields left out here keep their defaults until a test sets them.
CalendarEvent event(const QString& uid, const QString& title, const QDateTime& start, int minutes = 30) {
  CalendarEvent e;
  e.uid = uid;
  e.title = title;
  e.start = start;
  e.end = start.addSecs(60 * minutes);
  return e;
}

// The manager on a fake store, its clock moved by hand from `base`.
class Agenda : public ::testing::Test {
 protected:
  // Copies `events` into the store at the moment of the call, so a test fills the list first and
  // later changes go through store->all. Nothing is read yet: that waits for start() or reload().
  void make(const QDateTime& start = at(9, 30)) {
    base = start;
    auto s = std::make_unique<test::FakeCalendarStore>();
    // Ownership moves into the environment below, so the plain pointer is taken first; it is how a
    // test changes the store behind the manager's back.
    store = s.get();
    store->all = events;
    CalendarManager::Environment env;
    env.store = std::move(s);
    // The timer queue and `now` share one clock, so advancing it moves the time and fires what is
    // due at that time. With two sources a wake-up could see the wrong hour.
    env.queue = &clock;
    env.now = [this] { return now(); };
    env.zone = kBerlin;
    env.defaults = &defaults;
    manager = std::make_unique<CalendarManager>(std::move(env));
    // Stores the moment along with the item, so a test can check when the call came and not just
    // that it came.
    manager->onStartingSoon = [this](const AgendaItem& item) { called << std::pair{item, now()}; };
  }
  // The fake clock counts seconds as a floating-point number. Rounding to whole milliseconds makes
  // 0.5 s exactly 500 ms, so results can be compared for equality.
  QDateTime now() const { return base.addMSecs(qint64(std::llround(clock.now() * 1000))); }
  QStringList titles() const {
    QStringList out;
    for (const AgendaItem& i : manager->items()) out << i.title;
    return out;
  }

  // The manager is handed pointers to the defaults and the clock. Both are declared before it and
  // so are destroyed after it.
  UserDefaults defaults{test::tempRoot() + "/agenda-defaults.json"};
  test::FakeClock clock;
  QDateTime base;
  QList<CalendarEvent> events;
  test::FakeCalendarStore* store = nullptr;
  std::unique_ptr<CalendarManager> manager;
  QList<std::pair<AgendaItem, QDateTime>> called;
};

}  // namespace

TEST_F(Agenda, StartsEmptyAndReadsNothingUntilStarted) {
  make();
  EXPECT_EQ(manager->access(), CalendarManager::Access::notAsked);
  EXPECT_TRUE(manager->items().isEmpty());
  // Creation reads no events and sets no timer; the first window is asked for by start().
  EXPECT_TRUE(store->windows.isEmpty());
  EXPECT_EQ(clock.pending(), 0);
  manager->start();
  EXPECT_EQ(store->watches, 1);
  EXPECT_EQ(store->windows.size(), 1);
  EXPECT_EQ(manager->access(), CalendarManager::Access::granted);
  manager->start();  // once
  EXPECT_EQ(store->windows.size(), 1);
}

TEST_F(Agenda, KeepsWhatHasNotEndedAndWasNotCancelledOrDeclined) {
  // The stored address has an upper-case scheme and the attendee below has capitals. They still
  // match, so neither the mailto prefix nor the letter case counts.
  defaults.setValue("calendarAddresses", QStringList{"MAILTO:me@example.org"});
  // From 9:00 for 30 minutes ends at 9:30, which is exactly now. Such an event is already dropped:
  // the end has to lie after the present moment.
  CalendarEvent endsNow = event("a", "ends now", at(9), 30);
  CalendarEvent running = event("b", "running", at(8, 30), 70);  // began an hour ago, ends in 10 min
  CalendarEvent cancelled = event("c", "cancelled", at(11));
  cancelled.cancelled = true;
  CalendarEvent mine = event("d", "declined by me", at(12));
  // The second value of an attendee marks a refusal. It removes the event only when the refusing
  // address is one of the user's own, as the next event shows.
  mine.attendees = {{"Me@Example.org", true}, {"boss@example.org", false}};
  CalendarEvent theirs = event("e", "declined by another", at(13));
  theirs.attendees = {{"me@example.org", false}, {"boss@example.org", true}};
  events = {endsNow, running, cancelled, mine, theirs};
  make();
  manager->reload();
  EXPECT_EQ(titles(), (QStringList{"running", "declined by another"}));

  // Nobody counts as the user without addresses.
  defaults.remove("calendarAddresses");
  manager->reload();
  EXPECT_EQ(titles(), (QStringList{"running", "declined by me", "declined by another"}));
}

TEST_F(Agenda, OrderIdsColoursAndLinks) {
  // Beta is given to the store before Alpha with the same start, so the expected order proves that
  // titles decide between equal times.
  CalendarEvent b = event("b", "Beta", at(14));
  b.color = QColor(Qt::red);
  // A web address that is no meeting link: the search passes over it and goes on to the location.
  b.url = "https://example.org/event";
  b.location = "https://team.zoom.us/j/42";
  b.notes = "or https://meet.google.com/xyz-abcd-efg";
  CalendarEvent a = event("a", "Alpha", at(14));
  // The full stop that ends the sentence must not become part of the link.
  a.notes = "https://meet.google.com/xyz-abcd-efg.";
  CalendarEvent first = event("", "", at(10));
  // Half a second past ten shows that the id keeps one decimal of the start: the uid, here empty,
  // then "-", the seconds since the epoch and ".5".
  first.start.setTime(QTime(10, 0, 0, 500));
  CalendarEvent same1 = event("s1", "Same", at(16));
  CalendarEvent same2 = event("s2", "Same", at(16));
  events = {b, a, same1, first, same2};
  make();
  manager->reload();
  EXPECT_EQ(titles(), (QStringList{"", "Alpha", "Beta", "Same", "Same"}));
  const QList<AgendaItem>& items = manager->items();
  EXPECT_EQ(items[0].id, "-" + QString::number(at(10).toSecsSinceEpoch()) + ".5");
  EXPECT_EQ(items[1].id, "a-" + QString::number(at(14).toSecsSinceEpoch()) + ".0");
  EXPECT_EQ(items[3].id.left(3), "s1-");  // equal in both keys: the store's order
  EXPECT_EQ(items[1].color, AgendaItem::grey());
  EXPECT_EQ(items[2].color, QColor(Qt::red));
  ASSERT_TRUE(items[1].link);
  EXPECT_EQ(items[1].link->toString(), "https://meet.google.com/xyz-abcd-efg");
  ASSERT_TRUE(items[2].link);
  EXPECT_EQ(items[2].link->toString(), "https://team.zoom.us/j/42");  // location before notes
  EXPECT_FALSE(items[0].link);
  const QVariantMap m = manager->itemList().at(2).toMap();
  EXPECT_EQ(m["title"], "Beta");
  EXPECT_EQ(m["link"], "https://team.zoom.us/j/42");
  EXPECT_EQ(m["start"].toDateTime(), at(14));
}

TEST_F(Agenda, WindowEndsAtTheStartOfTheDayAfterTomorrow) {
  // Summer time begins on 30 March: tomorrow is 23 hours long.
  EXPECT_EQ(CalendarManager::windowEnd(at(10, 0, 29), kBerlin), at(0, 0, 31));
  // Midnight on the 31st is 22:00 UTC on the 30th, as summer time is two hours ahead. Adding 48
  // hours to the midnight that began the 29th would give 23:00 UTC, an hour too late.
  EXPECT_EQ(CalendarManager::windowEnd(at(23, 59, 29), kBerlin).toUTC(),
            QDateTime(QDate(2025, 3, 30), QTime(22, 0), Qt::UTC));
  // One event starts half an hour before the window's end and one half an hour after it, so an end
  // that is an hour off would show in the titles.
  events = {event("late", "late tomorrow", at(23, 30, 30)), event("next", "day after", at(0, 30, 31)),
            event("now", "today", at(18, 0, 29))};
  make(at(10, 0, 29));
  manager->reload();
  EXPECT_EQ(titles(), (QStringList{"today", "late tomorrow"}));
  ASSERT_EQ(store->windows.size(), 1);
  // The window begins at the present moment, not at midnight, and one reload asks the store once.
  EXPECT_EQ(store->windows[0], (std::pair{at(10, 0, 29), at(0, 0, 31)}));
}

TEST_F(Agenda, AnnouncesFiveMinutesAheadOnce) {
  events = {event("m", "Meeting", at(10)), event("day", "All day", at(0), 24 * 60)};
  // The all-day event is there to be ignored by the timer: it never gets an announcement, though
  // it is on the agenda.
  events[1].allDay = true;
  make(at(9, 30));
  manager->start();
  ASSERT_TRUE(manager->soonAt());
  EXPECT_EQ(*manager->soonAt(), at(9, 55));
  // 24 min 59 s after 9:30 is 9:54:59, one second before the five-minute lead begins.
  clock.advance(24 * 60 + 59);
  EXPECT_TRUE(called.isEmpty());
  clock.advance(1);
  ASSERT_EQ(called.size(), 1);
  EXPECT_EQ(called[0].first.title, "Meeting");
  EXPECT_EQ(called[0].second, at(9, 55));
  EXPECT_TRUE(manager->announced().contains(called[0].first.id));
  // Nothing timed ahead that is not announced: an hour's wait, reloads only.
  EXPECT_EQ(*manager->soonAt(), at(10, 55));
  manager->reload();
  // Runs past the meeting's start and the 10:55 wake-up. The remembered id keeps the reloads from
  // announcing the meeting again.
  clock.advance(2 * 3600);
  EXPECT_EQ(called.size(), 1);
}

TEST_F(Agenda, AnnouncesHalfASecondLaterWhenTheLeadHasPassed) {
  events = {event("m", "Meeting", at(10))};
  make(at(9, 58));
  manager->start();
  // Five minutes before ten is 9:55, already gone at 9:58. The wake-up is then put 500 ms ahead of
  // now, not into the past.
  EXPECT_EQ(*manager->soonAt(), at(9, 58).addMSecs(500));
  clock.advance(0.5);
  ASSERT_EQ(called.size(), 1);
  EXPECT_EQ(called[0].second, at(9, 58).addMSecs(500));
}

TEST_F(Agenda, AnEventFarAheadOnlyReloadsEveryHour) {
  events = {event("far", "Far", at(15))};
  make(at(9));
  manager->start();
  // The announcement is due at 14:55, almost six hours away, but a wait is cut to one hour so that
  // the agenda is read again meanwhile.
  EXPECT_EQ(*manager->soonAt(), at(10));
  clock.advance(3600);
  EXPECT_TRUE(called.isEmpty());
  // One read from start() and one from the wake-up at 10:00, which announces nothing and sets the
  // next one.
  EXPECT_EQ(store->windows.size(), 2);
  EXPECT_EQ(*manager->soonAt(), at(11));
  // A single advance from 10:00 to 14:55 passes several hourly wake-ups, each of which has to set
  // the next. The last wait is shorter than an hour and ends on the lead time.
  clock.advance(4 * 3600 + 55 * 60);  // 14:55
  ASSERT_EQ(called.size(), 1);
  EXPECT_EQ(called[0].second, at(14, 55));
}

TEST_F(Agenda, NoAccessEmptiesTheAgendaAndStopsTheTimer) {
  events = {event("m", "Meeting", at(10))};
  make();
  manager->start();
  ASSERT_EQ(manager->items().size(), 1);
  // The spies are made after start(), so they count just the signals caused by losing access.
  QSignalSpy itemsChanged(manager.get(), &CalendarManager::itemsChanged);
  QSignalSpy accessChanged(manager.get(), &CalendarManager::accessChanged);
  store->current = CalendarStore::Status::denied;
  manager->reload();
  EXPECT_TRUE(manager->items().isEmpty());
  EXPECT_EQ(manager->access(), CalendarManager::Access::denied);
  EXPECT_EQ(itemsChanged.count(), 1);
  EXPECT_EQ(accessChanged.count(), 1);
  // Both checks matter: the planned time is forgotten and the entry in the queue is gone too.
  EXPECT_FALSE(manager->soonAt());
  EXPECT_EQ(clock.pending(), 0);
  manager->reload();  // no change, no signal
  EXPECT_EQ(itemsChanged.count(), 1);
}

TEST_F(Agenda, RequestingAccessReloadsWithTheAnswer) {
  events = {event("m", "Meeting", at(10))};
  make();
  store->current = CalendarStore::Status::notDetermined;
  store->answerWith = CalendarStore::Status::granted;
  manager->start();
  // Starting does not ask the user by itself; the state stays open until requestAccess().
  EXPECT_EQ(manager->access(), CalendarManager::Access::notAsked);
  bool answered = false;
  manager->requestAccess([&] { answered = true; });
  // The answer may come on a later turn of the event loop, so the test waits for the callback. By
  // then the new access and the items must both be in place.
  ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, pebra::test::kPatienceMs));
  EXPECT_EQ(manager->access(), CalendarManager::Access::granted);
  EXPECT_EQ(titles(), QStringList{"Meeting"});
}

TEST_F(Agenda, ReloadsWhenTheStoreChanges) {
  make();
  manager->start();
  EXPECT_TRUE(manager->items().isEmpty());
  store->all = {event("m", "Meeting", at(10))};
  // start() has set up the watch, so the store's notice alone brings the new event in, with no
  // reload() from the test.
  store->change();
  EXPECT_EQ(titles(), QStringList{"Meeting"});
}

TEST_F(Agenda, FolderSetting) {
  // The expected path is built from XDG_DATA_HOME, so the test relies on that variable being set
  // for the run.
  EXPECT_EQ(CalendarManager::folder(defaults), qEnvironmentVariable("XDG_DATA_HOME") + "/calendars");
  defaults.setValue("calendarFolder", "/srv/cal");
  EXPECT_EQ(CalendarManager::folder(defaults), "/srv/cal");
  // A value that is not text counts as no setting, and the default folder applies again.
  defaults.setValue("calendarFolder", 3);
  EXPECT_EQ(CalendarManager::folder(defaults), qEnvironmentVariable("XDG_DATA_HOME") + "/calendars");
}

// No store is put into the environment here, so the manager reads real .ics files from the
// configured folder and has to notice a change on disk.
TEST(AgendaFolder, AnEditedItemReloadsTheAgenda) {
  QTemporaryDir dir;
  const QString folder = dir.path() + "/calendars/personal";
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString item = folder + "/dentist.ics";
  ASSERT_TRUE(QFile::copy(test::fixturePath("calendars/personal/dentist.ics"), item));
  // QFile::copy() carries the permissions over, and a read-only fixture would make the later
  // ReadWrite open fail.
  QFile::setPermissions(item, QFile::ReadOwner | QFile::WriteOwner);
  UserDefaults defaults(dir.path() + "/defaults.json");
  defaults.setValue("calendarFolder", dir.path() + "/calendars");
  test::FakeClock clock;
  CalendarManager::Environment env;
  env.queue = &clock;
  env.now = [] { return at(8); };
  env.zone = kBerlin;
  env.defaults = &defaults;
  CalendarManager manager(std::move(env));
  manager.start();
  ASSERT_EQ(manager.items().size(), 1);
  EXPECT_EQ(manager.items()[0].title, "Dentist");

  QFile f(item);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  QByteArray text = f.readAll();
  // readAll() left the position at the end. Shrinking the file to nothing moves it back to the
  // start, so the new text begins at byte 0.
  f.resize(0);
  f.write(text.replace("SUMMARY:Dentist", "SUMMARY:Dentist, moved"));
  f.close();
  // value(0) gives a default item when the list is empty, which can happen if a reload meets the
  // half-written file; [0] would be out of bounds there.
  ASSERT_TRUE(QTest::qWaitFor([&] { return manager.items().value(0).title == "Dentist, moved"; }, pebra::test::kPatienceMs));
}
