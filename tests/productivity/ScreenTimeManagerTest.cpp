/*
 * Runs a ScreenTimeManager on a clock, idle time, frontmost application and sleep signal that the
 * tests control, with its file in a temporary folder. A test moves the clock, then calls tick(),
 * activates another app or sends sleep, and reads the credited seconds and sessions from store()
 * or from the file. The published values, such as apps(), total() and categories(), are derived
 * from the store with small system entries pooled. Pure functions for sorting apps into
 * categories, reading the file format and writing durations are checked with tables.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

#include "platform/SleepWake.h"
#include "productivity/ScreenTimeManager.h"
#include "productivity/ScreenTimeView.h"
#include "support/FakeFrontmostApp.h"

namespace pebra {
namespace {

using AppRec = ScreenTimeManager::AppRec;
using Cat = ScreenTimeManager::Cat;
using Store = ScreenTimeManager::Store;

// Stands in for the platform's sleep notice: the test raises willSleep itself, and a directly
// connected receiver has finished by the time sleep() returns.
class FakeSleep : public platform::SleepWake {
 public:
  void sleep() { emit willSleep(); }
};

// A tracker on an injected clock, idle time, frontmost application and
// sleep, over a file in a temporary folder.
class ScreenTimeTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // Uses dir and so has to be declared after it. The Pebra folder does not exist at first; write()
  // creates it, and otherwise the manager does when it saves.
  QString file = dir.path() + "/Pebra/screentime.json";
  QDateTime clock{QDate(2026, 3, 10), QTime(10, 0)};
  double idle = 0;
  test::FakeFrontmostApp front;
  FakeSleep sleep;
  // Declared last and therefore destroyed first: the manager holds pointers to front and sleep and
  // callbacks that read clock and idle, so these have to outlive it.
  std::unique_ptr<ScreenTimeManager> st;

  // Builds a manager without starting it, which is enough to load the file and publish its values.
  // Tests that track time call start() afterwards.
  void make() {
    ScreenTimeManager::Environment env;
    env.file = file;
    // The callbacks read the fixture's fields at the time of the call, so a changed clock or idle
    // value reaches a manager that already exists.
    env.now = [this] { return clock; };
    env.idle = [this] { return idle; };
    env.frontmost = &front;
    env.sleep = &sleep;
    st = std::make_unique<ScreenTimeManager>(env);
  }
  void write(const QByteArray& content) {
    QDir().mkpath(dir.path() + "/Pebra");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  }
  // A missing file reads as empty bytes.
  QByteArray onDisk() {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Moves the clock without letting the manager notice; time is credited at the next tick, switch
  // or sleep. Milliseconds keep fractions such as 15.25 exact, and a negative value sets the clock
  // back.
  void advance(double seconds) { clock = clock.addMSecs(qint64(seconds * 1000)); }
  // Starts with `id` in front (a normal window).
  void startWith(const QString& id, const QString& name = {}) {
    // The old manager goes before its file does, so it cannot write the file again after the
    // removal.
    st.reset();
    QFile::remove(file);
    front.front = test::FakeFrontmostApp::app(id, name);
    make();
    st->start();
  }
  // Looks up the day the clock shows now. An app without a record gives 0, which is what the
  // uncredited rows compare with.
  double today(const QString& id) {
    const auto day = st->store().apps.value(ScreenTimeManager::dayKey(clock));
    return day.value(id).seconds;
  }
  // The sessions entry is left out when the list is empty, since a store with an empty list for a
  // day would not equal one without that day.
  static Store storeOf(const QString& day, QList<AppRec> recs, QList<double> sessions = {}) {
    Store s;
    for (const AppRec& r : recs) s.apps[day].insert(r.bundleID, r);
    if (!sessions.isEmpty()) s.sessions[day] = sessions;
    return s;
  }
};

// Each row: the seconds between two ticks, the idle time at the second,
// the seconds credited.
TEST_F(ScreenTimeTest, TickCreditsOnlyShortActiveIntervals) {
  // The limits themselves are excluded: an interval has to be above 0 and below 120 seconds, with
  // less than 90 seconds idle. An interval that fails is dropped whole, not shortened to the
  // limit.
  struct Case {
    const char* what;
    double dt, idle, credited;
  } cases[] = {
      {"dt exactly 120 s", 120, 0, 0},      {"idle exactly 90 s", 30, 90, 0}, {"119 s with 89 s idle", 119, 89, 119},
      {"no time at all", 0, 0, 0},          {"a clock set back", -40, 0, 0},   {"fractional", 15.25, 10, 15.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clock = QDateTime(QDate(2026, 3, 10), QTime(10, 0));
    idle = 0;
    startWith("org.example.Editor", "Editor");
    advance(c.dt);
    idle = c.idle;
    st->tick();
    EXPECT_DOUBLE_EQ(today("org.example.Editor"), c.credited);
    // lastTick moved: a further 10 s counts from this tick, not from the start.
    idle = 0;
    // This holds after a clock set back as well: counting resumes from the earlier time, so the 40
    // seconds are not owed first.
    advance(10);
    st->tick();
    EXPECT_DOUBLE_EQ(today("org.example.Editor"), c.credited + 10);
  }
}

TEST_F(ScreenTimeTest, SessionsLongerThanOneSecondAreRecorded) {
  // Exactly one second is still too short to be recorded; 1.5 is kept at its full length.
  for (double length : {1.0, 1.5}) {
    SCOPED_TRACE(length);
    startWith("org.example.Editor");
    advance(length);
    st->tick();
    st->endSession();
    const QList<double> recorded = st->store().sessions.value("2026-03-10");
    EXPECT_EQ(recorded, length > 1 ? QList<double>{length} : QList<double>{});
  }
}

TEST_F(ScreenTimeTest, SwitchingCreditsTheAppThatWasInFront) {
  startWith("org.example.Editor", "Editor");
  advance(30);
  // The switch itself credits the 30 seconds to the Editor and closes its session, with no tick in
  // between.
  front.activate(test::FakeFrontmostApp::app("org.example.Viewer", "Viewer"));
  advance(20);
  st->tick();
  EXPECT_DOUBLE_EQ(today("org.example.Editor"), 30);
  EXPECT_DOUBLE_EQ(today("org.example.Viewer"), 20);
  // The Viewer's session is still open, so its 20 seconds count in the total of 50 but not among
  // the sessions.
  EXPECT_EQ(st->store().sessions.value("2026-03-10"), QList<double>{30});
  EXPECT_EQ(st->sessionCount(), 1);
  EXPECT_DOUBLE_EQ(st->longestSession(), 30);
  EXPECT_DOUBLE_EQ(st->total(), 50);
  ASSERT_EQ(st->apps().size(), 2);
  EXPECT_EQ(st->apps()[0], (AppRec{"org.example.Editor", "Editor", 30, false}));
}

TEST_F(ScreenTimeTest, NoFrontmostAppIsUnknownSystemAndUncredited) {
  front.front.reset();
  make();
  st->start();
  // 30 seconds would be credited if an application were in front, so the empty store is due to the
  // missing one.
  advance(30);
  st->tick();
  EXPECT_TRUE(st->store().apps.isEmpty());
  // An app without an id is not credited either; a dialog counts as system.
  platform::FrontApp noId = test::FakeFrontmostApp::app("", "Nameless");
  noId.appId.clear();
  front.activate(noId);
  advance(30);
  st->tick();
  EXPECT_TRUE(st->store().apps.isEmpty());
  platform::FrontApp dialog = test::FakeFrontmostApp::app("org.example.Editor", "Editor");
  dialog.windowTypes = {"_NET_WM_WINDOW_TYPE_DIALOG"};
  front.activate(dialog);
  // Unlike the two cases above, the dialog's time is stored, under its own id with the system
  // mark. The pooling shows in apps() and leaves the store as it is.
  advance(5);
  st->tick();
  EXPECT_EQ(st->store().apps.value("2026-03-10").value("org.example.Editor").system, true);
  EXPECT_EQ(st->apps().size(), 1);  // pooled
  EXPECT_EQ(st->apps()[0].bundleID, ScreenTimeManager::kPooledID);
}

TEST_F(ScreenTimeTest, IntervalAcrossMidnightGoesToTheNewDay) {
  clock = QDateTime(QDate(2026, 3, 10), QTime(23, 59, 50));
  startWith("org.example.Editor");
  QSignalSpy day(st.get(), &ScreenTimeManager::dayDateChanged);
  // 10 of the 20 seconds lie before midnight, yet the interval is not split: the day at the tick
  // gets all of it and the old day gets no entry.
  advance(20);
  st->tick();
  EXPECT_FALSE(st->store().apps.contains("2026-03-10"));
  EXPECT_DOUBLE_EQ(st->store().apps.value("2026-03-11").value("org.example.Editor").seconds, 20);
  EXPECT_EQ(day.count(), 1);
  EXPECT_EQ(st->dayDate().date(), QDate(2026, 3, 11));
}

TEST_F(ScreenTimeTest, PoolingAndCategoryThresholds) {
  // Pooled time needs at least one second to count: at 0.9 its row is missing and the total is 5,
  // not 5.9. A category under one second is left out too, but its app keeps its row and its share
  // of the total. System words in the id or name win over a stored system value of false. Pooled
  // time falls under the category other, so 5 and 1 give 6.
  struct Case {
    const char* what;
    Store store;
    QStringList rows;  // ids in order
    double total;
    QList<ScreenTimeManager::CatTime> cats;
  } cases[] = {
      {"pooled 1 s", storeOf("2026-03-10", {{"a.Loginwindow", "x", 1, true}, {"org.example.Editor", "Ed", 5, false}}),
       {"org.example.Editor", "pebra.system.other"}, 6, {{Cat::other, 6}}},
      {"pooled 0.9 s", storeOf("2026-03-10", {{"sys", "x", 0.9, true}, {"org.example.Editor", "Ed", 5, false}}),
       {"org.example.Editor"}, 5, {{Cat::other, 5}}},
      {"category of 1 s and of 0.9 s",
       storeOf("2026-03-10", {{"org.mozilla.firefox", "Firefox", 1, false}, {"org.example.vlc", "VLC", 0.9, false},
                              {"org.example.Editor", "Ed", 4, false}}),
       {"org.example.Editor", "org.mozilla.firefox", "org.example.vlc"}, 5.9, {{Cat::other, 4}, {Cat::browsing, 1}}},
      {"stored system:false containing spotlight",
       storeOf("2026-03-10", {{"com.example.spotlight", "Finder", 3, false}}), {"pebra.system.other"}, 3,
       {{Cat::other, 3}}},
      {"spaced system name under any id", storeOf("2026-03-10", {{"org.example.cc", "Control Center", 2, false}}),
       {"pebra.system.other"}, 2, {{Cat::other, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The store goes through the file, so the case covers loading as well as the sums.
    write(ScreenTimeManager::encode(c.store));
    make();
    QStringList ids;
    for (const AppRec& r : st->apps()) ids << r.bundleID;
    EXPECT_EQ(ids, c.rows);
    EXPECT_DOUBLE_EQ(st->total(), c.total);
    EXPECT_EQ(st->categories(), c.cats);
  }
}

TEST_F(ScreenTimeTest, PublishesInOrder) {
  write(ScreenTimeManager::encode(storeOf("2026-03-10", {{"org.example.Editor", "Ed", 5, false}}, {3, 9})));
  make();
  EXPECT_EQ(st->sessionCount(), 2);
  // The average of 3 and 9 is 6.
  EXPECT_DOUBLE_EQ(st->avgSession(), 6);
  EXPECT_DOUBLE_EQ(st->longestSession(), 9);
  QStringList order;
  // Connected after make(), so the signals of loading are not in the list. The comparison below
  // fails on a signal that is missing, repeated or out of place.
  for (auto [signal, name] : std::initializer_list<std::pair<void (ScreenTimeManager::*)(), const char*>>{
           {&ScreenTimeManager::dayDateChanged, "dayDate"},
           {&ScreenTimeManager::appsChanged, "apps"},
           {&ScreenTimeManager::totalChanged, "total"},
           {&ScreenTimeManager::sessionCountChanged, "sessionCount"},
           {&ScreenTimeManager::avgSessionChanged, "avgSession"},
           {&ScreenTimeManager::longestSessionChanged, "longestSession"},
           {&ScreenTimeManager::categoriesChanged, "categories"}})
    QObject::connect(st.get(), signal, st.get(), [&order, n = QString(name)] { order << n; });
  // The next day: everything of today goes back to nothing.
  clock = clock.addDays(1);
  front.front = test::FakeFrontmostApp::app("org.example.Editor", "Ed");
  st->start();
  EXPECT_EQ(order, (QStringList{"dayDate", "apps", "total", "sessionCount", "avgSession", "longestSession",
                                "categories"}));
}

TEST_F(ScreenTimeTest, SystemAndCategoryWords) {
  // The first matching category wins, so a terminal is development and not utilities. The pooled
  // id is decided before the words: its name holds both a system word and a development word, yet
  // it is neither.
  struct Case {
    const char* id;
    const char* name;
    bool system;
    Cat cat;
  } cases[] = {
      {"org.example.cc", "Control Center", true, Cat::other},
      {"org.example.as", "Android Studio", false, Cat::development},
      {"org.example.term", "My Terminal", false, Cat::development},  // before utilities
      {"pebra.system.other", "Loginwindow Terminal", false, Cat::other},
      // Debian's own ids and names.
      {"org.gnome.Terminal", "Terminal", false, Cat::development},
      {"xterm", "XTerm", false, Cat::development},
      {"org.kde.konsole", "Konsole", false, Cat::development},
      {"firefox-esr", "Firefox ESR", false, Cat::browsing},
      {"chromium", "Chromium", false, Cat::browsing},
      {"org.gnome.Epiphany", "Web", false, Cat::browsing},
      {"thunderbird", "Thunderbird", false, Cat::communication},
      {"org.gnome.Evolution", "Evolution", false, Cat::communication},
      {"libreoffice-writer", "LibreOffice Writer", false, Cat::productivity},
      {"org.gnome.Evince", "Document Viewer", false, Cat::productivity},
      {"org.gnome.Totem", "Videos", false, Cat::entertainment},
      {"mpv", "mpv Media Player", false, Cat::entertainment},
      {"org.gnome.Nautilus", "Files", false, Cat::utilities},
      {"thunar", "Thunar File Manager", false, Cat::utilities},
      {"gnome-control-center", "Settings", false, Cat::utilities},
      {"org.gnome.Shell", "GNOME Shell", true, Cat::other},
      {"org.kde.plasmashell", "Plasma", true, Cat::other},
      {"xfce4-panel", "Panel", true, Cat::other},
      {"light-locker", "Screen Locker", true, Cat::other},
      {"polkit-gnome-authentication-agent-1", "PolicyKit Authentication Agent", true, Cat::other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(ScreenTimeManager::isSystemProc(c.id, c.name), c.system);
    EXPECT_EQ(ScreenTimeManager::category(c.id, c.name), c.cat);
  }
}

// The short words of the lists ("arc", "zen", "tv", "code", "edge", ...)
// capture none of these common ids or names.
TEST_F(ScreenTimeTest, ShortWordsCaptureNoCommonApp) {
  // These apps match no list and must end as other and not as system. A word added to the lists
  // that is too short or too general fails here, and the trace names the app it caught.
  const std::pair<const char*, const char*> common[] = {
      {"org.gnome.Calculator", "Calculator"},      {"org.gnome.TextEditor", "Text Editor"},
      {"org.gnome.gedit", "Text Editor"},          {"org.gnome.Logs", "Logs"},
      {"org.gnome.Weather", "Weather"},            {"org.gnome.Maps", "Maps"},
      {"org.gnome.Characters", "Characters"},      {"org.gnome.font-viewer", "Fonts"},
      {"org.gnome.Screenshot", "Screenshot"},      {"org.gnome.baobab", "Disk Usage Analyzer"},
      {"gimp", "GNU Image Manipulation Program"},  {"org.inkscape.Inkscape", "Inkscape"},
      {"org.kde.kate", "Kate"},                    {"display-im6.q16", "ImageMagick (display Q16)"},
      {"xlogo", "XLogo"},                          {"xeyes", "XEyes"},
  };
  for (const auto& [id, name] : common) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(ScreenTimeManager::isSystemProc(id, name));
    EXPECT_EQ(ScreenTimeManager::category(id, name), Cat::other);
  }
}

TEST_F(ScreenTimeTest, LoadKeepsNinetyDaysInBothMaps) {
  Store s;
  for (const char* day : {"2025-12-10", "2025-12-09", "2026-03-10"}) {  // 90 and 91 days back, today
    s.apps[day].insert("org.example.Editor", AppRec{"org.example.Editor", "Ed", 5, false});
    s.sessions[day] = {5};
  }
  write(ScreenTimeManager::encode(s));
  make();
  // A day exactly 90 days back is kept and the next older one is dropped, from both maps alike.
  // Keys begin with the year, so their text order is also date order.
  EXPECT_EQ(st->store().apps.keys(), (QStringList{"2025-12-10", "2026-03-10"}));
  EXPECT_EQ(st->store().sessions.keys(), (QStringList{"2025-12-10", "2026-03-10"}));
}

TEST_F(ScreenTimeTest, FileRoundTripAndStrictDecoding) {
  // Chosen for what a text format can lose: a quote inside an id, letters beyond ASCII, a sum that
  // needs all its digits, a very small number, and a system mark that is not set, which must not
  // come back as false.
  Store s = storeOf("2026-03-10", {{"a\"b", "Ünïcode \u2603", 0.1 + 0.2, true}, {"c", "C", 7, std::nullopt}},
                    {1.5, 2e-3});
  const QByteArray bytes = ScreenTimeManager::encode(s);
  ASSERT_EQ(ScreenTimeManager::decode(bytes), s);
  // One flaw per entry: a top-level map missing, a wrong type at some level, a record without
  // seconds, or a text cut off before its last brace. Each makes the whole content undecodable; no
  // part of it is kept.
  const QByteArray bad[] = {
      R"({"apps":{}})",
      R"({"sessions":{}})",
      R"([])",
      R"({"apps":{"d":{"x":{"bundleID":"x","name":"X"}}},"sessions":{}})",
      R"({"apps":{"d":{"x":{"bundleID":"x","name":"X","seconds":"1"}}},"sessions":{}})",
      R"({"apps":{"d":{"x":{"bundleID":"x","name":"X","seconds":1,"system":1}}},"sessions":{}})",
      R"({"apps":{"d":[]},"sessions":{}})",
      R"({"apps":{},"sessions":{"d":[1,"2"]}})",
      R"({"apps":{},"sessions":{"d":{}}})",
      "{\"apps\":{},\"sessions\":{}",
  };
  for (const QByteArray& b : bad) EXPECT_FALSE(ScreenTimeManager::decode(b)) << b.constData();
  // Two departures are accepted: a null system mark counts as not set, and an unknown top-level
  // key is passed over.
  EXPECT_TRUE(ScreenTimeManager::decode(R"({"apps":{"d":{"x":{"bundleID":"x","name":"X","seconds":1,"system":null}}},"sessions":{},"more":1})"));
}

TEST_F(ScreenTimeTest, UndecodableFileIsSetAsideBeforeTheFirstSave) {
  // Valid JSON with a readable record, refused because the sessions map is missing. Its 5 seconds
  // must not turn up in the new file.
  const QByteArray broken = R"({"apps":{"2026-03-10":{"x":{"bundleID":"x","name":"X","seconds":5}}}})";
  write(broken);
  front.front = test::FakeFrontmostApp::app("org.example.Editor");
  make();
  st->start();
  EXPECT_TRUE(st->store().apps.isEmpty());
  EXPECT_EQ(onDisk(), broken);  // reading changes nothing
  advance(10);
  st->tick();
  st->save();
  // The name continues after "bad-", hence the pattern. Exactly one match means the old content
  // was moved once.
  const QStringList aside = QDir(dir.path() + "/Pebra").entryList({"screentime.json.bad-*"}, QDir::Files);
  ASSERT_EQ(aside.size(), 1);
  QFile kept(dir.path() + "/Pebra/" + aside[0]);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), broken);
  const auto now = ScreenTimeManager::decode(onDisk());
  ASSERT_TRUE(now);
  // 10 and not 15: tracking began from an empty store and nothing was merged from the refused
  // file.
  EXPECT_DOUBLE_EQ(now->apps.value("2026-03-10").value("org.example.Editor").seconds, 10);
  // Later saves overwrite the new file only.
  st->save();
  EXPECT_EQ(QDir(dir.path() + "/Pebra").entryList({"screentime.json.bad-*"}, QDir::Files).size(), 1);
}

TEST_F(ScreenTimeTest, SavesAfterTwoMinutesOfCreditAndAtSleep) {
  startWith("org.example.Editor");
  // Steps of 15 seconds stay below the 120 at which an interval is no longer credited; one long
  // step would give nothing to save.
  for (int i = 0; i < 8; ++i) {  // 120 s: not yet more than 120 s since creation
    advance(15);
    st->tick();
  }
  EXPECT_FALSE(QFile::exists(file));
  // The ninth step brings the time to 135 seconds, past the limit, so this tick writes the file.
  advance(15);
  st->tick();
  ASSERT_TRUE(QFile::exists(file));
  EXPECT_DOUBLE_EQ(ScreenTimeManager::decode(onDisk())->apps.value("2026-03-10").value("org.example.Editor").seconds,
                   135);
  advance(5);
  // No tick comes first: the sleep notice credits the last 5 seconds, closes the session at 135 +
  // 5 = 140 and saves, since the machine may not run again for a long time.
  sleep.sleep();
  const auto saved = ScreenTimeManager::decode(onDisk());
  ASSERT_TRUE(saved);
  EXPECT_DOUBLE_EQ(saved->apps.value("2026-03-10").value("org.example.Editor").seconds, 140);
  EXPECT_EQ(saved->sessions.value("2026-03-10"), QList<double>{140});
  // Sleep ends the session but not the tracking.
  EXPECT_TRUE(st->timerActive());
}

TEST(ScreenTimeFormat, Durations) {
  // Seconds are rounded first and the smaller unit is then cut off: 59.5 becomes 60 and reads 1m,
  // while 119 stays at 1m although it is nearly two. 3599.5 becomes 3600 and reads 1h 0m, with the
  // zero minutes kept. Hours do not turn into days, so 90060 is 25h 1m.
  const std::pair<double, const char*> cases[] = {
      {0, "0s"},         {45, "45s"},      {59.4, "59s"},     {59.5, "1m"},         {119, "1m"},
      {3599.4, "59m"},   {3599.5, "1h 0m"}, {3725, "1h 2m"},  {90060, "25h 1m"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(ScreenTimeView::fmt(seconds), text) << seconds;
}

}  // namespace
}  // namespace pebra
