/*
 * Checks how a settings object reads, repairs and writes back the values in a defaults store, and
 * what its setters do afterwards. Most cases seed the store first and then construct the object,
 * because the checks, clamps and strip repairs run in the constructor; the results are read from
 * both the object and the store. The large table covers single values, and the cases after it
 * cover button strips, layout shortcuts, colours and a restart. Stored types are tested apart from
 * values, since the table's comparison treats 1 and 1.0 as equal. The settings object works on the
 * store it was given, so it must be gone before that store is replaced.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <memory>

#include "core/Colors.h"
#include "core/UserDefaults.h"
#include "settings/AppSettings.h"

using namespace pebra;
using Type = UserDefaults::Type;

namespace {

// Values that pass a plain type check for a number but are no usable setting. An infinite hover
// delay and a NaN delay or text size must give the default, not a clamped value.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A fresh defaults file per test; start() makes a settings object over it as
// the process would at launch.
class AppSettingsTest : public ::testing::Test {
 protected:
  // Declared before the store because path() reads it while the store is being initialised.
  // Members are destroyed in reverse order, so the directory is also removed last, after the store
  // that has its file there.
  QTemporaryDir dir;
  std::unique_ptr<UserDefaults> store = std::make_unique<UserDefaults>(path());

  QString path() const { return dir.path() + "/defaults.json"; }
  // The list stands for the apps in the Dock and is captured by value, so the callback stays valid
  // for as long as the settings object keeps it. The callback matters only when the store has no
  // usable launcher list.
  std::unique_ptr<AppSettings> start(QStringList dock = {QStringLiteral("/opt/Dock.app")}) {
    return std::make_unique<AppSettings>(*store, [dock] { return dock; });
  }
  // A new store on the same file, as after a restart.
  void restart() {
    // The flush has to come first: make_unique builds the new store, which reads the file, before
    // the assignment destroys the old one. Writes still held in memory would be missing from the
    // new store.
    store->flush();
    store = std::make_unique<UserDefaults>(path());
  }
  void seedStrip(const char* key, const NotchStrip& strip) { store->setValue(key, encodeStrip(strip)); }
  // A missing or undecodable strip comes back empty, so the caller's comparison fails with a
  // message instead of dereferencing an empty optional. The type check is there because a strip
  // must be stored as data, not as text.
  NotchStrip storedStrip(const char* key) const {
    EXPECT_EQ(store->type(key), Type::Data) << key;
    return decodeStrip(store->dataValue(key)).value_or(NotchStrip{});
  }
};

// Same value, comparing numbers by value and lists by their elements; two
// NaNs are the same.
bool same(const QVariant& a, const QVariant& b) {
  // NaN is unequal to itself, so a row that expects a NaN to be left in the store needs this case
  // ahead of the general comparison.
  if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double && std::isnan(a.toDouble()) &&
      std::isnan(b.toDouble()))
    return true;
  // Going through JSON values makes an integer 5 equal to 5.0 and a QStringList equal to a
  // QVariantList of the same texts. The properties return the one form and the store the other. It
  // follows that a match here says nothing about the stored type.
  return QJsonValue::fromVariant(a) == QJsonValue::fromVariant(b);
}

QString show(const QVariant& v) {
  // An invalid variant is caught first so that a missing key reads differently from a null. The
  // value is wrapped in an array because a JSON document takes an array or an object at its top,
  // and the type name is added because 5 and 5.0 may print alike.
  if (!v.isValid()) return QStringLiteral("<absent>");
  return QString::fromUtf8(QJsonDocument(QJsonArray{QJsonValue::fromVariant(v)}).toJson(QJsonDocument::Compact)) +
         " (" + QString::fromLatin1(v.typeName()) + ")";
}

// Leaves out ids and actions, so a strip can be compared with a default one without depending on
// the ids of its buttons.
QStringList symbols(const NotchStrip& s) {
  QStringList out;
  for (const NotchButton& b : s) out.append(b.symbol);
  return out;
}

// Builds the QVariantList form in which the store holds a list of texts, for use as a seed and as
// an expected value.
QVariantList strings(std::initializer_list<const char*> l) {
  QVariantList out;
  for (const char* s : l) out.append(QString::fromUtf8(s));
  return out;
}

TEST_F(AppSettingsTest, EmptyStoreWritesOnlyTheAlwaysKeysAndTheStrips) {
  auto s = start();
  QStringList keys = store->keys();
  // Both lists are sorted, so the comparison covers which keys were written and not the order of
  // the writes. A setting that starts writing its default at launch makes this fail, and its key
  // then belongs in the list only if the write is intended.
  keys.sort();
  // The strips come last in the start sequence.
  QStringList expected{"bottomButtonsJSON", "headerButtonsJSON", "hideFromCapture", "homeWidgets",
                       "launcherApps",      "menuBarNumber",     "menuBarReadings", "panelParts",
                       "pomodoroMinutes",   "rightButtonsJSON",  "tasksByDue"};
  expected.sort();
  EXPECT_EQ(keys, expected);

  EXPECT_EQ(store->value("menuBarReadings"), QVariant(QVariantList{}));
  EXPECT_EQ(store->value("menuBarNumber"), QVariant(false));
  EXPECT_EQ(store->type("panelParts"), Type::Map);
  EXPECT_TRUE(store->value("panelParts").toMap().isEmpty());
  EXPECT_EQ(store->type("pomodoroMinutes"), Type::Map);
  EXPECT_EQ(store->value("homeWidgets").toList().size(), 12);
  // With no stored list the launcher takes the apps from the Dock callback and stores them at
  // once, so later starts no longer depend on the Dock.
  EXPECT_EQ(store->value("launcherApps"), QVariant(strings({"/opt/Dock.app"})));
  EXPECT_EQ(symbols(storedStrip("rightButtonsJSON")), symbols(defaultRight()));
  EXPECT_EQ(symbols(storedStrip("bottomButtonsJSON")), symbols(defaultBottom()));
  EXPECT_EQ(symbols(storedStrip("headerButtonsJSON")), symbols(defaultHeader()));

  // Defaults of the settings that were not written.
  EXPECT_EQ(s->waveformStyleRaw(), "bars");
  EXPECT_EQ(s->waveformColorModeRaw(), "custom");
  EXPECT_EQ(s->waveformColorHex(), "#34C759");
  EXPECT_EQ(s->barCount(), 28);
  EXPECT_DOUBLE_EQ(s->openHoverDelay(), 0.18);
  EXPECT_EQ(s->languageOverride(), "system");
  EXPECT_EQ(s->remindSleep(), -1);
  EXPECT_EQ(s->sideLeft(), SideItem::date);
  EXPECT_EQ(s->sideRight(), SideItem::battery);
  EXPECT_EQ(s->menuBarInterval(), 2.0);
  EXPECT_EQ(s->mediaStyle(), MediaStyle::classic);
  EXPECT_EQ(s->tasksStart(), TodoFilter::active);
  EXPECT_EQ(s->notesTextSize(), 13.0);
  EXPECT_EQ(s->startPanel(), "home");
  EXPECT_EQ(s->homeWidgets(), homeWidget::defaults());
  // No value differs from an empty list: setting an empty list stores one, while setting no value
  // removes the key.
  EXPECT_FALSE(s->shortcutIDs().has_value());
  EXPECT_EQ(s->dayStart(), 9);
  EXPECT_EQ(s->dayEnd(), 18);
  EXPECT_EQ(s->clocks(), (QStringList{"America/New_York", "Europe/London", "Asia/Tokyo"}));
  EXPECT_EQ(s->waterGoal(), 8);
  EXPECT_TRUE(s->hasSides());
}

// What a key holds after start: removed, untouched, or a given value.
struct After {
  // Untouched is compared with the row's own seed, so it also covers bad values that must stay in
  // the store while the property shows its default. The value member counts for Holds only.
  enum Kind { Absent, Untouched, Holds } kind;
  QVariant value;
};
const After kAbsent{After::Absent, {}};
const After kUntouched{After::Untouched, {}};
After holds(const QVariant& v) { return {After::Holds, v}; }

struct Row {
  const char* property;  // read through the property system, as QML sees it
  QVariantMap seed;      // stored before start; the first key is the one checked
  QVariant expected;
  After after;
};

// Unusable input ends in one of three ways. Most settings show their default and leave the bad
// value in the store; those written at launch anyway, such as the readings and the home board,
// overwrite it; a bad shortcutIDs entry is removed. Input of the right type but outside its range
// is clamped and written back, so 100000 bars become 60 in the object and in the store.
TEST_F(AppSettingsTest, StartChecksAndClampsEveryStoredValue) {
  const QByteArray goodShortcuts = R"({"rightHalf":{"key":0,"modifiers":0},"noLayout":{"key":1,"modifiers":2}})";
  const QVariantMap goodShortcutsMap{{"rightHalf", QVariantMap{{"key", 0}, {"modifiers", 0}}},
                                     {"noLayout", QVariantMap{{"key", 1}, {"modifiers", 2}}}};
  // The default board in slot order. It serves both as the expected result for refused boards and
  // as the base for the variants below.
  const QVariantList defaultsRaw = strings({"events", "media", "pomodoro", "tasks", "launcher", "toggles", "day",
                                            "system", "clipboard", "timer", "sound", "lunar"});
  // A stored board of one entry is filled up to twelve from the defaults by position. Slot 0
  // becomes media while slot 1 keeps its default, which is media as well, so duplicates are
  // allowed.
  QVariantList mediaFirst = defaultsRaw;
  mediaFirst[0] = "media";
  // Twelve slots are kept, so the list ends with screentime and the last three names, events,
  // media and day, are cut off.
  QVariantList fifteen = strings({"weather", "notes", "calendar", "water", "clocks", "colors", "photos", "none",
                                  "bluetooth", "network", "shortcuts", "screentime", "events", "media", "day"});
  // Names are matched with their case: Weather is no widget name, and the board comes out as the
  // defaults.
  QVariantList capitalWeather = defaultsRaw;
  capitalWeather[2] = "Weather";

  // The bounds of dayEnd depend on dayStart, which must be read and clamped first. A stored start
  // of 23 becomes 22, so the end has to be at least 23 and a stored 10 is raised to 23. With no
  // stored start the default 9 applies, and an end of 5 becomes 10. For the clocks the unknown
  // zone is dropped before the limit of three counts, so three of the four valid zones remain.
  // Text for the bar count ends at the lower bound 8, not at the default 28.
  const std::vector<Row> rows = {
      // texts taken as stored
      {"waveformStyleRaw", {{"waveformStyle", "zigzag"}}, "zigzag", holds("zigzag")},
      {"waveformStyleRaw", {{"waveformStyle", 3}}, "bars", kUntouched},
      {"waveformColorHex", {{"waveformColorHex", "nonsense"}}, "nonsense", holds("nonsense")},
      {"languageOverride", {{"pebra.lang", "vi"}}, "vi", holds("vi")},
      // bar count: clamped to 8...60
      {"barCount", {{"waveformBarCount", 30}}, 30, holds(30)},
      {"barCount", {{"waveformBarCount", -5}}, 8, holds(8)},
      {"barCount", {{"waveformBarCount", 100000}}, 60, holds(60)},
      {"barCount", {{"waveformBarCount", "many"}}, 8, holds(8)},
      // hover delay: a finite number from 0 up
      {"openHoverDelay", {{"openHoverDelay", 0.5}}, 0.5, holds(0.5)},
      {"openHoverDelay", {{"openHoverDelay", 1}}, 1.0, holds(1.0)},
      {"openHoverDelay", {{"openHoverDelay", 0.0}}, 0.0, holds(0.0)},
      {"openHoverDelay", {{"openHoverDelay", -0.1}}, 0.18, kUntouched},
      {"openHoverDelay", {{"openHoverDelay", kInf}}, 0.18, kUntouched},
      {"openHoverDelay", {{"openHoverDelay", kNaN}}, 0.18, kUntouched},
      {"openHoverDelay", {{"openHoverDelay", "slow"}}, 0.18, kUntouched},
      // Booleans if present, and the "always" ones
      {"showWaveform", {{"showWaveform", false}}, false, holds(false)},
      {"notchFollows", {{"notchFollows", false}}, false, holds(false)},
      {"snapKeys", {{"snapKeys", 0}}, false, holds(false)},
      {"menuBarNumber", {{"menuBarNumber", true}}, true, holds(true)},
      {"hideFromCapture", {{"hideFromCapture", "yes"}}, false, holds(false)},
      // reminders
      {"remindStand", {{"remindStand", 45}}, 45, holds(45)},
      {"remindStand", {{"remindStand", -3}}, 0, holds(0)},
      {"remindStand", {{"remindStand", 500}}, 240, holds(240)},
      {"remindStand", {{"remindStand", 90.7}}, 90, holds(90)},
      {"remindWater", {{"remindWater", 241}}, 240, holds(240)},
      {"remindSleep", {{"remindSleep", 1320}}, 1320, holds(1320)},
      {"remindSleep", {{"remindSleep", -20}}, -1, holds(-1)},
      // Bedtimes after midnight keep their values of 1440 to 1560.
      {"remindSleep", {{"remindSleep", 1470}}, 1470, holds(1470)},
      {"remindSleep", {{"remindSleep", 2000}}, 1560, holds(1560)},
      // side items
      {"sideLeft", {{"sideLeft", "cpu"}}, "cpu", holds("cpu")},
      {"sideLeft", {{"sideLeft", "CPU"}}, "date", kUntouched},
      {"sideRight", {{"sideRight", 4}}, "battery", kUntouched},
      // readings: unknown texts dropped, the rest kept in order
      {"menuBarReadings", {{"menuBarReadings", strings({"cpu", "fan", "temp"})}}, QStringList{"cpu", "temp"},
       holds(strings({"cpu", "temp"}))},
      {"menuBarReadings", {{"menuBarReadings", QVariantList{"cpu", 1}}}, QStringList{}, holds(QVariantList{})},
      {"menuBarReadings", {{"menuBarReadings", "cpu"}}, QStringList{}, holds(QVariantList{})},
      // shortcuts: decodable data is written back, anything else left alone
      {"snapShortcuts", {{"snapShortcuts", goodShortcuts}}, goodShortcutsMap, holds(encodeShortcuts(*decodeShortcuts(goodShortcuts)))},
      {"snapShortcuts", {{"snapShortcuts", QByteArray("not json")}}, QVariantMap{}, kUntouched},
      {"snapShortcuts", {{"snapShortcuts", QByteArray(R"({"leftHalf":{"key":1}})")}}, QVariantMap{}, kUntouched},
      {"snapShortcuts", {{"snapShortcuts", QByteArray(R"({"leftHalf":{"key":-1,"modifiers":0}})")}}, QVariantMap{},
       kUntouched},
      {"snapShortcuts", {{"snapShortcuts", QByteArray(R"({"leftHalf":{"key":4294967296,"modifiers":0}})")}},
       QVariantMap{}, kUntouched},
      {"snapShortcuts", {{"snapShortcuts", QString::fromLatin1(goodShortcuts)}}, QVariantMap{}, kUntouched},
      // menu-bar interval: exactly 1, 2 or 5
      {"menuBarInterval", {{"menuBarInterval", 5}}, 5.0, holds(5.0)},
      {"menuBarInterval", {{"menuBarInterval", 1.0}}, 1.0, holds(1.0)},
      {"menuBarInterval", {{"menuBarInterval", 3}}, 2.0, kUntouched},
      {"menuBarInterval", {{"menuBarInterval", "5"}}, 2.0, kUntouched},
      // dictionaries
      {"panelParts", {{"panelParts", QVariantMap{{"media", strings({"player"})}}}},
       QVariantMap{{"media", strings({"player"})}}, holds(QVariantMap{{"media", strings({"player"})}})},
      {"panelParts", {{"panelParts", QVariantMap{{"media", strings({"player"})}, {"notes", "list"}}}}, QVariantMap{},
       holds(QVariantMap{})},
      {"panelParts", {{"panelParts", "media"}}, QVariantMap{}, holds(QVariantMap{})},
      {"pomodoroMinutes", {{"pomodoroMinutes", QVariantMap{{"focus", 0}, {"longBreak", 500}, {"any", 30}}}},
       QVariantMap{{"focus", 1}, {"longBreak", 120}, {"any", 30}},
       holds(QVariantMap{{"focus", 1}, {"longBreak", 120}, {"any", 30}})},
      {"pomodoroMinutes", {{"pomodoroMinutes", QVariantMap{{"focus", 25}, {"shortBreak", "5"}}}}, QVariantMap{},
       holds(QVariantMap{})},
      {"pomodoroMinutes", {{"pomodoroMinutes", QVariantList{25}}}, QVariantMap{}, holds(QVariantMap{})},
      // enumerations
      {"mediaStyle", {{"mediaStyle", "vinyl"}}, "vinyl", holds("vinyl")},
      {"mediaStyle", {{"mediaStyle", "Vinyl"}}, "classic", kUntouched},
      {"mediaWidgetStyle", {{"mediaWidgetStyle", "wave"}}, "wave", holds("wave")},
      {"tasksStart", {{"tasksStart", "Done"}}, "Done", holds("Done")},
      {"tasksStart", {{"tasksStart", "done"}}, "Active", kUntouched},
      // notes text size: a number, clamped to 12...20
      {"notesTextSize", {{"notesTextSize", 16}}, 16.0, holds(16.0)},
      {"notesTextSize", {{"notesTextSize", 40}}, 20.0, holds(20.0)},
      {"notesTextSize", {{"notesTextSize", 4.5}}, 12.0, holds(12.0)},
      {"notesTextSize", {{"notesTextSize", "big"}}, 13.0, kUntouched},
      {"notesTextSize", {{"notesTextSize", kNaN}}, 13.0, kUntouched},
      // clipboard columns
      {"clipboardColumns", {{"clipboardColumns", 7}}, 2, holds(2)},
      {"clipboardColumns", {{"clipboardColumns", 0}}, 1, holds(1)},
      // start page
      {"startPanel", {{"startPanel", ""}}, "", holds("")},
      {"startPanel", {{"startPanel", "notes"}}, "notes", holds("notes")},
      {"startPanel", {{"startPanel", "pet"}}, "home", kUntouched},
      // home board
      {"homeWidgets", {{"homeWidgets", strings({"media"})}}, mediaFirst, holds(mediaFirst)},
      {"homeWidgets", {{"homeWidgets", fifteen}}, fifteen.mid(0, 12), holds(fifteen.mid(0, 12))},
      {"homeWidgets", {{"homeWidgets", capitalWeather}}, defaultsRaw, holds(defaultsRaw)},
      {"homeWidgets", {{"homeWidgets", 5}}, defaultsRaw, holds(defaultsRaw)},
      {"homeRows", {{"homeRows", 0}}, 1, holds(1)},
      {"homeRows", {{"homeRows", -4}}, 1, holds(1)},
      {"homeRows", {{"homeRows", 7}}, 3, holds(3)},
      // launcher: the Dock's apps only when no list is stored
      {"launcherApps", {{"launcherApps", strings({"/x/A.app"})}}, QStringList{"/x/A.app"},
       holds(strings({"/x/A.app"}))},
      {"launcherApps", {{"launcherApps", QVariantList{1}}}, QStringList{"/opt/Dock.app"},
       holds(strings({"/opt/Dock.app"}))},
      // Shortcuts: an absent list stays absent
      {"shortcutIDs", {{"shortcutIDs", strings({"A", "B"})}}, QStringList{"A", "B"}, holds(strings({"A", "B"}))},
      {"shortcutIDs", {{"shortcutIDs", "A"}}, QVariant::fromValue(nullptr), kAbsent},
      // working day: dayEnd follows the dayStart just read
      {"dayStart", {{"dayStart", 23}}, 22, holds(22)},
      {"dayEnd", {{"dayEnd", 10}, {"dayStart", 23}}, 23, holds(23)},
      {"dayEnd", {{"dayEnd", 30}}, 24, holds(24)},
      {"dayEnd", {{"dayEnd", 5}}, 10, holds(10)},
      // world clocks: valid zones only, at most three
      {"clocks", {{"clocks", strings({"Mars/Olympus", "Asia/Ho_Chi_Minh", "Europe/Paris", "UTC", "Asia/Tokyo"})}},
       QStringList{"Asia/Ho_Chi_Minh", "Europe/Paris", "UTC"},
       holds(strings({"Asia/Ho_Chi_Minh", "Europe/Paris", "UTC"}))},
      {"clocks", {{"clocks", "UTC"}}, QStringList{"America/New_York", "Europe/London", "Asia/Tokyo"}, kUntouched},
      // water goal
      {"waterGoal", {{"waterGoal", 2}}, 4, holds(4)},
      {"waterGoal", {{"waterGoal", 13}}, 12, holds(12)},
  };

  for (const Row& row : rows) {
    // A directory and store for each row keep the keys of one row from reaching the next. The
    // settings object is declared last in the loop body and so is destroyed before the store it
    // works on.
    QTemporaryDir rowDir;
    UserDefaults rowStore(rowDir.path() + "/defaults.json");
    // Seeding has to be finished before the settings object is built, because its constructor is
    // what reads and repairs these values.
    for (auto it = row.seed.cbegin(); it != row.seed.cend(); ++it) rowStore.setValue(it.key(), it.value());
    // The map is ordered by key, not by how the row was written: dayEnd sorts before dayStart and
    // is therefore the key checked. A row with two seeds works only if the key of interest sorts
    // first.
    const QString key = row.seed.firstKey();
    AppSettings s(rowStore, [] { return QStringList{"/opt/Dock.app"}; });

    const QString where = QString::fromLatin1(row.property) + " <- " + show(row.seed.value(key));
    // The lookup is by name at run time, so a misspelt property in a row still compiles; it yields
    // an invalid variant, which show() prints as absent.
    const QVariant got = s.property(row.property);
    EXPECT_TRUE(same(got, row.expected)) << qPrintable(where) << ": got " << qPrintable(show(got)) << ", expected "
                                         << qPrintable(show(row.expected));
    const QVariant stored = rowStore.value(key);
    switch (row.after.kind) {
      case After::Absent: EXPECT_FALSE(stored.isValid()) << qPrintable(where); break;
      case After::Untouched:
        EXPECT_TRUE(same(stored, row.seed.value(key))) << qPrintable(where) << ": key now " << qPrintable(show(stored));
        break;
      case After::Holds:
        EXPECT_TRUE(same(stored, row.after.value))
            << qPrintable(where) << ": key now " << qPrintable(show(stored)) << ", expected "
            << qPrintable(show(row.after.value));
        break;
    }
  }
}

TEST_F(AppSettingsTest, WrittenValuesKeepTheirStoredTypes) {
  store->setValue("waveformBarCount", 12);
  // An integer on purpose: the start must write the delay back as a double, and the interval below
  // likewise. The table cannot catch this, since same() compares numbers by value.
  store->setValue("openHoverDelay", 1);
  store->setValue("menuBarInterval", 5);
  auto s = start();
  EXPECT_EQ(store->type("waveformBarCount"), Type::Int);
  EXPECT_EQ(store->type("openHoverDelay"), Type::Double);
  EXPECT_EQ(store->type("menuBarInterval"), Type::Double);
  s->setSnapShortcuts({{"leftHalf", Shortcut{1, 2}}});
  EXPECT_EQ(store->type("snapShortcuts"), Type::Data);
  s->setMediaStyle(MediaStyle::wave);
  EXPECT_EQ(store->type("mediaStyle"), Type::String);
  s->setShortcutIDs(QStringList{});
  EXPECT_EQ(store->type("shortcutIDs"), Type::List);
  // Removing the key, instead of storing a null or an empty list, is what lets the next start find
  // no list again.
  s->setShortcutIDs(std::nullopt);
  EXPECT_FALSE(store->contains("shortcutIDs"));
}

TEST_F(AppSettingsTest, EveryAssignmentWritesItsKeyAndNotifies) {
  auto s = start();
  // The object still holds 60 while the store now says 5. Assigning 60 again must reach the store;
  // a setter that returned early on an equal value would leave the 5 there.
  store->setValue("remindStand", 5);  // someone else wrote the key
  // Both spies are attached after the start and after the foreign write, so the counts cover the
  // one assignment below.
  QSignalSpy written(store.get(), &UserDefaults::changed);
  QSignalSpy notified(s.get(), &AppSettings::remindStandChanged);
  s->setRemindStand(s->remindStand());
  EXPECT_EQ(written.count(), 1);
  EXPECT_EQ(notified.count(), 1);
  EXPECT_EQ(store->value("remindStand"), QVariant(qint64(60)));
}

// --- Button strips

TEST_F(AppSettingsTest, EmptyTabBarGetsTheRequiredTabs) {
  // An empty array is valid data and decodes to an empty strip, so the default strip is not used.
  // The three required tabs alone are added, in a fixed order.
  store->setValue("bottomButtonsJSON", QByteArray("[]"));
  auto s = start();
  const NotchStrip tabs = s->bottomButtons();
  ASSERT_EQ(tabs.size(), 3);
  EXPECT_EQ(symbols(tabs), (QStringList{"checklist", "hourglass", "note.text"}));
  EXPECT_EQ(tabs[0].action, NotchAction::openView("tasks"));
  EXPECT_EQ(tabs[1].action, NotchAction::openView("screentime"));
  EXPECT_EQ(tabs[2].action, NotchAction::openView("notes"));
  EXPECT_EQ(tabs[0].id.size(), 36);
  // The repaired strip must be stored as well as held in memory; otherwise the next start would
  // have to build the tabs again.
  EXPECT_EQ(storedStrip("bottomButtonsJSON"), tabs);
}

TEST_F(AppSettingsTest, RequiredTabsGoInFrontOfTheSettingsButton) {
  const NotchButton home = NotchButton::make("house", NotchAction::openView("home"));
  const NotchButton gear = NotchButton::make("gearshape", NotchAction::make(NotchAction::Kind::openSettings));
  seedStrip("bottomButtonsJSON", {home, gear});
  auto s = start();
  const NotchStrip tabs = s->bottomButtons();
  // Two stored buttons and three added ones. The new tabs go in at the position of the settings
  // button, not at the end, so home stays first and the gear stays last.
  ASSERT_EQ(tabs.size(), 5);
  EXPECT_EQ(tabs[0], home);
  EXPECT_EQ(tabs[1].action, NotchAction::openView("tasks"));
  EXPECT_EQ(tabs[2].action, NotchAction::openView("screentime"));
  EXPECT_EQ(tabs[3].action, NotchAction::openView("notes"));
  EXPECT_EQ(tabs[4], gear);
}

TEST_F(AppSettingsTest, ATasksTabWithAnotherSymbolIsKept) {
  // The star shows that a required tab is recognised by its action and not by its symbol. A match
  // by symbol would add a second tasks tab with the checklist symbol.
  const NotchButton tasks = NotchButton::make("star", NotchAction::openView("tasks"));
  seedStrip("bottomButtonsJSON", {tasks});
  auto s = start();
  const NotchStrip tabs = s->bottomButtons();
  EXPECT_EQ(std::count_if(tabs.begin(), tabs.end(),
                          [](const NotchButton& b) { return b.action == NotchAction::openView("tasks"); }),
            1);
  EXPECT_EQ(tabs[0], tasks);
  EXPECT_EQ(symbols(tabs), (QStringList{"star", "hourglass", "note.text"}));
}

TEST_F(AppSettingsTest, PetButtonsBecomeOneClipboardButton) {
  const NotchButton pet1 = NotchButton::make("pawprint", NotchAction::openView("pet"));
  const NotchButton media = NotchButton::make("music.note", NotchAction::openView("media"));
  const NotchButton pet2 = NotchButton::make("pawprint.fill", NotchAction::openView("pet"));
  // The first pet button gives its place to the clipboard button and the second one is dropped, so
  // three buttons become two and media moves up to index 1. The replacement is a new button with
  // an id of its own.
  seedStrip("rightButtonsJSON", {pet1, media, pet2});
  auto s = start();
  const NotchStrip right = s->rightButtons();
  ASSERT_EQ(right.size(), 2);
  EXPECT_EQ(right[0].symbol, "doc.on.clipboard");
  EXPECT_EQ(right[0].action, NotchAction::openView("clipboard"));
  EXPECT_NE(right[0].id, pet1.id);
  EXPECT_EQ(right[1], media);
  EXPECT_EQ(storedStrip("rightButtonsJSON"), right);
}

TEST_F(AppSettingsTest, PetButtonsGoWhenAClipboardButtonExists) {
  const NotchButton pet1 = NotchButton::make("pawprint", NotchAction::openView("pet"));
  // Its symbol differs from the one a replacement would get, so the existing clipboard button has
  // to be found by its action. Both pet buttons then go without a replacement, whichever side of
  // it they are on.
  const NotchButton clip = NotchButton::make("list.clipboard", NotchAction::openView("clipboard"));
  const NotchButton pet2 = NotchButton::make("pawprint", NotchAction::openView("pet"));
  seedStrip("rightButtonsJSON", {pet1, clip, pet2});
  auto s = start();
  EXPECT_EQ(s->rightButtons(), NotchStrip{clip});
}

TEST_F(AppSettingsTest, HeaderAlwaysHasAPin) {
  const NotchButton gear = NotchButton::make("gearshape", NotchAction::make(NotchAction::Kind::openSettings));
  const NotchButton eye = NotchButton::make("eye", NotchAction::make(NotchAction::Kind::toggleWaveform));
  // Neither button toggles the pin, so one is put in front and the stored two follow in their old
  // order, from index 1 on.
  seedStrip("headerButtonsJSON", {gear, eye});
  auto s = start();
  ASSERT_EQ(s->headerButtons().size(), 3);
  EXPECT_EQ(s->headerButtons()[0].symbol, "pin");
  EXPECT_EQ(s->headerButtons()[0].action.kind(), NotchAction::Kind::togglePin);
  EXPECT_EQ(s->headerButtons().mid(1), (NotchStrip{gear, eye}));
  EXPECT_EQ(storedStrip("headerButtonsJSON"), s->headerButtons());
}

TEST_F(AppSettingsTest, HeaderWithAPinAnywhereStaysAndIsRewritten) {
  const NotchButton gear = NotchButton::make("gearshape", NotchAction::make(NotchAction::Kind::openSettings));
  // Counts as a pin through its action kind although its symbol is pin.fill, and its place at the
  // end is kept.
  const NotchButton pin = NotchButton::make("pin.fill", NotchAction::make(NotchAction::Kind::togglePin));
  seedStrip("headerButtonsJSON", {gear, pin});
  // Attached after the seeding, whose own write must not count, and before start(), because the
  // rewrite happens in the constructor.
  QSignalSpy written(store.get(), &UserDefaults::changed);
  auto s = start();
  bool rewritten = false;
  // The start writes other keys too, so the loop looks for the header key among the signals
  // instead of relying on their number.
  for (const auto& args : written) rewritten |= args.at(0).toString() == "headerButtonsJSON";
  EXPECT_TRUE(rewritten);
  EXPECT_EQ(s->headerButtons(), (NotchStrip{gear, pin}));
  EXPECT_EQ(storedStrip("headerButtonsJSON"), (NotchStrip{gear, pin}));
}

TEST_F(AppSettingsTest, UndecodableStripFallsBackToTheDefaultAndIsReplaced) {
  store->setValue("rightButtonsJSON", QByteArray("{not json"));
  // The same characters stored as data would decode to an empty strip. As text they are refused
  // for their type, and the header becomes the full default instead of a lone pin.
  store->setValue("headerButtonsJSON", QStringLiteral("[]"));  // text, not data
  auto s = start();
  EXPECT_EQ(symbols(s->rightButtons()), symbols(defaultRight()));
  EXPECT_EQ(storedStrip("rightButtonsJSON"), s->rightButtons());
  EXPECT_EQ(symbols(s->headerButtons()), symbols(defaultHeader()));
  EXPECT_EQ(storedStrip("headerButtonsJSON"), s->headerButtons());
}

// --- Layout shortcuts

TEST_F(AppSettingsTest, TakingAnotherLayoutsDefaultClearsIt) {
  auto s = start();
  QSignalSpy notified(s.get(), &AppSettings::snapShortcutsChanged);
  // Key 124 with modifiers 6144 is the default of rightHalf. The layout that loses it gets an
  // explicit 0 and 0 entry, since merely having no entry would bring the default back and leave
  // two layouts on one combination. Both changes go out in one notification.
  s->setShortcut(SnapLayout::leftHalf, Shortcut{124, 6144});
  EXPECT_EQ(notified.count(), 1);
  EXPECT_EQ(s->snapShortcuts(), (ShortcutMap{{"leftHalf", Shortcut{124, 6144}}, {"rightHalf", Shortcut{0, 0}}}));
  EXPECT_EQ(decodeShortcuts(store->dataValue("snapShortcuts")), s->snapShortcuts());
  const auto active = s->activeShortcuts();
  // Layouts without an entry of their own appear with their defaults, and the cleared one is still
  // listed, with zeros. Whoever uses the map must treat 0 and 0 as no shortcut.
  EXPECT_EQ(active.size(), 19);
  EXPECT_EQ(active[SnapLayout::rightHalf], (Shortcut{0, 0}));
  EXPECT_EQ(active[SnapLayout::leftHalf], (Shortcut{124, 6144}));
  // Shares key 124 but has other modifiers, so it does not clash and stays: key and modifiers must
  // both match.
  EXPECT_EQ(active[SnapLayout::nextDisplay], (Shortcut{124, 6400}));
}

TEST_F(AppSettingsTest, GivingTheDefaultRemovesTheEntry) {
  auto s = start();
  s->setShortcut(SnapLayout::leftHalf, Shortcut{7, 6144});
  // 123 with 6144 is the default of leftHalf. Setting it drops the entry made by the line before,
  // so the map keeps only what differs from the defaults.
  s->setShortcut(SnapLayout::leftHalf, Shortcut{123, 6144});
  EXPECT_FALSE(s->snapShortcuts().contains("leftHalf"));
  EXPECT_EQ(s->activeShortcuts()[SnapLayout::leftHalf], (Shortcut{123, 6144}));
}

TEST_F(AppSettingsTest, ClearingAShortcutTouchesNothingElse) {
  auto s = start();
  s->setShortcut(SnapLayout::topLeft, Shortcut{0, 0});
  EXPECT_EQ(s->snapShortcuts(), (ShortcutMap{{"topLeft", Shortcut{0, 0}}}));
  // A second layout cleared the same way keeps the first one cleared too.
  s->setShortcut(SnapLayout::topRight, Shortcut{0, 0});
  EXPECT_EQ(s->snapShortcuts().size(), 2);
}

TEST_F(AppSettingsTest, SnapKeysOffGivesNoActiveShortcuts) {
  auto s = start();
  s->setShortcut(SnapLayout::center, Shortcut{9, 6144});
  // The switch overrides the whole map: neither the defaults nor the entry just set for center
  // remain active.
  s->setSnapKeys(false);
  EXPECT_TRUE(s->activeShortcuts().isEmpty());
}

// --- Colours

TEST(ColorsTest, HexTextReadsAsAColour) {
  // The leading mark is optional, letters may be in either case, and spaces, tabs and the wide
  // space U+3000 around the text are ignored.
  for (const char* text : {" #34C759 ", "34c759", "\t#34C759\u3000"}) {
    const auto c = colorFromHex(QString::fromUtf8(text));
    ASSERT_TRUE(c.has_value()) << text;
    EXPECT_EQ(c->red(), 0x34) << text;
    EXPECT_EQ(c->green(), 0xC7) << text;
    EXPECT_EQ(c->blue(), 0x59) << text;
    EXPECT_EQ(c->alphaF(), 1.0f) << text;
  }
  // Exactly six hex digits after at most one mark are accepted, so five or seven digits, a G and a
  // double mark fail. A line break in front is not trimmed like a space and makes the text
  // invalid.
  for (const char* text : {"#34C75", "#34C7590", "#34C75G", "", "#", "\n#34C759", "##34C759"})
    EXPECT_FALSE(colorFromHex(QString::fromUtf8(text)).has_value()) << text;
}

TEST(ColorsTest, HexStringRoundsEachComponent) {
  // 0.78 times 255 is 198.9, which rounds to 199 or C7; cutting off the fraction would give C6.
  // 0.2 gives exactly 51 or 33, and 0.35 gives 89.25, which rounds to 59 in hex.
  EXPECT_EQ(hexString(QColor::fromRgbF(0.2f, 0.78f, 0.35f)), "#33C759");
  EXPECT_EQ(hexString(QColor(0x0A, 0xFF, 0x00)), "#0AFF00");
  // An invalid colour is written as white, so the function returns usable hex text for it too.
  EXPECT_EQ(hexString(QColor()), "#FFFFFF");
  EXPECT_EQ(hexString(*colorFromHex("#abcdef")), "#ABCDEF");
}

TEST_F(AppSettingsTest, WaveformColourFollowsTheMode) {
  auto s = start();
  const QColor art(10, 20, 30);
  s->setWaveformColorHex("#FF0000");
  EXPECT_EQ(s->waveformColor(art), QColor(255, 0, 0));
  // The setter takes the text as it is; it is only when the colour is asked for in custom mode
  // that unreadable text turns into the standard green. In artwork mode the text plays no part.
  s->setWaveformColorHex("bad");
  s->setWaveformColorModeRaw("artwork");
  EXPECT_EQ(s->waveformColor(art), art);
  s->setWaveformColorModeRaw("custom");
  EXPECT_EQ(s->waveformColor(art), standardGreen());
  // The mode is compared with its case, and an unknown mode acts like custom. As the hex text is
  // still unreadable, the result is green and not the artwork colour.
  s->setWaveformColorModeRaw("Artwork");
  EXPECT_EQ(s->waveformColor(art), standardGreen());
}

TEST_F(AppSettingsTest, HasSidesIsFalseOnlyWhenBothSidesAreNone) {
  auto s = start();
  // The right side still has its default, battery, so one side set to none is not enough to turn
  // the sides off.
  s->setSideLeft(SideItem::none);
  EXPECT_TRUE(s->hasSides());
  s->setSideRight(SideItem::none);
  EXPECT_FALSE(s->hasSides());
  s->setSideLeft(SideItem::clock);
  EXPECT_TRUE(s->hasSides());
}

// --- Restart

TEST_F(AppSettingsTest, ValuesSurviveARestart) {
  // Declared outside the block so that the buttons, with their generated ids, can be compared
  // after the first settings object is gone.
  NotchStrip right;
  {
    // Lives in a block of its own so that it is destroyed before restart() replaces the store it
    // works on.
    auto s = start();
    s->setBarCount(44);
    s->setOpenHoverDelay(0.35);
    s->setShowWaveform(false);
    s->setLanguageOverride("zh");
    s->setSideRight(SideItem::network);
    s->setMenuBarReadings({Reading::gpu, Reading::cpu});
    s->setShortcut(SnapLayout::maximize, Shortcut{3, 6400});
    s->setPanelParts({{"stats", {"cpu", "memory"}}});
    s->setPomodoroMinutes({{"focus", 50}});
    s->setMediaWidgetStyle(MediaStyle::backdrop);
    s->setTasksStart(TodoFilter::trash);
    s->setNotesTextSize(17.5);
    s->setHomeWidgets(homeWidget::placing(HomeWidget::weather, 0, homeWidget::defaults()));
    s->setShortcutIDs(QStringList{"X"});
    s->setClocks({"UTC"});
    right = {NotchButton::make("globe", NotchAction::openURL("https://example.org"))};
    s->setRightButtons(right);
  }
  restart();
  // The Dock list is empty this time, so a launcher list can come only from the file.
  auto s = start({});
  EXPECT_EQ(s->barCount(), 44);
  EXPECT_DOUBLE_EQ(s->openHoverDelay(), 0.35);
  EXPECT_FALSE(s->showWaveform());
  EXPECT_EQ(s->languageOverride(), "zh");
  EXPECT_EQ(s->sideRight(), SideItem::network);
  EXPECT_EQ(s->menuBarReadings(), (QList<Reading>{Reading::gpu, Reading::cpu}));
  EXPECT_EQ(s->activeShortcuts()[SnapLayout::maximize], (Shortcut{3, 6400}));
  EXPECT_EQ(s->panelParts(), (AppSettings::PanelParts{{"stats", {"cpu", "memory"}}}));
  EXPECT_EQ(s->pomodoroMinutes(), (AppSettings::PhaseMinutes{{"focus", 50}}));
  EXPECT_EQ(s->mediaWidgetStyle(), MediaStyle::backdrop);
  EXPECT_EQ(s->tasksStart(), TodoFilter::trash);
  EXPECT_DOUBLE_EQ(s->notesTextSize(), 17.5);
  EXPECT_EQ(s->homeWidgets()[0], HomeWidget::weather);
  EXPECT_EQ(s->shortcutIDs(), QStringList{"X"});
  EXPECT_EQ(s->clocks(), QStringList{"UTC"});
  EXPECT_EQ(s->rightButtons(), right);
  EXPECT_EQ(s->launcherApps(), QStringList{"/opt/Dock.app"});  // written at the first start
  EXPECT_EQ(store->type("waveformBarCount"), Type::Int);
  EXPECT_EQ(store->type("openHoverDelay"), Type::Double);
  // The type has to survive the file as well: shortcuts that came back as text would be refused at
  // the start, as the table shows, and the layout set above would be lost.
  EXPECT_EQ(store->type("snapShortcuts"), Type::Data);
  EXPECT_EQ(store->type("rightButtonsJSON"), Type::Data);
}

}  // namespace
